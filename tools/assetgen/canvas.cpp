/*
 * Draws antialiased vector art into float images and writes them as PNG or JPEG. A shape is a
 * signed distance function, negative inside, with a bounding box; the combining functions wrap the
 * functions of their arguments in a new one. Painter maps pixels back into the shape's local
 * space, turns distance into coverage, samples a fill there and lays the colour down through
 * Image::over. Images hold colour premultiplied by alpha, and only reading a pixel or exporting
 * bytes divides it out or flattens it. Rows run downwards, so smaller y is higher in the picture.
 */
#include "tools/assetgen/canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;
float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
}  // namespace

const Color kInk = hex(0x231a22);

float length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
Vec rotated(Vec v, float degrees) {
    // Turns (1, 0) by 90 degrees into (0, 1), which is clockwise on screen because y points down.
    float r = degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Color hex(uint32_t rgb, float alpha) {
    // Takes 0xRRGGBB: 0x231a22 gives 35, 26 and 34, each divided by 255.
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
}
Color mix(Color a, Color b, float t) {
    // The factor is not clamped, so values outside 0 to 1 extrapolate; the gradients clamp theirs
    // before calling.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color shade(Color c, float k) {
    // A positive k moves toward white and a negative one toward black, with alpha kept. A channel
    // of 0.2 shaded by 0.25 becomes 0.2 + 0.8 * 0.25 = 0.4.
    Color target = k > 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return mix(c, target, std::fabs(k));
}
Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

Rect unite(Rect a, Rect b) {
    // An empty rectangle is skipped so that its coordinates cannot stretch the result.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
Rect intersect(Rect a, Rect b) {
    // Rectangles that do not meet give an inverted result, with x0 > x1 or y0 > y1, so check for
    // emptiness before using it as a range.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Rect inflate(Rect r, float by) {
    return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by};
}

Shape circle(Vec c, float r) {
    return {[=](Vec p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(Vec c, Vec rad) {
    // The gradient-scaled implicit distance: exact on the edge, which is all the edge needs.
    return {[=](Vec p) {
                Vec q = p - c;
                // k0 is 1 on the edge, below it inside and above it outside, which sets the sign;
                // k1 scales the value back to length. For radii 20 and 10, the point (40, 0) gives
                // k0 = 2 and k1 = 0.1, so 2 * 1 / 0.1 = 20. Both radii must be non-zero.
                float k0 = length({q.x / rad.x, q.y / rad.y});
                float k1 = length({q.x / (rad.x * rad.x), q.y / (rad.y * rad.y)});
                // At the centre k1 vanishes and the division would fail; the nearest edge there is
                // the smaller radius away.
                if (k1 < 1e-6f) return -std::min(rad.x, rad.y);
                return k0 * (k0 - 1) / k1;
            },
            {c.x - rad.x, c.y - rad.y, c.x + rad.x, c.y + rad.y},
            true};
}

Shape box(Vec c, Vec half, float corner) {
    // A corner larger than a half side is cut down, which gives a pill instead of a box turned
    // inside out.
    corner = std::min({corner, half.x, half.y});
    return {[=](Vec p) {
                float qx = std::fabs(p.x - c.x) - half.x + corner;
                float qy = std::fabs(p.y - c.y) - half.y + corner;
                // Only the positive parts count outside; inside, the larger of the two negative
                // values does. With half size (10, 5) and corner 2, a point 13 right of the centre
                // has qx = 5 and qy = -3, giving 5 - 2 = 3.
                float outside = length({std::max(qx, 0.f), std::max(qy, 0.f)});
                return outside + std::min(std::max(qx, qy), 0.f) - corner;
            },
            {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}};
}

Shape capsule(Vec a, Vec b, float r) {
    return {[=](Vec p) {
                Vec pa = p - a, ba = b - a;
                // h is the nearest point along the segment, held between its ends to make round
                // caps. The lower limit on the divisor lets a and b coincide, which gives a
                // circle.
                float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f));
                return length(pa - ba * h) - r;
            },
            {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r}};
}

Shape polygon(std::vector<Vec> v) {
    // Starts inverted so that the first vertex replaces all four sides.
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec p : v) r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    return {[v = std::move(v)](Vec p) {
                // Needs at least one vertex, and neighbouring vertices must differ because each
                // edge is divided by its squared length. d stays squared until the return, which
                // saves a root per edge.
                float d = dot(p - v[0], p - v[0]);
                float s = 1;
                // j trails i and starts at the last vertex, so the closing edge is included.
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
                    Vec e = v[j] - v[i], w = p - v[i];
                    Vec b = w - e * clamp01(dot(w, e) / dot(e, e));
                    d = std::min(d, dot(b, b));
                    // Each edge crossing the point's row on one side of it flips the sign, so an
                    // odd number of crossings means inside, whichever way the outline winds.
                    // Pairing >= with < makes a vertex shared by two edges count for only one of
                    // them.
                    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            r};
}

Shape star(Vec c, float outer, float inner, int points, float degrees) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; i++) {
        // Tips and notches alternate every 180 / points degrees, 36 for five points. The first tip
        // lies at `degrees`, so -90 points it up.
        float a = (degrees + 180.f * i / points) * kPi / 180;
        float r = i % 2 ? inner : outer;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return polygon(std::move(v));
}

Shape ring(Vec c, float r, float t) {
    // The band is centred on r: radius 10 and thickness 4 cover 8 to 12.
    float o = r + t / 2;
    return {[=](Vec p) { return std::fabs(length(p - c) - r) - t / 2; },
            {c.x - o, c.y - o, c.x + o, c.y + o}};
}

Shape unite(Shape a, Shape b) {
    Rect r = unite(a.bounds, b.bounds);
    bool approx = a.approximate || b.approximate;
    return {[a = std::move(a.dist), b = std::move(b.dist)](Vec p) { return std::min(a(p), b(p)); }, r,
            approx};
}
Shape subtract(Shape a, Shape b) {
    // Cutting never enlarges a shape, so the bounds of a are enough. The negated distance of b
    // swaps its inside and outside.
    Rect r = a.bounds;
    bool approx = a.approximate || b.approximate;
    return {[a = std::move(a.dist), b = std::move(b.dist)](Vec p) { return std::max(a(p), -b(p)); }, r,
            approx};
}
Shape intersect(Shape a, Shape b) {
    Rect r = intersect(a.bounds, b.bounds);
    bool approx = a.approximate || b.approximate;
    return {[a = std::move(a.dist), b = std::move(b.dist)](Vec p) { return std::max(a(p), b(p)); }, r,
            approx};
}

Shape rotate(Shape s, Vec pivot, float degrees) {
    Rect b = s.bounds, r{1e9f, 1e9f, -1e9f, -1e9f};
    // The new bounds enclose the four turned corners, so they may be looser than the shape but
    // never cut it.
    for (Vec corner : {Vec{b.x0, b.y0}, Vec{b.x1, b.y0}, Vec{b.x0, b.y1}, Vec{b.x1, b.y1}}) {
        Vec q = rotated(corner - pivot, degrees) + pivot;
        r = {std::min(r.x0, q.x), std::min(r.y0, q.y), std::max(r.x1, q.x), std::max(r.y1, q.y)};
    }
    return {
        [f = std::move(s.dist), pivot, degrees](Vec p) { return f(rotated(p - pivot, -degrees) + pivot); }, r,
        s.approximate};
}

Shape offset(Shape s, float by) {
    // Growing widens the bounds; shrinking leaves them as they were, which costs some extra pixels
    // but loses none.
    Rect r = inflate(s.bounds, std::max(by, 0.f));
    return {[f = std::move(s.dist), by](Vec p) { return f(p) - by; }, r, s.approximate};
}

Shape translate(Shape s, Vec by) {
    Rect r{s.bounds.x0 + by.x, s.bounds.y0 + by.y, s.bounds.x1 + by.x, s.bounds.y1 + by.y};
    return {[f = std::move(s.dist), by](Vec p) { return f(p - by); }, r, s.approximate};
}

Image::Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.f) {}

