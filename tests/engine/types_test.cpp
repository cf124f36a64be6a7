/*
 * Checks the engine's basic types: shared ownership by reference count, affine transforms and
 * rectangle intersection.
 */
#include "engine/ref.h"
#include "engine/types.h"

#include <gtest/gtest.h>

namespace {

TEST(Ref, ObjectNumbersAreUniqueAndTheLastReleaseDeletes) {
    // Static, because a local struct's methods cannot use the function's automatic variables.
    static int destroyed = 0;
    struct Probe : eng::Ref {
        ~Probe() override { ++destroyed; }
    };
    auto a = eng::make<Probe>();
    auto b = eng::make<Probe>();
    EXPECT_NE(a->objectId(), b->objectId());
    // `c` shares the object of `a`: dropping `a` leaves one reference, dropping `c` deletes it.
    eng::RefPtr<Probe> c = a;
    EXPECT_EQ(a->referenceCount(), 2);
    a.reset();
    EXPECT_EQ(destroyed, 0);
    c.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(AffineTransform, InverseUndoesTheTransform) {
    eng::AffineTransform t{0.5f, 0.8f, -1.2f, 2.0f, 10, -4};
    eng::Vec2 p(3, 7);
    eng::Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Rect, DisjointRectanglesIntersectToEmpty) {
    EXPECT_TRUE(eng::Rect(0, 0, 10, 10).intersection(eng::Rect(20, 20, 5, 5)).empty());
    EXPECT_EQ(eng::Rect(0, 0, 10, 10).intersection(eng::Rect(5, 5, 10, 10)), eng::Rect(5, 5, 5, 5));
}

}  // namespace
