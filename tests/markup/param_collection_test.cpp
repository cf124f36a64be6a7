/*
 * Covers a map of text parameters written as "key:value,key:value", together with the split
 * function for separated text. The collection is parsed, changed and written back, and its text
 * form must parse to an equal collection even when values contain commas. Macros are expanded as
 * values go in, not when they are read.
 */
#include "markup/param_collection.h"

#include <gtest/gtest.h>

#include "engine/service.h"
#include "markup/macros.h"
#include "markup/split.h"

namespace {

class ParamCollectionTest : public ::testing::Test {
protected:
    void TearDown() override { eng::resetProcessState(); }
};

TEST_F(ParamCollectionTest, ParsesKeysAndValues) {
    // Only the first colon divides an entry, so b keeps "x:y". An entry without a colon exists
    // with an empty value, and then the default is not used.
    ParamCollection pc("a:1,b:x:y,c");
    EXPECT_EQ(pc.get("a"), "1");
    EXPECT_EQ(pc.get("b"), "x:y");
    EXPECT_TRUE(pc.isExist("c"));
    EXPECT_EQ(pc.get("c", "default"), "");
    EXPECT_EQ(pc.get("d", "default"), "default");
    EXPECT_EQ(pc.size(), 3u);
}

TEST_F(ParamCollectionTest, LaterEntriesWinAndEmptyKeysAreSkipped) {
    EXPECT_EQ(ParamCollection("a:1,a:2").get("a"), "2");
    ParamCollection pc(",,x:");
    EXPECT_EQ(pc.size(), 1u);
    EXPECT_TRUE(pc.isExist("x"));
    EXPECT_EQ(pc.get("x", "?"), "");
    EXPECT_TRUE(ParamCollection(":5").empty());
}

TEST_F(ParamCollectionTest, TextFormRoundTrips) {
    ParamCollection pc;
    pc.set("b", "2");
    pc.set("a", "1,2");
    pc.set("empty", "");
    // A comma inside a value is written as the byte 1, so that parsing does not cut there. The
    // literal is broken after \x01 because the 2 would otherwise be read as part of the escape.
    // Keys come out sorted, and an empty value is written without its colon.
    EXPECT_EQ(pc.string(),
              "a:1\x01"
              "2,b:2,empty");
    ParamCollection back(pc.string());
    EXPECT_EQ(back.get("a"), "1,2");
    EXPECT_EQ(back, pc);
    EXPECT_EQ(ParamCollection("").string(), "");
}

TEST_F(ParamCollectionTest, SetExpandsMacrosAndRespectsReplace) {
    macros::set("gold", "150");
    ParamCollection pc("price:##gold##");
    EXPECT_EQ(pc.get("price"), "150");
    // With false an existing value is left alone.
    pc.set("price", "1", false);
    EXPECT_EQ(pc.get("price"), "150");
    pc.set("price", "##gold##0", true);
    EXPECT_EQ(pc.get("price"), "1500");
}

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(Split, CutsAtEverySeparatorButDropsAnEmptyTail) {
    // Only one empty piece at the very end is dropped: "," gives a single empty piece, while
    // "a,,b" keeps its middle one.
    const SplitCase cases[] = {
        {"", {}},          {"a", {"a"}},         {"a,b", {"a", "b"}},
        {",a", {"", "a"}}, {"a,", {"a"}},        {"a,,b", {"a", "", "b"}},
        {",", {""}},       {"a,b,", {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split(c.text, ","), c.pieces) << '"' << c.text << '"';
}

TEST(Split, SetDropsDuplicatesAndSeparatorsMayBeLonger) {
    std::set<std::string> set;
    split(set, "b,a,b", ",");
    EXPECT_EQ(set, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(split("1::2::3", "::"), (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