void Image::over(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Coverage scales the alpha, then the colour is premultiplied and laid over what is there.
    // White at alpha 0.5 over opaque black gives 0.5 in each colour channel and alpha 0.5 + 1 *
    // 0.5 = 1.
    float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

Color Image::at(int x, int y) const {
    // Coordinates are not checked here, unlike in over(), so the caller must stay within the
    // image.
    const float* p = &px_[(size_t(y) * w_ + x) * 4];
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would fail.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Image::blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h_; y++)
        for (int x = 0; x < src.w_; x++) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const float* s = &src.px_[(size_t(y) * src.w_ + x) * 4];
            float* d = &px_[(size_t(ty) * w_ + tx) * 4];
            // Source pixels are already premultiplied, so they are added without another
            // multiplication by their alpha.
            for (int k = 0; k < 4; k++) d[k] = s[k] + d[k] * (1 - s[3]);
        }
}

Image Image::rotatedCw() const {
    // Width and height swap. In a 4 x 3 image the top left pixel moves to column 2 of row 0, the
    // top right corner.
    Image out(h_, w_);
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++)
            for (int k = 0; k < 4; k++)
                out.px_[(size_t(x) * h_ + (h_ - 1 - y)) * 4 + k] = px_[(size_t(y) * w_ + x) * 4 + k];
    return out;
}

