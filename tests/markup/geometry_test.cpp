/*
 * The geometry helpers and the random generator are checked with fixed inputs whose results can be
 * worked out by hand. Angles are in degrees, and floating point results are compared with a
 * tolerance wherever trigonometry is involved. Random points are checked by a property that holds
 * for each draw, while the generator itself is checked against fixed values.
 */
#include "markup/geometry.h"

#include <gtest/gtest.h>

#include "markup/random.h"

namespace {

struct AngleCase {
    eng::Vec2 v;
    float degrees;
};

TEST(Geometry, DirectionIsClockwiseFromPlusX) {
    const AngleCase cases[] = {
        {{1, 0}, 0},
        {{0, -1}, 90},
        {{0, 1}, -90},
        {{1, -1}, 45},
        {{-1, 1}, -135},
        // What the formula gives for straight left: -atan2(-0, -1) = -180.
        {{-1, 0}, -180},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(getDirectionByVector(c.v), c.degrees, 1e-4) << c.v.x << "," << c.v.y;
    // The turn from the first vector to the second: directions -90 and 0 differ by 90.
    EXPECT_NEAR(getAngle({0, 1}, {1, 0}), 90, 1e-4);
}

TEST(Geometry, DistancesToLinesAndSegments) {
    EXPECT_FLOAT_EQ(getDistance({5, 3}, {0, 0}, {10, 0}), 3);
    // These three points describe an endless line, so x = 20, beyond the second point, still gives
    // the plain height of 4.
    EXPECT_FLOAT_EQ(getDistance({20, -4}, {0, 0}, {10, 0}), 4);
    EXPECT_EQ(nearestPointOnLineSegment({0, 0}, {10, 0}, {4, 7}), eng::Vec2(4, 0));
    EXPECT_EQ(nearestPointOnLineSegment({0, 0}, {10, 0}, {11, 7}), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment({0, 0}, {10, 0}, {4, 7}), 7);
    // The foot of the perpendicular at x = -1 falls before the start, and the function then
    // returns the huge value 1e37 instead of the distance to the nearer end. Callers looking for a
    // minimum can compare it as it is.
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment({0, 0}, {10, 0}, {-1, 0}), 1e37f);
    // A segment of length 0 is its one point, not NaN.
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment({2, 2}, {2, 2}, {2, 5}), 3);
    EXPECT_FLOAT_EQ(getDistance({2, 5}, {2, 2}, {2, 2}), 3);
}

TEST(Geometry, PointsOnACircle) {
    // Nine entries on purpose: the function must bring the vector to the requested four. The
    // points start at 90 degrees and go counterclockwise in steps of 90.
    std::vector<eng::Vec2> points(9);
    computePointsByRadius(points, 10, 4, 90);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[0].x, 0, 1e-4);
    EXPECT_NEAR(points[0].y, 10, 1e-4);
    EXPECT_NEAR(points[1].x, -10, 1e-4);
    EXPECT_NEAR(points[3].x, 10, 1e-4);
    // A fixed seed makes the draws repeatable. The points lie on the circle itself, not inside it.
    seedRandom(3);
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR(getRandPointInPlace({100, 100}, 25).distance({100, 100}), 25, 1e-3);
}

TEST(RandomGenerator, IsTheFortyEightBitSequence) {
    // The first draws after seeding with 0 match the classic 48-bit generator.
    seedRandom(0);
    EXPECT_EQ(nextRandom(), 366850414u);
    EXPECT_EQ(nextRandom(), 1610402240u);
    // Seeding again restarts the sequence, so no state from earlier draws may remain.
    seedRandom(0);
    EXPECT_EQ(nextRandom(), 366850414u);
    for (int i = 0; i < 1000; ++i) {
        float r = randomUnit();
        EXPECT_GE(r, 0.f);
        // The upper bound is strict, which lets callers turn a draw into an index by multiplying
        // by a count.
        EXPECT_LT(r, 1.f);
    }
}

}  // namespace
