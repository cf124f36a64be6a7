/*
 * Moves a position along a route point by point and picks a facing from a list of allowed angles.
 * Angles and threshold are loaded first, setRoute places the position at the start, and repeated
 * updates advance it. The current segment is the index of the point being approached; once it
 * equals the route's size, updates do nothing.
 */
#include "units/mover.h"

#include <cmath>

#include "markup/geometry.h"
#include "markup/random.h"
#include "markup/split.h"
#include "markup/values.h"

void Mover::load(const pugi::xml_node& element) {
    pugi::xml_node params = element.child("params");
    std::string angles = params.child("allowangles").attribute("value").as_string();
    for (std::string_view piece : splitViews(angles, ",")) allowAngles_.push_back(unsigned(strToInt(piece)));
    float thresold = strToFloat(params.child("thresold").attribute("value").as_string());
    // Negative values become 0 before the unsigned conversion. The window tests are strict, so a
    // threshold of 0 matches no angle and the facing stays as it was.
    thresold_ = thresold > 0 ? unsigned(thresold) : 0u;
}

void Mover::setRoute(const std::vector<eng::Vec2>& points) {
    route_ = points;
    currentSegment_ = 0;
    if (route_.empty()) {
        if (onFinish_) onFinish_();
        return;
    }
    eng::Vec2 initial = route_.size() > 1 ? (route_[1] - route_[0]).normalized() : eng::Vec2(1, 0);
    setDirection(initial);
    setLocation(route_[0]);
}

void Mover::setLocation(const eng::Vec2& point) {
    // Taken before position_ is overwritten, as the travel direction depends on the old position.
    eng::Vec2 travel = (point - position_).normalized();
    position_ = point;
    setDirection(travel);
    if (onChangePosition_) onChangePosition_(position_, direction_);
}

void Mover::setDirection(const eng::Vec2& vector) {
    if (vector.x == 0 && vector.y == 0) return;
    float d = getDirectionByVector(vector);
    while (d < 0) d += 360;
    for (unsigned a : allowAngles_) {
        float below = float(a) - float(thresold_);
        float above = float(a) + float(thresold_);
        // A window reaching below 0 wraps round the circle: angle 0 with threshold 30 accepts
        // directions under 30 or over 330. Where windows overlap, list order decides; with no
        // match the previous angle stays.
        bool match = below < 0 ? (d < above || d > below + 360) : (d > below && d < above);
        if (match) {
            currentAngle_ = a;
            return;
        }
    }
}

float Mover::getRandomAngle() const {
    if (allowAngles_.empty()) return 0;
    return float(allowAngles_[nextRandom() % allowAngles_.size()]);
}

void Mover::update(float dt) {
    if (currentSegment_ >= route_.size()) return;
    float speed = velocity_ * velocityRate_;
    if (speed <= 0) return;
    float step = speed * dt;
    eng::Vec2 delta;
    // Skips points closer than one step. If that uses up the route, delta still refers to the last
    // point, so a final move is made toward it.
    while (currentSegment_ < route_.size()) {
        delta = route_[currentSegment_] - position_;
        if (delta.length() / step < 1) {
            ++currentSegment_;
            continue;
        }
        break;
    }
    eng::Vec2 dir = delta.normalized();
    // Gives 1 for horizontal travel, 0.5 for vertical, and 0.8 for a direction of (0.6, 0.8).
    float factor = (std::fabs(dir.x) + 1) * 0.5f;
    setLocation(position_ + dir * (step * factor));
    if (currentSegment_ == route_.size() && onFinish_) onFinish_();
}

void Mover::setRouteCurrentSegment(unsigned segment, bool alsoCurrent) {
    desiredSegment_ = segment;
    if (alsoCurrent) currentSegment_ = segment;
}

float Mover::getRouteCurrentSegmentPercent() const {
    unsigned s = currentSegment_;
    if (s == 0 || s >= route_.size()) return 0;
    float whole = (route_[s - 1] - route_[s]).lengthSquared();
    if (whole <= 0) return 0;
    // Squared lengths make this non-linear: halfway along the segment reads 0.25.
    return (position_ - route_[s - 1]).lengthSquared() / whole;
}

void Mover::setRouteCurrentSegmentPercent(float /*percent*/) {
    if (currentSegment_ == 0 || currentSegment_ >= route_.size()) return;
    // Changes velocity_ itself, so repeated calls compound: two calls while behind the desired
    // segment multiply it by 1.21.
    if (desiredSegment_ > currentSegment_)
        velocity_ *= 1.1f;
    else if (desiredSegment_ < currentSegment_)
        velocity_ /= 1.1f;
}
