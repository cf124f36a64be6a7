// Anti-aliased vector drawing for the asset generator: shapes are signed-distance
// functions with known bounds, painted onto float RGBA images with gradients and outlines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s};
}
float length(Vec v);
float dot(Vec a, Vec b);
Vec rotated(Vec v, float degrees);

// Straight (not premultiplied) colour, components in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color hex(uint32_t rgb, float alpha = 1);
Color mix(Color a, Color b, float t);
// k > 0 moves towards white, k < 0 towards black.
Color shade(Color c, float k);
Color withAlpha(Color c, float a);

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Rect unite(Rect a, Rect b);
Rect intersect(Rect a, Rect b);
Rect inflate(Rect r, float by);

// A region: distance to its edge (negative inside) and a rectangle holding it.
// Distances are exact or at least never larger than the true one (so a shape can be
// skipped or filled block by block); `approximate` marks shapes where that does not hold.
struct Shape {
    std::function<float(Vec)> dist;
    Rect bounds;
    bool approximate = false;
};

Shape circle(Vec c, float r);
Shape ellipse(Vec c, Vec radii);
Shape box(Vec c, Vec half, float corner = 0);
Shape capsule(Vec a, Vec b, float r);
Shape polygon(std::vector<Vec> points);
Shape star(Vec c, float outer, float inner, int points, float degrees = -90);
Shape ring(Vec c, float r, float thickness);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape rotate(Shape s, Vec pivot, float degrees);
Shape offset(Shape s, float by);  // grows (by > 0) or shrinks the shape
Shape translate(Shape s, Vec by);

// Premultiplied float RGBA pixels.
class Image {
public:
    Image() = default;
    Image(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    void over(int x, int y, Color c, float coverage);
    Color at(int x, int y) const;  // straight colour
    void blit(const Image& src, int dx, int dy);
    Image rotatedCw() const;  // turned 90 degrees clockwise
    Image crop(int x, int y, int w, int h) const;
    Image resized(int w, int h) const;  // box filter
    void multiplyAlpha(float k);
    std::vector<uint8_t> rgba8() const;
    std::vector<uint8_t> rgb8(Color background) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

enum class FillKind { Solid, Linear, Radial };
struct Fill {
    FillKind kind = FillKind::Solid;
    Color a, b;
    Vec p0, p1;  // linear: from p0 (colour a) to p1 (colour b); radial: centre p0, radius p1.x
    static Fill solid(Color c) { return {FillKind::Solid, c, c, {}, {}}; }
    static Fill linear(Color a, Color b, Vec p0, Vec p1) { return {FillKind::Linear, a, b, p0, p1}; }
    static Fill radial(Color a, Color b, Vec c, float r) { return {FillKind::Radial, a, b, c, {r, 0}}; }
    Color sample(Vec p) const;
};

extern const Color kInk;  // the dark outline every shape shares

// Draws shapes onto an image. Local coordinates map to pixels by origin + p * scale, with
// x mirrored when flipX is set, so one drawing routine serves every size and facing.
class Painter {
public:
    explicit Painter(Image& img) : img_(&img) {}
    Vec origin;
    float scale = 1;
    bool flipX = false;
    float rotation = 0;  // degrees, clockwise on screen, about the origin

    void fill(const Shape& s, const Fill& f, float softness = 0);
    void fill(const Shape& s, Color c, float softness = 0) { fill(s, Fill::solid(c), softness); }
    // A cartoon part: dark outline, top-lit gradient of the base colour, optional gloss.
    void part(const Shape& s, Color base, float outline = 2, bool gloss = false);
    void outlineOnly(const Shape& s, Color c, float width);
    void shadow(Vec c, Vec radii, float alpha = 0.35f);
    void glow(Vec c, float r, Color col);
    Image& image() { return *img_; }

private:
    Vec toLocal(float px, float py) const;
    Rect toPixels(Rect r) const;
    Image* img_;
};

bool writePng(const std::string& path, const Image& img);
bool writeJpg(const std::string& path, const Image& img, Color background, int quality);

// A fixed-seed generator so every run draws the same art.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 2862933555777941757ull + 3037000493ull) {}
    uint32_t next();
    float uniform(float lo = 0, float hi = 1);

private:
    uint64_t s_;
};

}  // namespace assetgen
