#pragma once
// Angles, distances and point sets on the board.
//
// Angles are degrees, measured clockwise from the +x axis with the screen's y axis up, in
// (-180, 180].
#include <vector>

#include "engine/types.h"

// The signed angle from vector a to vector b, positive clockwise.
float getAngle(eng::Vec2 a, eng::Vec2 b);
// The angle from (1, 0) to v.
float getDirectionByVector(eng::Vec2 v);
// Distance from p to the infinite line through a and b.
float getDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b);
// The foot of p on segment ab; (0, 0) when it falls outside the segment.
eng::Vec2 nearestPointOnLineSegment(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p);
// Distance from p to its foot on segment ab; 1e37 when the foot falls outside it.
float distanse_pointToLineSegment(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p);

// `count` points on a circle around the origin, the first at `startAngle` degrees
// (counter-clockwise, as cos/sin give), evenly spaced.
void computePointsByRadius(std::vector<eng::Vec2>& points, float radius, int count, float startAngle);
// A point on the circle of `radius` around `centre` at a random angle.
eng::Vec2 getRandPointInPlace(eng::Vec2 centre, float radius);
