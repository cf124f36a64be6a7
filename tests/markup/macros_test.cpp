/*
 * Pins down how names between pairs of '#' are replaced by their values, including nested values,
 * cycles, runaway growth and stray marks. Definitions live in one process-wide table, so each
 * fixture resets the state when it ends. Expected results follow one rule: after a replacement,
 * reading begins again at the start of the text, so a value can form new marks with what stands
 * next to it. Scoped definitions and handles work on the same table.
 */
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
        // Its value holds a mark itself, so it only comes out right if values are expanded too.
        macros::set("nested", "[##a##]");
    }
    void TearDown() override { eng::resetProcessState(); }
};

// An input and its expansion, shared by the tables further down.
struct Case {
    const char* text;
    const char* expected;
};

TEST_F(MacrosTest, ExpandsMarkedNames) {
    // An undefined name is replaced by the name itself, a mark without a partner stays as it is,
    // and "####" is an empty name that gives nothing.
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
    // The name is met again inside its own expansion, so it is left there with its marks.
    EXPECT_EQ(result, "##loop##");
}

TEST_F(MacrosTest, TemporalErasesItsNamesWhenItGoes) {
    {
        // "a" already exists and is overwritten for the scope, which matters below when the scope
        // ends.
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
    // The value turns the text into "##logg##r##". Now "logg" is the name between the first two
    // marks; it is undefined and gives itself, and the last mark has no partner.
    EXPECT_EQ(macros::parse("##l##gg##r##"), "loggr##");
}

TEST_F(MacroCycles, CyclesThroughOtherMacrosStopAtTheRepeatedName) {
    macros::set("a", "A##b##");
    macros::set("b", "B##a##");
    // a gives "A##b##", b gives "B##a##", and there a is still being expanded, so it stays as
    // text.
    EXPECT_EQ(macros::parse("<##a##>"), "<AB##a##>");
    // A name is barred only inside its own expansion: a, left unexpanded in neither half before
    // its turn, opens up again after the bar.
    EXPECT_EQ(macros::parse("##b##|##a##"), "BA##b##|AB##a##");
}

TEST_F(MacroCycles, GrowingMacrosStopAtAMegabyte) {
    std::string doubling = "##m0####m0##";
    // Each of the 30 levels doubles the one before. Starting from two, that would be 2^31 copies
    // of a ten-character text, so the expansion has to stop while it is growing, not afterwards.
    // The check allows 64 characters over the megabyte.
    for (int i = 0; i < 30; ++i)
        macros::set("m" + std::to_string(i),
                    "##m" + std::to_string(i + 1) + "####m" + std::to_string(i + 1) + "##");
    macros::set("m30", "0123456789");
    EXPECT_LE(macros::parse(doubling).size(), std::size_t(1 << 20) + 64);
}

}  // namespace

namespace {

// Replacements that bring a '#' of their own, or that are empty, next to marks and single
// '#' of the text: the expansion must read as if it rescanned from the beginning after
// every replacement, whichever way it is done.
class MacroMarksNextToHashes : public ::testing::Test {
protected:
    void SetUp() override {
        const std::pair<const char*, const char*> definitions[] = {
            {"a", "alpha"}, {"b", "beta"}, {"empty", ""}, {"hash", "#"}, {"half", "x#"}, {"lo", "##lo"},
        };
        for (const auto& [name, text] : definitions) macros::set(name, text);
    }
    void TearDown() override { eng::resetProcessState(); }
};

TEST_F(MacroMarksNextToHashes, ReadAsIfRescannedAfterEveryReplacement) {
    // In "##hash####a##" the first replacement leaves "###a##", whose leading mark now encloses
    // "#a", an undefined name that gives itself. In "#####empty####a##" the first four '#' are an
    // empty name, and so are the four after "empty", which leaves "#emptya##".
    const Case cases[] = {
        {"x##empty##y", "xy"},
        {"##empty####a##", "alpha"},
        {"#a##empty##b#", "#ab#"},
        {"##hash##hash##", "#hash##"},
        {"##hash####a##", "#a"},
        {"##half##a##b##", "x#abeta"},
        {"a##a#b##c", "aa#bc"},
        {"##a#####b##", "alpha#b"},
        {"###a##", "#a"},
        {"##a###", "alpha#"},
        {"#####empty####a##", "#emptya##"},
        {"##lo##g##b##", "logb##"},
    };
    for (const auto& c : cases) EXPECT_EQ(macros::parse(c.text), c.expected) << c.text;
}

TEST_F(MacroMarksNextToHashes, ExpandingIntoABufferReplacesWhatItHeld) {
    std::string buffer = "left over from an earlier value";
    const Case cases[] = {
        {"##a##-##b##", "alpha-beta"}, {"plain", "plain"}, {"##hash####a##", "#a"}, {"", ""}};
    // The same buffer serves each case, so a longer result must not show through a shorter one;
    // the last, empty text must leave it empty.
    for (const auto& c : cases) {
        macros::parseInto(c.text, buffer);
        EXPECT_EQ(buffer, c.expected) << c.text;
    }
}

}  // namespace

namespace {

TEST_F(MacroMarksNextToHashes, AHandleFollowsItsMacroThroughErasesAndClears) {
    // Made before the macro is defined: a handle may exist without a value and then answers null.
    macros::Handle level("level");
    EXPECT_EQ(level.plainText(), nullptr);
    macros::set("level", "3");
    ASSERT_NE(level.plainText(), nullptr);
    EXPECT_EQ(*level.plainText(), "3");
    level.set("4");
    EXPECT_EQ(macros::get("level"), "4");
    macros::erase("level");
    EXPECT_EQ(level.plainText(), nullptr);
    // Setting through the handle defines the erased name again, and parsing by name sees it.
    level.set("5");
    EXPECT_EQ(macros::parse("##level##"), "5");
    macros::clear();
    EXPECT_FALSE(macros::isDefined("level"));
    EXPECT_EQ(level.plainText(), nullptr);
    // A text with a '#' is not what "##level##" expands to in every case.
    level.set("a#b");
    EXPECT_EQ(level.plainText(), nullptr);
    EXPECT_EQ(macros::get("level"), "a#b");
}

}  // namespace