Image Image::crop(int x0, int y0, int w, int h) const {
    // The rectangle must lie wholly inside the image, as nothing is clipped.
    Image out(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int k = 0; k < 4; k++)
                out.px_[(size_t(y) * w + x) * 4 + k] = px_[(size_t(y + y0) * w_ + x + x0) * 4 + k];
    return out;
}

Image Image::resized(int w, int h) const {
    Image out(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Averages the block of source pixels under each target pixel. Shrinking 10 columns to
            // 4 takes 0-1, 2-4, 5-6 and 7-9, so none is skipped or used twice. When enlarging, the
            // minimum of one pixel keeps the block from being empty. Averaging premultiplied
            // values keeps transparent pixels from tinting the edges.
            int sx0 = x * w_ / w, sx1 = std::max(sx0 + 1, (x + 1) * w_ / w);
            int sy0 = y * h_ / h, sy1 = std::max(sy0 + 1, (y + 1) * h_ / h);
            float acc[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; sy++)
                for (int sx = sx0; sx < sx1; sx++)
                    for (int k = 0; k < 4; k++) acc[k] += px_[(size_t(sy) * w_ + sx) * 4 + k];
            float n = float((sx1 - sx0) * (sy1 - sy0));
            for (int k = 0; k < 4; k++) out.px_[(size_t(y) * w + x) * 4 + k] = acc[k] / n;
        }
    return out;
}

void Image::multiplyAlpha(float k) {
    // All four channels are scaled, because changing alpha alone would break the premultiplied
    // form.
    for (float& v : px_) v *= k;
}

std::vector<uint8_t> Image::rgba8() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        // PNG stores straight alpha, so the colour is divided by alpha before rounding.
        for (int k = 0; k < 3; k++)
            out[i + k] = uint8_t(std::lround(clamp01(a > 0 ? px_[i + k] / a : 0) * 255));
        out[i + 3] = uint8_t(std::lround(clamp01(a) * 255));
    }
    return out;
}

std::vector<uint8_t> Image::rgb8(Color bg) const {
    std::vector<uint8_t> out(size_t(w_) * h_ * 3);
    for (size_t i = 0, j = 0; i < px_.size(); i += 4, j += 3) {
        float a = px_[i + 3];
        // The background fills whatever the pixel's alpha leaves open; the background's own alpha
        // is ignored.
        float c[3] = {px_[i] + bg.r * (1 - a), px_[i + 1] + bg.g * (1 - a), px_[i + 2] + bg.b * (1 - a)};
        for (int k = 0; k < 3; k++) out[j + k] = uint8_t(std::lround(clamp01(c[k]) * 255));
    }
    return out;
}

Color Fill::sample(Vec p) const {
    switch (kind) {
        case FillKind::Solid:
            return a;
        case FillKind::Linear: {
            Vec d = p1 - p0;
            // Keeps a gradient with equal end points from dividing by zero; it then yields colour
            // a.
            float len2 = std::max(dot(d, d), 1e-9f);
            return mix(a, b, clamp01(dot(p - p0, d) / len2));
        }
        case FillKind::Radial:
            // A radial fill keeps its radius in p1.x, so p1 is not a point here.
            return mix(a, b, clamp01(length(p - p0) / std::max(p1.x, 1e-6f)));
    }
    return a;
}

Vec Painter::toLocal(float px, float py) const {
    // Undoes toPixels in reverse order: origin and scale, then rotation, then the flip. A change
    // to one must be mirrored in the other, or the bounds no longer match the pixels drawn.
    Vec l{(px - origin.x) / scale, (py - origin.y) / scale};
    if (rotation != 0) l = rotated(l, -rotation);
    return {flipX ? -l.x : l.x, l.y};
}

Rect Painter::toPixels(Rect r) const {
    Rect out{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec c : {Vec{r.x0, r.y0}, Vec{r.x1, r.y0}, Vec{r.x0, r.y1}, Vec{r.x1, r.y1}}) {
        Vec l{flipX ? -c.x : c.x, c.y};
        if (rotation != 0) l = rotated(l, rotation);
        Vec q = origin + l * scale;
        out = {std::min(out.x0, q.x), std::min(out.y0, q.y), std::max(out.x1, q.x), std::max(out.y1, q.y)};
    }
    return out;
}

