/*
 * Checks the reader that turns plist text into a tree of values. Reading a value as another kind
 * converts where that makes sense and otherwise gives the caller's default, so lookups can be
 * chained without testing each step. The later tests feed it broken, very deep and mangled
 * documents and numbers beyond the integer range, where it has to return nothing, cut off or
 * clamp.
 */
#include "engine/plist.h"

#include <limits>

#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

// One document with every kind of value, a number held as text, nested containers and, at the end,
// a key with no value after it.
const char* kDoc = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>name</key><string>tower</string>
  <key>count</key><integer>12</integer>
  <key>speed</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>numberText</key><string>7.25</string>
  <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><real>3</real></dict></array>
  <key>nested</key><dict><key>inner</key><dict><key>deep</key><string>yes</string></dict></dict>
  <key>dangling</key>
</dict></plist>)";

TEST(Plist, ReadsEveryKindOfValue) {
    auto root = parsePlist(kDoc);
    ASSERT_TRUE(root);
    const PlistValue& r = *root;
    EXPECT_TRUE(r.isDict());
    EXPECT_EQ(r["name"].asString(), "tower");
    EXPECT_EQ(r["count"].asInt(), 12);
    EXPECT_DOUBLE_EQ(r["speed"].asReal(), 2.5);
    EXPECT_TRUE(r["on"].asBool());
    // The default is true here, so a false result must come from the document.
    EXPECT_FALSE(r["off"].asBool(true));
    ASSERT_EQ(r["list"].size(), 3u);
    EXPECT_EQ(r["list"][1].asString(), "two");
    EXPECT_FLOAT_EQ(r["list"][2]["k"].asFloat(), 3);
    // The string "yes" counts as true when read as a boolean.
    EXPECT_TRUE(r["nested"]["inner"]["deep"].asBool());
    // A key without a value is not a member.
    EXPECT_FALSE(r.contains("dangling"));
}

TEST(Plist, ValuesReadAcrossKindsAndMissingOnesGiveTheDefault) {
    auto root = parsePlist(kDoc);
    ASSERT_TRUE(root);
    const PlistValue& r = *root;
    struct Case {
        const char* key;
        int64_t asInt;
        double asReal;
        std::string asString;
    };
    // The numeric default is -1, which none of the stored values equals, so a default is easy to
    // tell from a converted value. The real 2.5 is cut to 2 as an integer, and an array has no
    // scalar reading at all.
    const Case cases[] = {
        {"count", 12, 12.0, "12"},       {"speed", 2, 2.5, "2.5"},          {"on", 1, 1.0, "true"},
        {"numberText", 7, 7.25, "7.25"}, {"missing", -1, -1.0, "fallback"}, {"list", -1, -1.0, "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(r[c.key].asInt(-1), c.asInt);
        EXPECT_DOUBLE_EQ(r[c.key].asReal(-1), c.asReal);
        EXPECT_EQ(r[c.key].asString("fallback"), c.asString);
    }
    // Chains through missing members are safe.
    EXPECT_TRUE(r["missing"]["deeper"][3].isNone());
    // Indexing into a string gives an empty value, not a character and not an error.
    EXPECT_EQ(r["name"][0].asString("x"), "x");
    EXPECT_TRUE(r["name"].asDict().empty());
}

TEST(Plist, ADictionaryWalksItsKeysInSortedOrder) {
    auto root =
        parsePlist("<plist><dict><key>b</key><true/><key>a</key><false/><key>c</key><true/></dict></plist>");
    ASSERT_TRUE(root);
    std::string keys;
    for (const auto& [k, v] : root->asDict()) keys += k;
    EXPECT_EQ(keys, "abc");
}

TEST(Plist, BrokenOrEmptyDocumentsGiveNothing) {
    // No text at all, an unclosed element, an empty root, an unknown element and text without
    // markup all give an empty result.
    for (const char* doc :
         {"", "<plist><dict><key>a</key>", "<plist></plist>", "<plist><unknown/></plist>", "plain text"}) {
        SCOPED_TRACE(doc);
        EXPECT_FALSE(parsePlist(doc));
    }
    // The outer element may be missing.
    EXPECT_TRUE(parsePlist("<dict><key>a</key><integer>1</integer></dict>"));
}

TEST(Plist, NestingDeeperThanTheLimitIsCutOff) {
    std::string doc;
    // Goes 50 levels past the limit, with matching closing tags, so depth is the one unusual thing
    // about the document.
    for (int i = 0; i < kMaxPlistDepth + 50; ++i) doc += "<array>";
    for (int i = 0; i < kMaxPlistDepth + 50; ++i) doc += "</array>";
    auto root = parsePlist(doc);
    // Too much depth does not reject the document; the outer levels are still returned.
    ASSERT_TRUE(root);
    const PlistValue* v = &*root;
    int depth = 0;
    // Follows the single child downwards and counts the levels. v points into root, which must
    // stay alive and unchanged during the walk.
    while (v->isArray() && v->size() == 1) {
        v = &(*v)[0];
        ++depth;
    }
    EXPECT_LE(depth, kMaxPlistDepth);
}

TEST(Plist, MangledDocumentsNeverBreakTheReader) {
    size_t parsed = 0;
    test::forEachMangling(test::readFixture("tiny_sheet.plist"), [&](const std::string& doc) {
        // Looking up "frames" also exercises the tree that came out of a damaged document. The
        // extra 1 counts documents that parse but have no frames.
        if (auto v = parsePlist(doc)) parsed += (*v)["frames"].size() + 1;
    });
    // Guards against an empty test: at least one variant has to get through the parser.
    EXPECT_GT(parsed, 0u);
}

// Reals beyond the integer range (or nan), read as integers, clamp instead of overflowing.
TEST(Plist, RealsOutsideTheIntegerRangeClampWhenReadAsIntegers) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* element;
        int64_t expected;
    } cases[] = {
        {"<real>1e308</real>", kMax},
        {"<real>-1e308</real>", kMin},
        {"<real>nan</real>", 0},
        {"<real>-12.75</real>", -12},
        {"<integer>99999999999999999999</integer>", kMax},
        {"<string>-99999999999999999999</string>", kMin},
    };
    for (const Case& c : cases) {
        auto doc = parsePlist(std::string("<plist><array>") + c.element + "</array></plist>");
        ASSERT_TRUE(doc) << c.element;
        EXPECT_EQ((*doc)[size_t(0)].asInt(), c.expected) << c.element;
    }
}

}  // namespace
}  // namespace eng
