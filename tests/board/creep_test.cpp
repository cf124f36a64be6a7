#include <gtest/gtest.h>

#include "tests/board/board_fixture.h"

namespace {

// Three earth routes: 0 with three lanes, 1 with only a main lane, 2 hero-only; one sky route.
const char* kRoutes = R"(
    <r name="0"><main><p x="0" y="0"/><p x="100" y="0"/></main>
        <left><p x="0" y="10"/><p x="100" y="10"/></left><right><p x="0" y="-10"/><p x="100" y="-10"/></right></r>
    <r name="1"><main><p x="0" y="100"/><p x="100" y="100"/></main></r>
    <r name="2" onlyforhero="yes"><main><p x="0" y="200"/><p x="100" y="200"/></main></r>
    <r name="3" type="sky"><main><p x="0" y="300"/><p x="100" y="300"/></main></r>)";

TEST_F(BoardTest, RandomRouteCandidatesAndLanes) {
    writeWaves("", kRoutes);
    GameBoard& b = load(1);
    struct Case {
        int layer;
        unsigned routeIndex;
        RouteSubType subType;
        float y;  // of the lane's first point; NAN for an empty lane
    } cases[] = {
        {1, 1, kRouteSubTypeMain, 100},   // a valid index of the layer: that route alone
        {1, 0, kRouteSubTypeLeft, 10},    //
        {1, 0, kRouteSubTypeRight, -10},  //
        {1, 2, kRouteSubTypeMain, 200},   // hero-only: all routes of the layer, 2 mod 3 = 2
        {1, 3, kRouteSubTypeMain, 0},     // another layer's route: 3 mod 3 candidates = 0
        {1, 5, kRouteSubTypeMain, 200},   // beyond the list: 5 mod 3 = 2
        {2, 0, kRouteSubTypeMain, 300},   // the only sky route
        {1, 1, kRouteSubTypeLeft, NAN},   // an explicit lane the route lacks stays empty
    };
    for (const Case& c : cases) {
        RouteSubType subType = c.subType;
        auto lane = b.getRandomRoute(c.layer, c.routeIndex, subType);
        if (std::isnan(c.y)) {
            EXPECT_TRUE(lane.empty()) << c.routeIndex;
        } else {
            ASSERT_FALSE(lane.empty()) << c.routeIndex;
            EXPECT_EQ(lane.front().y, c.y) << c.layer << " " << c.routeIndex;
        }
        EXPECT_EQ(subType, c.subType);
    }
    RouteSubType subType = kRouteSubTypeRandom;
    EXPECT_TRUE(b.getRandomRoute(4, 0, subType).empty());  // no sea route at all
}

TEST_F(BoardTest, ARandomLaneIsOneTheRouteDefines) {
    writeWaves("", kRoutes);
    GameBoard& b = load(1);
    std::set<RouteSubType> onFull, onMainOnly;
    for (int i = 0; i < 60; ++i) {
        RouteSubType full = kRouteSubTypeRandom, single = kRouteSubTypeRandom;
        EXPECT_FALSE(b.getRandomRoute(1, 0, full).empty());
        EXPECT_FALSE(b.getRandomRoute(1, 1, single).empty());
        onFull.insert(full);
        onMainOnly.insert(single);
    }
    EXPECT_EQ(onFull, (std::set<RouteSubType>{0, 1, 2}));
    EXPECT_EQ(onMainOnly, (std::set<RouteSubType>{0}));
}

TEST_F(BoardTest, TheNearestRouteCloserThanTheDistanceWins) {
    writeWaves("", kRoutes);
    GameBoard& b = load(1);
    struct Case {
        eng::Vec2 point;
        float distance;
        bool skipHeroRoutes;
        float y;  // of the found route's first point; NAN for none
        float found;
    } cases[] = {
        {{50, 40}, 100, true, 0, 40},      // route 0 at 40 beats route 1 at 60
        {{50, 60}, 100, true, 100, 40},    // route 1 is closer
        {{50, 190}, 100, true, 100, 90},   // the hero-only route is skipped
        {{50, 190}, 100, false, 200, 10},  //
        {{50, 250}, 100, false, 200, 50},  // the sky route ties at 50: the first stays
        {{50, 280}, 100, false, 300, 20},  // the layer is not consulted
    };
    for (const Case& c : cases) {
        float distance = c.distance;
        TripleRoute route = b.getRoute(1, c.point, distance, c.skipHeroRoutes);
        ASSERT_FALSE(route.main.empty()) << c.point.y;
        EXPECT_EQ(route.main.front().y, c.y) << c.point.y;
        EXPECT_FLOAT_EQ(distance, c.found) << c.point.y;
    }
    float distance = 5;
    TripleRoute none = b.getRoute(1, {50, 50}, distance, true);
    EXPECT_TRUE(none.main.empty());
    EXPECT_EQ(none.type, 0);
    EXPECT_TRUE(b.checkPointOnRoute({50, 295}, 10, 2));
    EXPECT_FALSE(b.checkPointOnRoute({50, 295}, 10, 1));
}

