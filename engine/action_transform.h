#pragma once
// Timed actions on a node's properties: scale, rotation, skew, jumps, Bezier paths,
// blinking, opacity and colour. (Moves are in engine/action.h.)
//
// "To" actions take their start from the node when they start and have no reverse; "By"
// actions reverse to the opposite change. Formulas, with t the progress in [0, 1]:
// - ScaleTo/By:   scale = start + (end - start) * t; ScaleBy's end is start * factor, so
//                 its reverse scales by 1 / factor.
// - RotateTo:     turns the short way: the difference end - start is brought into
//                 [-180, 180) first. RotateBy: rotation = start + angle * t.
// - SkewTo/By:    skew = start + (end - start) * t on each axis.
// - JumpBy:       with f = fraction of t * jumps, the offset from the start is
//                 (dx * t, dy * t + height * 4 * f * (1 - f)): `jumps` parabolic hops of
//                 the given height while travelling by (dx, dy). JumpTo takes the
//                 distance when it starts. Both add up with other moves like MoveBy.
// - BezierBy:     a cubic Bezier path from the start through control points c1, c2 to
//                 end, all relative to the start: B(t) = 3(1-t)^2 t c1 + 3(1-t) t^2 c2
//                 + t^3 end. BezierTo takes absolute points.
// - Blink:        with slice = 1 / times, visible = (t mod slice) > slice / 2; `times`
//                 hide-show cycles; the node's visibility is restored when it stops.
// - FadeTo:       opacity = start + (end - start) * t, rounded down. FadeIn fades to 255,
//                 FadeOut to 0, each from the current opacity; each reverses to the other.
// - TintTo:       colour = start + (end - start) * t per channel. TintBy adds the
//                 signed difference (clamped to 0..255); it reverses to the negation.
#include "engine/action.h"

namespace eng {

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float d, float sx, float sy) { return make<ScaleTo>(d, sx, sy); }
    static RefPtr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    RefPtr<Action> clone() const override { return create(duration_, endX_, endY_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}

protected:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float d, float sx, float sy) { return make<ScaleBy>(d, sx, sy); }
    static RefPtr<ScaleBy> create(float d, float s) { return create(d, s, s); }
    RefPtr<Action> clone() const override { return create(duration_, factorX_, factorY_); }
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), factorX_(sx), factorY_(sy) {}

private:
    float factorX_, factorY_;
};

class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float d, float degrees) { return make<RotateTo>(d, degrees); }
    RefPtr<Action> clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo(float d, float degrees) : ActionInterval(d), end_(degrees) {}

protected:
    float start_ = 0, delta_ = 0, end_;
};

class RotateBy : public RotateTo {
public:
    static RefPtr<RotateBy> create(float d, float degrees) { return make<RotateBy>(d, degrees); }
    RefPtr<Action> clone() const override { return create(duration_, end_); }
    RefPtr<Action> reverse() const override { return create(duration_, -end_); }
    void startWithTarget(Node* target) override;
    RotateBy(float d, float degrees) : RotateTo(d, degrees) {}
};

