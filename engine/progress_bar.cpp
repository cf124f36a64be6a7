#include "engine/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sprite.h"

namespace eng {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Angle of a direction measured clockwise from straight up, in [0, 2pi).
float clockwiseFromUp(Vec2 d) {
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `from` at clockwise angle `a` leaves the unit square.
Vec2 borderHit(Vec2 from, float a) {
    Vec2 d(std::sin(a), std::cos(a));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
    Vec2 p = from + d * t;
    return Vec2(std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f));
}

void pushQuad(std::vector<Vec2>& out, Vec2 lo, Vec2 hi) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    Vec2 a = lo, b(hi.x, lo.y), c(lo.x, hi.y), d = hi;
    out.insert(out.end(), {a, b, c, b, d, c});
}
}  // namespace

std::vector<Vec2> progressTriangles(ProgressType type, float percentage, Vec2 midpoint, Vec2 rate) {
    std::vector<Vec2> out;
    progressTriangles(type, percentage, midpoint, rate, out);
    return out;
}

void progressTriangles(ProgressType type, float percentage, Vec2 midpoint, Vec2 rate,
                       std::vector<Vec2>& out) {
    out.clear();
    float a = std::clamp(percentage, 0.0f, 100.0f) / 100;
    Vec2 m(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
    if (type == ProgressType::Bar) {
        Vec2 r(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
        Vec2 size((1 - r.x) + r.x * a, (1 - r.y) + r.y * a);
        Vec2 lo(m.x * (1 - size.x), m.y * (1 - size.y));
        pushQuad(out, lo, lo + Vec2(size.x, size.y));
        return;
    }
    if (a <= 0) return;
    if (a >= 1) {
        pushQuad(out, Vec2(0, 0), Vec2(1, 1));
        return;
    }
    // The border points of the sweep in order: the start (straight up), every corner the
    // sweep passes, and its end. Counter-clockwise sweeps are mirrored angles. At most six,
    // kept on the stack: a sweep that fills every frame allocates nothing.
    bool ccw = type == ProgressType::RadialCounterClockwise;
    float sweep = a * kTwoPi;
    auto angleOf = [&](Vec2 p) {
        float c = clockwiseFromUp(p - m);
        return ccw ? std::fmod(kTwoPi - c, kTwoPi) : c;
    };
    std::pair<float, Vec2> border[6];
    size_t count = 0;
    border[count++] = {0.0f, borderHit(m, 0)};
    Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    // The corners go in by angle as they come (four at most, so an insertion does).
    for (Vec2 c : corners) {
        float ca = angleOf(c);
        if (ca <= 0 || ca >= sweep) continue;
        size_t at = count++;
        for (; at > 1 && border[at - 1].first > ca; --at) border[at] = border[at - 1];
        border[at] = {ca, c};
    }
    border[count++] = {sweep, borderHit(m, ccw ? kTwoPi - sweep : sweep)};
    for (size_t i = 0; i + 1 < count; ++i) out.insert(out.end(), {m, border[i].second, border[i + 1].second});
}

ProgressBar::ProgressBar() = default;
ProgressBar::~ProgressBar() = default;

RefPtr<ProgressBar> ProgressBar::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto bar = make<ProgressBar>();
    bar->setSprite(sprite);
    return bar;
}

Sprite* ProgressBar::getSprite() const {
    return static_cast<Sprite*>(sprite_.get());
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = RefPtr<Ref>(sprite);
    if (sprite) setContentSize(sprite->getContentSize());
    rebuild();
}

void ProgressBar::setType(ProgressType t) {
    type_ = t;
    rebuild();
}

void ProgressBar::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.0f, 100.0f);
    rebuild();
}

void ProgressBar::setMidpoint(Vec2 m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
    rebuild();
}

void ProgressBar::setBarChangeRate(Vec2 r) {
    rate_ = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
    rebuild();
}

void ProgressBar::rebuild() {
    progressTriangles(type_, percentage_, midpoint_, rate_, triangles_);
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& world, uint32_t flags) {
    Sprite* sprite = getSprite();
    if (!sprite || triangles_.empty() || !sprite->getTexture()) return;
    const Texture& tex = *sprite->getTexture();
    float tw = static_cast<float>(tex.pixelsWide()), th = static_cast<float>(tex.pixelsHigh());
    if (tw <= 0 || th <= 0) return;
    const Rect& r = sprite->getTextureRect();
    bool rotated = sprite->isTextureRectRotated();
    Size size = getContentSize();
    Color4B colour{getDisplayedColor().r, getDisplayedColor().g, getDisplayedColor().b,
                   getDisplayedOpacity()};
    vertices_.resize(triangles_.size());
    for (size_t i = 0; i < triangles_.size(); ++i) {
        Vec2 p = triangles_[i];
        // Texture coordinates from the top left of the texture; a rotated rectangle holds
        // the picture turned 90 degrees clockwise (its bottom left at the region's top left).
        float u, v;
        if (rotated) {
            u = (r.minX() + p.y * r.size.height) / tw;
            v = (r.minY() + p.x * r.size.width) / th;
        } else {
            u = (r.minX() + p.x * r.size.width) / tw;
            v = (r.minY() + (1 - p.y) * r.size.height) / th;
        }
        vertices_[i] = {world.apply(Vec2(p.x * size.width, p.y * size.height)), colour, Vec2(u, v)};
    }
    DrawCommand cmd;
    cmd.texture = &tex;
    cmd.vertices = vertices_.data();
    cmd.vertexCount = static_cast<uint32_t>(vertices_.size());
    cmd.blend = sprite->getBlendFunc();
    cmd.globalZ = getGlobalZOrder();
    cmd.program = sprite->getShaderProgram();
    cmd.node = this;
    renderer.submit(cmd);
}

}  // namespace eng
