#pragma once
// Where points lie relative to the lanes of the creep routes.
//
// Only the main lane of each route is consulted. A layer of 7 matches every route. A
// projection that falls outside a segment does not count as lying on it.
#include <vector>

#include "engine/types.h"
#include "units/triple_route.h"

// The smallest distance from `point` to a segment of the main lane (about 2e36 when the lane
// has fewer than two points), written to `outDistance` when given; true when it is below
// `maxDistance`.
bool checkPointOnRoute(const eng::Vec2& point, const TripleRoute& route, float maxDistance,
                       float* outDistance = nullptr);
// True at the first route of `layer` that passes the single-route test; `outDistance` holds
// the value of the last route tested. The hero-only flag is not consulted.
bool checkPointOnRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& point, float maxDistance,
                       int layer, float* outDistance = nullptr);

// The nearest foot of `point` on a main-lane segment of the routes of `layer` (hero-only
// routes only when `includeHeroOnly`); (0, 0) when there is none. Ties keep the first found.
eng::Vec2 getNearestPointInRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& point, int layer,
                                 bool includeHeroOnly);

// A copy of the main lane holding that nearest foot, with `outSegment` the index of the
// segment's end point (1 for the first segment). When no route yields a foot the lane is
// empty and `outSegment` is 0, so a caller can tell that nothing was found.
TripleRoute::Points getNearestRouteWithSegment(unsigned& outSegment, const std::vector<TripleRoute>& routes,
                                               const eng::Vec2& point, int layer, bool includeHeroOnly);
