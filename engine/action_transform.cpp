/*
 * Samples a node's properties when a timed action starts, then writes values computed from the
 * progress t on later updates. startWithTarget has to run before update, because it stores the
 * start values that update works from. ScaleBy and SkewBy run their base class's start first and
 * derive the end from it, so the inherited update serves them unchanged. Jumps and Bezier paths
 * share PathAction's update and supply only the offset for a given t.
 */
#include "engine/action_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace eng {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Clamps before the cast, since converting a float outside the range of uint8_t is undefined. The
// cast drops the fraction: 127.5 becomes 127.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}
}  // namespace

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

RefPtr<Action> ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so the caller gets null. Factors 2 and 4 reverse to 0.5 and
    // 0.25.
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the raw factors the constructor put in the end fields: start 2 with factor 3 ends
    // at 6. Each start recomputes this from the node's current scale.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // fmod keeps the sign of the difference, so both corrections below are needed. From 10 to 350
    // the difference 340 becomes -20; from 350 to 10, -340 becomes 20. An exact half turn gives
    // -180.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff >= 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

void RotateBy::startWithTarget(Node* target) {
    // Skips RotateTo's start, whose wrapping would shorten the angle: here 720 really turns twice.
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    delta_ = end_;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(lerp(startX_, endX_, t));
    target_->setSkewY(lerp(startY_, endY_, t));
}

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    endX_ = startX_ + byX_;
    endY_ = startY_ + byY_;
}

void PathAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void PathAction::update(float t) {
    if (!target_) return;
    // If the last update left the node at x = 10 and something else moved it to 13, start_ shifts
    // by 3, and so does the rest of the path.
    start_ += target_->getPosition() - previous_;  // other moves meanwhile are kept
    Vec2 next = start_ + offsetAt(t);
    target_->setPosition(next);
    previous_ = next;
}

Vec2 JumpBy::offsetAt(float t) const {
    // With 2 jumps and t = 0.25, f is 0.5 and 4 * f * (1 - f) is 1, the top of the first hop.
    float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    if (t >= 1) f = 0;  // land exactly
    return Vec2(delta_.x * t, delta_.y * t + height_ * 4 * f * (1 - f));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The base class's update reads delta_, so the distance must be set here, before the first
    // update.
    delta_ = end_ - target->getPosition();
}

Vec2 BezierBy::offsetAt(float t) const {
    float u = 1 - t;
    return path_.control1 * (3 * u * u * t) + path_.control2 * (3 * u * t * t) + path_.end * (t * t * t);
}

// Controls (1, 2) and (3, 2) with end (4, 0) reverse to controls (-1, 2) and (-3, 2) with end (-4,
// 0).
RefPtr<Action> BezierBy::reverse() const {
    // From the end back to the start: the control points mirrored, relative to the end.
    BezierPath r{path_.control2 - path_.end, path_.control1 - path_.end, -path_.end};
    return create(duration_, r);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->getPosition();
    // Derived from absolute_, which stays untouched, so a restart from another position still
    // reaches the same point.
    path_ = {absolute_.control1 - s, absolute_.control2 - s, absolute_.end - s};
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::stop() {
    // An action stopped in a hidden half would otherwise leave the node invisible.
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    // times_ is at least 1, so the division holds. With 2 blinks the slice is 0.5: hidden up to t
    // = 0.25, then shown until t reaches 0.5.
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(t >= 1 ? wasVisible_ : m > slice / 2);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(channel(lerp(start_, end_, t)));
}

RefPtr<Action> FadeIn::reverse() const {
    // Defined here because FadeOut is declared after FadeIn in the header.
    return FadeOut::create(duration_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({channel(lerp(start_.r, end_.r, t)), channel(lerp(start_.g, end_.g, t)),
                       channel(lerp(start_.b, end_.b, t))});
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum is clamped, not the difference: from 200 with dr_ = 100, red reaches 255 at t = 0.55
    // and stays there.
    target_->setColor(
        {channel(start_.r + dr_ * t), channel(start_.g + dg_ * t), channel(start_.b + db_ * t)});
}

}  // namespace eng
