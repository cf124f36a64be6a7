/*
 * Measures how far a point lies from route lanes and finds the closest spot on them. Two tests
 * answer whether a lane passes within a distance; two lookups share one search that walks every
 * segment of the eligible lanes and remembers the best foot, its segment and its route.
 */
#include "units/route_helpers.h"

#include "markup/geometry.h"

namespace {
// Serves as the starting value of the distance test and as the limit from which the nearest search
// treats a segment as having no foot.
constexpr float kNoLaneDistance = 1.9999999e36f;
constexpr int kAnyLayer = 7;  // the unit layer bits of every layer together

// Compares for equality, not by bits: apart from 7, a layer matches only routes whose type is
// exactly that value.
bool layerMatches(const TripleRoute& route, int layer) {
    return layer == kAnyLayer || route.type == layer;
}
}  // namespace

bool checkPointOnRoute(const eng::Vec2& point, const TripleRoute& route, float maxDistance,
                       float* outDistance) {
    float best = kNoLaneDistance;
    const auto& lane = route.main;
    for (size_t i = 1; i < lane.size(); ++i) {
        float d = distanse_pointToLineSegment(lane[i - 1], lane[i], point);
        if (d < best) best = d;
    }
    if (outDistance) *outDistance = best;
    return best < maxDistance;
}

bool checkPointOnRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& point, float maxDistance,
                       int layer, float* outDistance) {
    // Each tested route overwrites outDistance, even when it fails the test. If no route matches
    // the layer, it is left untouched, so the caller should initialise it.
    for (const TripleRoute& route : routes) {
        if (!layerMatches(route, layer)) continue;
        if (checkPointOnRoute(point, route, maxDistance, outDistance)) return true;
    }
    return false;
}

namespace {
// A null route means nothing was found. The pointer refers into the caller's vector and must not
// outlive it.
struct NearestFoot {
    const TripleRoute* route = nullptr;
    unsigned segment = 0;
    eng::Vec2 foot;
};

NearestFoot findNearestFoot(const std::vector<TripleRoute>& routes, const eng::Vec2& point, int layer,
                            bool includeHeroOnly) {
    NearestFoot nearest;
    float best = 0;
    for (const TripleRoute& route : routes) {
        if (!layerMatches(route, layer) || (route.onlyForHero && !includeHeroOnly)) continue;
        const auto& lane = route.main;
        for (size_t i = 1; i < lane.size(); ++i) {
            float d = distanse_pointToLineSegment(lane[i - 1], lane[i], point);
            if (d >= kNoLaneDistance) continue;  // the foot falls outside this segment
            // best has no meaning until a route is recorded, hence the test on nearest.route
            // first; the first valid foot is accepted at whatever distance.
            if (nearest.route && d >= best) continue;
            best = d;
            nearest = {&route, unsigned(i), nearestPointOnLineSegment(lane[i - 1], lane[i], point)};
        }
    }
    return nearest;
}
}  // namespace

// A result of (0, 0) may also be a genuine foot. Where the difference matters, use
// getNearestRouteWithSegment and check for segment 0.
eng::Vec2 getNearestPointInRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& point, int layer,
                                 bool includeHeroOnly) {
    return findNearestFoot(routes, point, layer, includeHeroOnly).foot;
}

TripleRoute::Points getNearestRouteWithSegment(unsigned& outSegment, const std::vector<TripleRoute>& routes,
                                               const eng::Vec2& point, int layer, bool includeHeroOnly) {
    NearestFoot nearest = findNearestFoot(routes, point, layer, includeHeroOnly);
    outSegment = nearest.segment;
    return nearest.route ? nearest.route->main : TripleRoute::Points();
}
