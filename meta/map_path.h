#pragma once
// The dotted path between two flags of the map: a cubic Bezier curve turned into dots at an
// even spacing.
//
// The curve is sampled at five parameters and refined where it bends (a pair of samples
// gets its midpoint inserted while the slopes on either side of it differ by more than
// 0.2 and the midpoint lies 5 or more from the pair's start); the samples are then walked
// and a dot dropped every 18 points, the first 18 from the start, none on the start itself.
#include <vector>

#include "engine/types.h"

struct BezierCurve {
    eng::Vec2 p0, p1, p2, p3;
};

// (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3
eng::Vec2 compute_bezier(const BezierCurve& curve, float t);

// The dot positions along the curve, in order from its start.
std::vector<eng::Vec2> buildPoints(const BezierCurve& curve);

inline constexpr float kPathDotSpacing = 18;
