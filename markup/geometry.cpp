/*
 * Works out angles, distances and circle points from plain vectors, keeping no state between
 * calls. Both segment functions get the foot from segmentParameter and accept it from 0 to 1, ends
 * included; each has its own value for a miss.
 */
#include "markup/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "markup/random.h"

namespace {
constexpr float kOutsideSegment = 1e37f;

// Where the foot of p lies along ab: 0 at a, 1 at b. A segment of length 0 is the point a,
// so its foot is a (the plain formula would give NaN).
float segmentParameter(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p) {
    eng::Vec2 ab = b - a;
    float length2 = ab.lengthSquared();
    if (length2 == 0) return 0.0f;
    return ab.dot(p - a) / length2;
}
}  // namespace

float getAngle(eng::Vec2 a, eng::Vec2 b) {
    float cross = a.x * b.y - b.x * a.y;
    float dot = a.x * b.x + a.y * b.y;
    // atan2 counts counter-clockwise, so the minus makes clockwise positive: a = (1, 0), b = (0,
    // 1) gives cross 1, dot 0 and the angle -90.
    return -std::atan2(cross, dot) * 180.0f / std::numbers::pi_v<float>;
}

float getDirectionByVector(eng::Vec2 v) {
    return getAngle(eng::Vec2(1, 0), v);
}

float getDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 ab = b - a;
    float length = ab.length();
    if (length == 0) return p.distance(a);
    // Parallelogram area over its base: a = (0, 0), b = (4, 0), p = (2, 3) gives 12 / 4 = 3.
    return std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / length;
}

eng::Vec2 nearestPointOnLineSegment(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p) {
    float t = segmentParameter(a, b, p);
    if (t < 0 || t > 1) return eng::Vec2();
    return a + (b - a) * t;
}

float distanse_pointToLineSegment(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p) {
    float t = segmentParameter(a, b, p);
    if (t < 0 || t > 1) return kOutsideSegment;
    return p.distance(a + (b - a) * t);
}

void computePointsByRadius(std::vector<eng::Vec2>& points, float radius, int count, float startAngle) {
    // A negative count empties the list; unclamped, it would convert to a huge size. The division
    // by count below runs only for a count of 1 or more.
    points.resize(size_t(std::max(count, 0)));
    constexpr float kPi = std::numbers::pi_v<float>;
    for (int i = 0; i < count; ++i) {
        float t = startAngle * kPi / 180.0f + 2 * kPi * float(i) / float(count);
        points[size_t(i)] = eng::Vec2(radius * std::cos(t), radius * std::sin(t));
    }
}

eng::Vec2 getRandPointInPlace(eng::Vec2 centre, float radius) {
    float t = randomUnit() * 2 * std::numbers::pi_v<float>;
    return centre + eng::Vec2(radius * std::cos(t), radius * std::sin(t));
}