class SkewTo : public ActionInterval {
public:
    static RefPtr<SkewTo> create(float d, float ax, float ay) { return make<SkewTo>(d, ax, ay); }
    RefPtr<Action> clone() const override { return create(duration_, endX_, endY_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo(float d, float ax, float ay) : ActionInterval(d), endX_(ax), endY_(ay) {}

protected:
    float startX_ = 0, startY_ = 0, endX_, endY_;
};

class SkewBy : public SkewTo {
public:
    static RefPtr<SkewBy> create(float d, float ax, float ay) { return make<SkewBy>(d, ax, ay); }
    RefPtr<Action> clone() const override { return create(duration_, byX_, byY_); }
    RefPtr<Action> reverse() const override { return create(duration_, -byX_, -byY_); }
    void startWithTarget(Node* target) override;
    SkewBy(float d, float ax, float ay) : SkewTo(d, ax, ay), byX_(ax), byY_(ay) {}

private:
    float byX_, byY_;
};

// Offsets from the start along a path; shared by jumps and Bezier paths, which add up with
// other moves of the node like MoveBy.
class PathAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    explicit PathAction(float d) : ActionInterval(d) {}
    virtual Vec2 offsetAt(float t) const = 0;
    Vec2 start_, previous_;
};

class JumpBy : public PathAction {
public:
    static RefPtr<JumpBy> create(float d, Vec2 delta, float height, int jumps) {
        return make<JumpBy>(d, delta, height, jumps);
    }
    RefPtr<Action> clone() const override { return create(duration_, delta_, height_, jumps_); }
    RefPtr<Action> reverse() const override { return create(duration_, -delta_, height_, jumps_); }
    JumpBy(float d, Vec2 delta, float height, int jumps)
        : PathAction(d), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}

protected:
    Vec2 offsetAt(float t) const override;
    Vec2 delta_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static RefPtr<JumpTo> create(float d, Vec2 end, float height, int jumps) {
        return make<JumpTo>(d, end, height, jumps);
    }
    RefPtr<Action> clone() const override { return create(duration_, end_, height_, jumps_); }
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    JumpTo(float d, Vec2 end, float height, int jumps) : JumpBy(d, Vec2(), height, jumps), end_(end) {}

private:
    Vec2 end_;
};

struct BezierPath {
    Vec2 control1, control2, end;
};

class BezierBy : public PathAction {
public:
    static RefPtr<BezierBy> create(float d, const BezierPath& path) { return make<BezierBy>(d, path); }
    RefPtr<Action> clone() const override { return create(duration_, path_); }
    // The same curve travelled backwards.
    RefPtr<Action> reverse() const override;
    BezierBy(float d, const BezierPath& path) : PathAction(d), path_(path) {}

protected:
    Vec2 offsetAt(float t) const override;
    BezierPath path_;
};

class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float d, const BezierPath& absolute) {
        return make<BezierTo>(d, absolute);
    }
    RefPtr<Action> clone() const override { return create(duration_, absolute_); }
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    BezierTo(float d, const BezierPath& absolute) : BezierBy(d, absolute), absolute_(absolute) {}

private:
    BezierPath absolute_;
};

class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float d, int times) { return make<Blink>(d, times); }
    RefPtr<Action> clone() const override { return create(duration_, times_); }
    RefPtr<Action> reverse() const override { return create(duration_, times_); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Blink(float d, int times) : ActionInterval(d), times_(times < 1 ? 1 : times) {}

private:
    int times_;
    bool wasVisible_ = true;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float d, uint8_t opacity) { return make<FadeTo>(d, opacity); }
    RefPtr<Action> clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo(float d, uint8_t opacity) : ActionInterval(d), end_(opacity) {}

protected:
    uint8_t start_ = 255, end_;
};

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float d) { return make<FadeIn>(d); }
    RefPtr<Action> clone() const override { return create(duration_); }
    RefPtr<Action> reverse() const override;
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float d) { return make<FadeOut>(d); }
    RefPtr<Action> clone() const override { return create(duration_); }
    RefPtr<Action> reverse() const override { return FadeIn::create(duration_); }
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float d, Color3B c) { return make<TintTo>(d, c); }
    RefPtr<Action> clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}

private:
    Color3B start_, end_;
};

class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float d, int dr, int dg, int db) { return make<TintBy>(d, dr, dg, db); }
    RefPtr<Action> clone() const override { return create(duration_, dr_, dg_, db_); }
    RefPtr<Action> reverse() const override { return create(duration_, -dr_, -dg_, -db_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy(float d, int dr, int dg, int db) : ActionInterval(d), dr_(dr), dg_(dg), db_(db) {}

private:
    Color3B start_;
    int dr_, dg_, db_;
};

}  // namespace eng
