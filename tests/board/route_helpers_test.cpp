/*
 * Checks the geometry that relates a free point to the lanes of a set of routes. The helpers drop
 * a perpendicular from the point onto the segments of the main lane and use a segment only if the
 * foot lies on it. From the nearest such segment they derive a yes or no within a distance, the
 * foot itself, or the lane with its segment index. Routes are first filtered by layer and, where
 * asked, by the hero-only flag.
 */
#include "units/route_helpers.h"

#include <gtest/gtest.h>

namespace {

// Only the main lane is filled, and the type is what the layer argument of the helpers is compared
// with.
TripleRoute route(int type, TripleRoute::Points main, bool heroOnly = false) {
    TripleRoute r;
    r.type = type;
    r.onlyForHero = heroOnly;
    r.main = std::move(main);
    return r;
}

void expectNear(eng::Vec2 actual, eng::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST(RouteHelpers, PointOnRouteMeasuresTheNearestSegmentOfTheMainLane) {
    TripleRoute r = route(1, {{0, 0}, {100, 0}, {100, 100}});
    float d = 0;
    EXPECT_TRUE(checkPointOnRoute({50, 10}, r, 11, &d));
    EXPECT_FLOAT_EQ(d, 10);
    // The distance is exactly 10 and the limit is exclusive, so 10 fails where 11 passed.
    EXPECT_FALSE(checkPointOnRoute({50, 10}, r, 10, &d));
    EXPECT_TRUE(checkPointOnRoute({95, 50}, r, 6, &d));
    EXPECT_FLOAT_EQ(d, 5);
    // Beyond both ends no segment holds the foot.
    EXPECT_FALSE(checkPointOnRoute({-50, -50}, r, 1e30f, &d));
    // A lane of one point has no segment.
    EXPECT_FALSE(checkPointOnRoute({0, 0}, route(1, {{0, 0}}), 1e30f, &d));
    // When no segment was measured the distance keeps a huge start value, above even the 1e30
    // limit used here.
    EXPECT_GT(d, 1e36f);
}

TEST(RouteHelpers, PointOnRoutesFiltersByLayerAndSevenMeansAny) {
    std::vector<TripleRoute> routes = {route(2, {{0, 0}, {100, 0}}), route(1, {{0, 50}, {100, 50}})};
    EXPECT_TRUE(checkPointOnRoute(routes, {50, 1}, 5, 2));
    // The lane of layer 1 is 49 away; the near one, 1 away, belongs to layer 2 and is filtered
    // out.
    EXPECT_FALSE(checkPointOnRoute(routes, {50, 1}, 5, 1));
    EXPECT_TRUE(checkPointOnRoute(routes, {50, 49}, 5, 1));
    EXPECT_TRUE(checkPointOnRoute(routes, {50, 49}, 5, 7));
    EXPECT_FALSE(checkPointOnRoute(routes, {50, 49}, 5, 4));
}

TEST(RouteHelpers, NearestPointKeepsTheFirstOfEqualDistancesAndHonoursHeroOnly) {
    std::vector<TripleRoute> routes = {route(1, {{0, 0}, {100, 0}}), route(1, {{0, 20}, {100, 20}}),
                                       route(1, {{0, 9}, {100, 9}}, true)};
    // Both open lanes are 10 away, and the first in the list wins. The hero-only lane is 1 away
    // but counts only when the flag is true.
    expectNear(getNearestPointInRoute(routes, {30, 10}, 1, false), {30, 0});
    expectNear(getNearestPointInRoute(routes, {30, 10}, 1, true), {30, 9});
    EXPECT_EQ(getNearestPointInRoute(routes, {30, 10}, 2, true), eng::Vec2(0, 0));
}

TEST(RouteHelpers, NearestRouteGivesTheLaneAndTheSegmentEnd) {
    std::vector<TripleRoute> routes = {route(1, {{0, 0}, {100, 0}}),
                                       route(1, {{0, 50}, {100, 50}, {100, 200}})};
    // 99 is no valid index here, so a helper that forgets to write the segment is noticed.
    unsigned segment = 99;
    EXPECT_EQ(getNearestRouteWithSegment(segment, routes, {110, 120}, 1, false), routes[1].main);
    // The index names the end point of the segment: the foot (100, 120) lies between points 1 and
    // 2. The horizontal segments end at x = 100 and hold no foot for x = 110.
    EXPECT_EQ(segment, 2u);
    EXPECT_EQ(getNearestRouteWithSegment(segment, routes, {10, 5}, 7, false), routes[0].main);
    EXPECT_EQ(segment, 1u);
}

TEST(RouteHelpers, NearestRouteReportsWhenNoLaneYieldsAFoot) {
    std::vector<TripleRoute> routes = {route(1, {{0, 0}, {100, 0}}), route(2, {{0, 0}, {10, 0}})};
    struct Case {
        const char* what;
        eng::Vec2 point;
        int layer;
    } cases[] = {{"beyond every segment", {-10, -10}, 1}, {"no route of the layer", {50, 1}, 4}};
    for (const Case& c : cases) {
        unsigned segment = 99;
        EXPECT_TRUE(getNearestRouteWithSegment(segment, routes, c.point, c.layer, true).empty()) << c.what;
        // An empty lane comes with segment 0, which cannot be mistaken for a hit because a found
        // segment starts at 1.
        EXPECT_EQ(segment, 0u) << c.what;
    }
    unsigned segment = 99;
    EXPECT_TRUE(getNearestRouteWithSegment(segment, {}, {0, 0}, 7, true).empty());
}

}  // namespace