void Painter::fill(const Shape& s, const Fill& f, float softness) {
    // The width in pixels of the ramp from full to no coverage, at least one pixel so that edges
    // stay smooth.
    float w = std::max(1.f, softness);
    Rect pr =
        intersect(inflate(toPixels(s.bounds), w + 1), {0, 0, float(img_->width()), float(img_->height())});
    if (pr.empty()) return;
    // Blocks of 8 x 8 pixels: the distance at a block's centre bounds it over the whole
    // block, so blocks wholly outside are skipped and wholly inside ones are not measured
    // pixel by pixel. The margin allows for distances that are only nearly exact.
    const int kBlock = s.approximate ? 1 : 8;
    // Half the diagonal of an 8 pixel block is about 5.66; with the margin of a half and one pixel
    // more, reach is about 9.5.
    const float reach = kBlock * 0.7072f * 1.5f + 1;  // unused for single pixels
    int x0 = int(std::floor(pr.x0)), x1 = int(std::ceil(pr.x1)), y0 = int(std::floor(pr.y0)),
        y1 = int(std::ceil(pr.y1));
    for (int by = y0; by < y1; by += kBlock)
        for (int bx = x0; bx < x1; bx += kBlock) {
            int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
            // Distances are in local units, and the scale turns them into pixels. Blocks at the
            // right and bottom may be cut short, so the centre comes from their real ends.
            float dc = s.dist(toLocal((bx + ex) * 0.5f, (by + ey) * 0.5f)) * scale;
            if (kBlock > 1 && dc - reach > w * 0.5f) continue;
            bool inside = kBlock > 1 && dc + reach < -w * 0.5f;
            for (int y = by; y < ey; y++)
                for (int x = bx; x < ex; x++) {
                    Vec local = toLocal(x + 0.5f, y + 0.5f);
                    // Measured at the pixel's centre: with w = 1, coverage is one half on the
                    // edge, full half a pixel inside and zero half a pixel outside.
                    float cov = inside ? 1.f : clamp01(0.5f - s.dist(local) * scale / w);
                    if (cov > 0) img_->over(x, y, f.sample(local), cov);
                }
        }
}

void Painter::part(const Shape& s, Color base, float outline, bool gloss) {
    // The ink goes down first as a grown copy, and the body painted over it leaves only the rim.
    // Dividing by scale keeps the outline's width in pixels at any size.
    if (outline > 0) fill(offset(s, outline / scale), kInk);
    Rect b = s.bounds;
    float cx = (b.x0 + b.x1) / 2;
    fill(s, Fill::linear(shade(base, 0.25f), shade(base, -0.28f), {cx, b.y0}, {cx, b.y1}));
    if (gloss) {
        float h = b.y1 - b.y0;
        Shape inner = offset(s, -1.5f / scale);
        // The same shape moved down by 22% of the height is cut from the inner one, leaving a pale
        // crescent along the upper edge.
        Shape lower = translate(offset(s, -1.5f / scale), {0, h * 0.22f});
        fill(subtract(inner, lower), withAlpha(hex(0xffffff), 0.35f));
    }
}

void Painter::outlineOnly(const Shape& s, Color c, float width) {
    float half = width / scale / 2;
    // The absolute distance makes a band centred on the edge, half inside and half outside, hence
    // the wider bounds.
    fill({[f = s.dist, half](Vec p) { return std::fabs(f(p)) - half; }, inflate(s.bounds, half),
          s.approximate},
         c);
}

void Painter::shadow(Vec c, Vec radii, float alpha) {
    // The fade runs over the larger radius, so with radii 20 and 5 the short side still has three
    // quarters of the alpha at its edge; the softness of 2 blurs that cut.
    fill(ellipse(c, radii),
         Fill::radial(withAlpha(kInk, alpha), withAlpha(kInk, 0), c, std::max(radii.x, radii.y)), 2);
}

void Painter::glow(Vec c, float r, Color col) {
    fill(circle(c, r), Fill::radial(col, withAlpha(col, 0), c, r));
}

bool writePng(const std::string& path, const Image& img) {
    if (img.empty()) return false;
    auto data = img.rgba8();
    return stbi_write_png(path.c_str(), img.width(), img.height(), 4, data.data(), img.width() * 4) != 0;
}

bool writeJpg(const std::string& path, const Image& img, Color background, int quality) {
    if (img.empty()) return false;
    // JPEG has no alpha channel, so the image is flattened onto the background first.
    auto data = img.rgb8(background);
    return stbi_write_jpg(path.c_str(), img.width(), img.height(), 3, data.data(), quality) != 0;
}

uint32_t Rng::next() {
    // A linear congruential step that wraps modulo 2^64, so one seed always gives the same
    // sequence. The upper 31 bits are returned because the low bits of such a generator repeat
    // quickly.
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(s_ >> 33);
}
float Rng::uniform(float lo, float hi) {
    // Uses 24 bits, as many as a float holds exactly, so the fraction runs from 0 to just under 1:
    // 0x800000 between 0 and 10 gives 5.
    return lo + (hi - lo) * (next() & 0xffffff) / float(0x1000000);
}
}  // namespace assetgen
