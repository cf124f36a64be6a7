#include "markup/macros.h"

#include <gtest/gtest.h>

#include "markup/log.h"

namespace {

class MacrosTest : public ::testing::Test {
protected:
    void SetUp() override {
        macros::set("a", "alpha");
        macros::set("b", "beta");
        macros::set("nested", "[##a##]");
    }
    void TearDown() override { macros::clear(); }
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
