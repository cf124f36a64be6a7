#include "markup/factory.h"

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/service.h"

namespace {

class FactoryTest : public ::testing::Test {
protected:
    void TearDown() override { eng::resetProcessState(); }
};

TEST_F(FactoryTest, BuildsBookedNamesAndNullOtherwise) {
    auto& factory = Factory::shared();
    EXPECT_TRUE(factory.build<eng::Node>("node"));
    EXPECT_TRUE(factory.build<eng::Layer>("layer"));
    EXPECT_FALSE(factory.build("dragon"));
    // The typed form is null also for an object of another class.
    EXPECT_FALSE(factory.build<eng::Layer>("node"));
    // Each build is a new object.
    EXPECT_NE(factory.build("node").get(), factory.build("node").get());
}

TEST_F(FactoryTest, BookingAgainReplacesTheBuilder) {
    auto& factory = Factory::shared();
    factory.book<eng::Layer>("node");
    EXPECT_TRUE(factory.build<eng::Layer>("node"));
    factory.unbook("node");
    EXPECT_FALSE(factory.isBooked("node"));
}

}  // namespace