TEST_F(BoardTest, CreepsWalkTheirLaneAndRememberIt) {
    writeWaves("", kRoutes);
    GameBoard& b = load(1);
    IntrusivePtr<Unit> creep = b.createCreep("creep", kRouteSubTypeLeft, 0);
    ASSERT_TRUE(creep);
    EXPECT_EQ(creep->getName(), "creep");
    EXPECT_EQ(creep->getRouteSubType(), kRouteSubTypeLeft);
    EXPECT_EQ(creep->getRouteIndex(), 0);
    EXPECT_EQ(creep->getPosition(), eng::Vec2(0, 10));
    EXPECT_EQ(creep->current_state_id(), MachineUnit::kStateMove);
    EXPECT_EQ(layer->notes().back(), "onCreateUnit creep");
    frames(5);  // 100 points a second along x
    EXPECT_NEAR(creep->getPositionX(), 50, 1e-3);
    frames(6);
    EXPECT_TRUE(creep->getMoveFinished());

    IntrusivePtr<Unit> random = b.createCreep("creep", kRouteSubTypeRandom, 1);
    ASSERT_TRUE(random);
    EXPECT_EQ(random->getRouteSubType(), kRouteSubTypeMain);
}

TEST_F(BoardTest, AnExplicitMissingLaneKeepsItsLiteralEffect) {
    writeWaves("", kRoutes);
    GameBoard& b = load(1);
    IntrusivePtr<Unit> creep = b.createCreep("creep", kRouteSubTypeRight, 1);
    ASSERT_TRUE(creep);
    EXPECT_TRUE(creep->getMover().getRoute().empty());
    EXPECT_TRUE(creep->getMoveFinished());  // it "arrives" at once
}

TEST_F(BoardTest, ACreepWithoutARouteOfItsLayerIsNotAdded) {
    writeWaves(R"(<waves><wave defaulthealthrate="1"><c name="flyer"/><c name="creep"/></wave></waves>)",
               R"(<r name="0"><main><p x="0" y="0"/><p x="100" y="0"/></main></r>)");
    GameBoard& b = load(1);
    EXPECT_FALSE(b.createCreep("flyer", kRouteSubTypeMain, 0));
    EXPECT_EQ(logged("creep flyer: level 1 has no route of layer 2"), 1);
    // In a wave the entry is used up and the next creep comes out on the next frame.
    frames(4);
    ASSERT_EQ(creeps(), 1u);
    EXPECT_EQ(b.getParty(GameBoard::kPartyCreeps)[0]->getName(), "creep");
}

TEST_F(BoardTest, ACreepSentAlongPointsStartsWhereItIsPut) {
    writeWaves("", kRoutes);
    GameBoard& b = load(1);
    IntrusivePtr<Unit> creep = b.createCreep("creep", {{0, 0}, {100, 0}}, {50, -40});
    ASSERT_TRUE(creep);
    EXPECT_EQ(creep->getPosition(), eng::Vec2(50, -40));
    frames(1);
    // It first walks back to the first point, up and to the left.
    EXPECT_LT(creep->getPositionX(), 50);
    EXPECT_GT(creep->getPositionY(), -40);
}

TEST_F(BoardTest, UnitsDrawInFrontWhenLowerAndTurnAsTheyWalk) {
    writeWaves("", R"(<r name="0"><main><p x="0" y="500"/><p x="0" y="0"/><p x="300" y="0"/></main></r>)");
    GameBoard& b = load(1);
    IntrusivePtr<Unit> creep = b.createCreep("creep", kRouteSubTypeMain, 0);
    ASSERT_TRUE(creep);
    EXPECT_EQ(creep->getLocalZOrder(), -500);
    frames(10);                                           // 50 points a second downward
    EXPECT_EQ(creep->getMover().getCurrentAngle(), 90u);  // heading down the screen
    EXPECT_NEAR(creep->getPositionY(), 450, 1e-2);
    EXPECT_EQ(creep->getLocalZOrder(), -450);
    frames(100);
    EXPECT_EQ(creep->getMover().getCurrentAngle(), 0u);  // along the bottom, to the right
    EXPECT_GT(creep->getPositionX(), 0);
}

}  // namespace
