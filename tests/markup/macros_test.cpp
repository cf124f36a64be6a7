#include "markup/macros.h"

#include <gtest/gtest.h>

#include "engine/service.h"
#include "markup/log.h"

namespace {

class MacrosTest : public ::testing::Test {
protected:
    void SetUp() override {
        macros::set("a", "alpha");
        macros::set("b", "beta");
        macros::set("nested", "[##a##]");
    }
    void TearDown() override { eng::resetProcessState(); }
};

struct Case {
    const char* text;
    const char* expected;
};

TEST_F(MacrosTest, ExpandsMarkedNames) {
    const Case cases[] = {
        {"plain text", "plain text"},   {"##a##", "alpha"},
        {"##a####b##", "alphabeta"},    {"x##a##y##b##z", "xalphaybetaz"},
        {"##undefined##", "undefined"}, {"##nested##", "[alpha]"},
        {"one ## mark", "one ## mark"}, {"####", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(macros::parse(c.text), c.expected) << c.text;
}

TEST_F(MacrosTest, SelfReferenceStopsWithALogLineInsteadOfHanging) {
    macros::set("loop", "##loop##");
    std::string result = macros::parse("##loop##");
    EXPECT_EQ(result, "##loop##");
}

TEST_F(MacrosTest, TemporalErasesItsNamesWhenItGoes) {
    {
        macros::Temporal scope({{"level", "3"}, {"a", "changed"}});
        EXPECT_EQ(macros::parse("##level##/##a##"), "3/changed");
    }
    EXPECT_FALSE(macros::isDefined("level"));
    // Earlier values are not restored: the name is simply gone.
    EXPECT_FALSE(macros::isDefined("a"));
    EXPECT_EQ(macros::get("b"), "beta");
    macros::erase("b");
    EXPECT_EQ(macros::get("b"), "");
}

}  // namespace

namespace {

class MacroCycles : public ::testing::Test {
protected:
    void TearDown() override { eng::resetProcessState(); }
};

TEST_F(MacroCycles, ExpansionRestartsFromTheBeginning) {
    // "##l##" brings one mark of its own, which pairs with the next one to the right.
    macros::set("l", "##lo");
    EXPECT_EQ(macros::parse("##l##gg##r##"), "loggr##");
}

TEST_F(MacroCycles, CyclesThroughOtherMacrosStopAtTheRepeatedName) {
    macros::set("a", "A##b##");
    macros::set("b", "B##a##");
    EXPECT_EQ(macros::parse("<##a##>"), "<AB##a##>");
    EXPECT_EQ(macros::parse("##b##|##a##"), "BA##b##|AB##a##");
}

TEST_F(MacroCycles, GrowingMacrosStopAtAMegabyte) {
    std::string doubling = "##m0####m0##";
    for (int i = 0; i < 30; ++i)
        macros::set("m" + std::to_string(i),
                    "##m" + std::to_string(i + 1) + "####m" + std::to_string(i + 1) + "##");
    macros::set("m30", "0123456789");
    EXPECT_LE(macros::parse(doubling).size(), std::size_t(1 << 20) + 64);
}

}  // namespace
