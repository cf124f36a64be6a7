/*
 * Checks how a mover walks a list of points in timed steps, and which facing angle, speed and
 * callbacks come out of it. The fixture wires a finish counter and a list of reported positions
 * into one mover before a test runs. A test then sets velocity and route, calls update with a
 * frame time and reads the outcome from the counter, the list and the getters. Setting a route
 * already places the mover on the first point and can turn or finish it, so callbacks and a
 * starting angle have to be set beforehand.
 */
#include "units/mover.h"

#include <gtest/gtest.h>

#include <cmath>

#include "markup/random.h"

namespace {

// A mover with the four quarter angles, recording what it reports.
struct MoverFixture : ::testing::Test {
    Mover mover;
    int finished = 0;
    std::vector<eng::Vec2> positions;

    void SetUp() override {
        mover.setAllowAngles({0, 90, 180, 270});
        // With a threshold of 45 the window of an angle reaches 45 degrees to either side, so the
        // four windows meet without overlapping: a direction of 60 degrees falls to 90.
        mover.setAngleThresold(45);
        mover.setOnFinish([this] { ++finished; });
        mover.setOnChangePosition([this](const eng::Vec2& p, const eng::Vec2&) { positions.push_back(p); });
    }
};

TEST_F(MoverFixture, EmptyRouteFinishesAtOnce) {
    // With nothing to travel, the finish callback runs inside setRoute itself; no update is
    // needed.
    mover.setRoute({});
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(positions.empty());
}

TEST_F(MoverFixture, OnePointRouteHeadsRightThenFinishesOnFirstUpdate) {
    // Starting from 90 makes the turn visible, since a 0 read later can then come only from
    // setRoute.
    mover.setCurrentAngle(90);
    mover.setVelocity(100);
    mover.setRoute({{10, 10}});
    EXPECT_EQ(mover.getCurrentAngle(), 0u);
    EXPECT_EQ(mover.getPosition(), eng::Vec2(10, 10));
    mover.update(0.1f);
    EXPECT_EQ(finished, 1);
    // The index now equals the size of the route, so it stands past the only point.
    EXPECT_EQ(mover.getRouteCurrentSegment(), 1u);
}

TEST_F(MoverFixture, VerticalTravelRunsAtHalfTheHorizontalSpeed) {
    struct Case {
        eng::Vec2 target;
        float covered;
    } cases[] = {{{1000, 0}, 100}, {{0, -1000}, 50}, {{0, 1000}, 50}, {{-1000, 0}, 100}};
    for (const Case& c : cases) {
        // A fresh mover for each case keeps position and segment index from carrying over.
        Mover m;
        m.setVelocity(100);
        m.setRoute({{0, 0}, c.target});
        // Ten frames of 0.1 s at velocity 100 cover 100 points along x. The speed is scaled by
        // (|x| + 1) / 2 of the unit direction, which is 1 for horizontal travel and 0.5 for
        // vertical, hence 50 points up or down.
        for (int i = 0; i < 10; ++i) m.update(0.1f);
        EXPECT_NEAR(m.getPosition().length(), c.covered, 1e-3) << c.target.x << "x" << c.target.y;
    }
}

TEST_F(MoverFixture, SlowingFactorScalesTheSpeedAndZeroSpeedStandsStill) {
    mover.setVelocity(100);
    mover.setVelocityRate(0.5f);
    mover.setRoute({{0, 0}, {1000, 0}});
    mover.update(1.0f);
    EXPECT_NEAR(mover.getPosition().x, 50, 1e-3);
    mover.setVelocityRate(0);
    // Counted after the first update, so the comparison covers just the frame at rate 0: a mover
    // that stands still must not report a position either.
    size_t reports = positions.size();
    mover.update(1.0f);
    EXPECT_EQ(positions.size(), reports);
}

TEST_F(MoverFixture, LongFrameSkipsReachablePointsWithoutVisitingThem) {
    mover.setVelocity(100);
    // From (0, 0): (10, 0) and (20, 0) are within the 100 points of this frame, (200, 0) is not.
    mover.setRoute({{0, 0}, {10, 0}, {20, 0}, {20, 100}, {200, 100}});
    mover.update(1.0f);
    // (0, 0), (10, 0) and (20, 0) are skipped; (20, 100) is 102 away, so the unit heads for
    // it from where it stands.
    EXPECT_EQ(mover.getRouteCurrentSegment(), 3u);
    eng::Vec2 dir = eng::Vec2(20, 100).normalized();
    // The unit direction is about (0.196, 0.981), so the factor is 0.598 and the frame covers 59.8
    // points, ending near (11.7, 58.6).
    eng::Vec2 expected = dir * (100 * (std::fabs(dir.x) + 1) * 0.5f);
    EXPECT_NEAR(mover.getPosition().x, expected.x, 1e-3);
    EXPECT_NEAR(mover.getPosition().y, expected.y, 1e-3);
    EXPECT_EQ(finished, 0);
}

TEST_F(MoverFixture, ReachingTheLastPointFinishesOnceAndStopsMoving) {
    mover.setVelocity(100);
    mover.setRoute({{0, 0}, {50, 0}});
    // The frame allows 100 points and the last point is 50 away, so this one update ends the
    // route. The second update must neither report again nor move the unit.
    mover.update(1.0f);
    EXPECT_EQ(finished, 1);
    eng::Vec2 end = mover.getPosition();
    mover.update(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mover.getPosition(), end);
}

TEST_F(MoverFixture, FacingSnapsToTheFirstWindowHoldingTheDirection) {
    struct Case {
        eng::Vec2 direction;
        unsigned expected;
    } cases[] = {
        {{1, 0}, 0},   {{1, 0.577f}, 0},  // -30 degrees is 330, inside the wrapped window of 0
        {{0, -1}, 90}, {{-1, 0}, 180},
        {{0, 1}, 270}, {{1, -1}, 7},  // exactly 45 degrees lies in no window: the angle stays
        {{0, 0}, 7},                  // a zero vector changes nothing
    };
    for (const Case& c : cases) {
        // 7 is not an allowed angle, so reading it back proves that setDirection left the angle
        // alone.
        mover.setCurrentAngle(7);
        // With y pointing down the sign of y is turned round for the angle: (0, -1) gives 90 and
        // (0, 1) gives 270.
        mover.setDirection(c.direction);
        EXPECT_EQ(mover.getCurrentAngle(), c.expected) << c.direction.x << "x" << c.direction.y;
    }
}

TEST_F(MoverFixture, MovingToWhereItStandsKeepsTheAngleWithoutNaN) {
    mover.setRoute({{5, 5}, {5, 100}});
    unsigned angle = mover.getCurrentAngle();
    // The way to the same point is the zero vector. Dividing it by its length of 0 would give NaN,
    // so normalizing has to yield (0, 0) instead.
    mover.setLocation({5, 5});
    EXPECT_EQ(mover.getCurrentAngle(), angle);
    EXPECT_FALSE(std::isnan(mover.getPosition().x));
    EXPECT_EQ(eng::Vec2().normalized(), eng::Vec2(0, 0));
}

TEST_F(MoverFixture, AMoveToWhereItStandsFinishesAtOnceWithoutNaN) {
    mover.setVelocity(100);
    mover.setRoute({{5, 5}});
    mover.setRoute({{5, 5}});  // now standing on the only point
    mover.update(0.1f);
    // Two routes were set but one finish is counted: a one-point route finishes in the update, not
    // in setRoute.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mover.getPosition(), eng::Vec2(5, 5));
    for (const eng::Vec2& p : positions) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
}

TEST_F(MoverFixture, LoadAppendsAnglesAndTruncatesTheThreshold) {
    pugi::xml_document doc;
    doc.load_string(
        R"(<mover><params><allowangles value="45,135"/><thresold value="30.9"/></params></mover>)");
    mover.load(doc.first_child());
    // Loaded angles go behind those already set, while the threshold replaces the old 45 and loses
    // its fraction.
    EXPECT_EQ(mover.getAllowAngles(), (std::vector<unsigned>{0, 90, 180, 270, 45, 135}));
    EXPECT_EQ(mover.getAngleThresold(), 30u);
    Mover blank;
    blank.load(pugi::xml_node());
    EXPECT_TRUE(blank.getAllowAngles().empty());
    EXPECT_EQ(blank.getAngleThresold(), 0u);
}

TEST_F(MoverFixture, RandomAngleDrawsFromTheAllowedOnes) {
    seedRandom(3);
    for (int i = 0; i < 20; ++i) {
        float a = mover.getRandomAngle();
        EXPECT_TRUE(a == 0 || a == 90 || a == 180 || a == 270) << a;
    }
    // With no angles to draw from, the result is 0.
    EXPECT_EQ(Mover().getRandomAngle(), 0);
}

TEST_F(MoverFixture, SegmentPercentAndCatchUpFactor) {
    mover.setVelocity(100);
    mover.setRoute({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(mover.getRouteCurrentSegmentPercent(), 0);  // segment 0
    mover.update(0.5f);                                   // at (50, 0) toward point 1
    // Halfway along the segment reads 0.25, which is 0.5 squared, so the value is not the plain
    // share of the length.
    EXPECT_NEAR(mover.getRouteCurrentSegmentPercent(), 0.25f, 1e-5);

    mover.setRouteCurrentSegment(2, false);  // the twin is ahead
    mover.setRouteCurrentSegmentPercent(0.9f);
    // Being behind the twin multiplies the velocity by 1.1: 100 becomes 110.
    EXPECT_NEAR(mover.getVelocity(), 110, 1e-3);
    mover.setRouteCurrentSegment(0, false);  // the twin is behind
    mover.setRouteCurrentSegmentPercent(0);
    mover.setRouteCurrentSegmentPercent(0);
    // Each call made while ahead divides the current velocity by 1.1, so the effect adds up: 110,
    // then 100, then about 90.9.
    EXPECT_NEAR(mover.getVelocity(), 110 / 1.1f / 1.1f, 1e-3);
    mover.setRouteCurrentSegment(1, true);
    mover.setRouteCurrentSegmentPercent(0);
    // Once the segment is set with true, the same percent call leaves the velocity as it was.
    EXPECT_NEAR(mover.getVelocity(), 110 / 1.1f / 1.1f, 1e-3);
}

TEST_F(MoverFixture, SegmentPercentOfARepeatedPointIsZero) {
    // Both points are equal, so the segment has length 0 and a share of it would divide by zero.
    mover.setRoute({{0, 0}, {0, 0}});
    mover.setRouteCurrentSegment(1, true);
    EXPECT_EQ(mover.getRouteCurrentSegmentPercent(), 0);
}

}  // namespace
