#pragma once
// A progress bar drawn from part of a sprite.
//
// The bar shows the part of its sprite that the percentage (0..100) uncovers. Geometry is
// worked out in the sprite's unit square (0..1 on each axis, y up) and mapped to the
// sprite's content size for positions and to its texture rectangle for texture
// coordinates:
// - Bar: with a = percentage / 100 and per axis size = (1 - rate) + rate * a (the bar change
//   rate: 1 on an axis that grows with the percentage, 0 on one that stays full), the shown
//   span is [m * (1 - size), m * (1 - size) + size], m being the midpoint on that axis. So
//   midpoint (0, y) with rate (1, 0) grows from the left, (1, y) from the right, 0.5 from
//   the middle.
// - Radial: a sweep around the midpoint starting straight up and turning clockwise (or
//   counter-clockwise) through a * 360 degrees; the shown part is the fan of triangles from
//   the midpoint to the square's border.
// The bar takes the sprite's content size and draws with its texture, colour, blend
// function and program; the sprite is not a child.
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

class Sprite;

enum class ProgressType : uint8_t { Bar, RadialClockwise, RadialCounterClockwise };

// The shown part as triangles (every three points one triangle) in the unit square.
std::vector<Vec2> progressTriangles(ProgressType type, float percentage, Vec2 midpoint, Vec2 barChangeRate);
// The same into `out`, reusing its storage (the bar's per-frame rebuild allocates nothing).
void progressTriangles(ProgressType type, float percentage, Vec2 midpoint, Vec2 barChangeRate,
                       std::vector<Vec2>& out);

class ProgressBar : public Node {
public:
    // Null without a sprite.
    static RefPtr<ProgressBar> create(Sprite* sprite);
    ProgressBar();
    ~ProgressBar() override;

    Sprite* getSprite() const;
    void setSprite(Sprite* sprite);
    ProgressType getType() const { return type_; }
    void setType(ProgressType t);
    // Clamped to 0..100.
    float getPercentage() const { return percentage_; }
    void setPercentage(float p);
    Vec2 getMidpoint() const { return midpoint_; }
    void setMidpoint(Vec2 m);
    Vec2 getBarChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 r);

    // The current shown part in the unit square (see progressTriangles).
    const std::vector<Vec2>& triangles() const { return triangles_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint32_t flags) override;

private:
    void rebuild();

    RefPtr<Ref> sprite_;  // a Sprite
    ProgressType type_ = ProgressType::RadialClockwise;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    std::vector<Vec2> triangles_;
    std::vector<Vertex> vertices_;  // reused each frame
};

}  // namespace eng
