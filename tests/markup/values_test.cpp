/*
 * Tests the conversions between text and the value types used in markup: integers, floats,
 * booleans, points, rectangles, colours, blend functions and stretches. Most tests walk a table of
 * inputs and expected values, with broken or out-of-range text next to the normal forms, because
 * reading gives a default or a limit instead of an error. Composite forms build on simpler ones:
 * sizes, rectangles and stretches read the point form, whose screen-relative variants depend on
 * the director's design size.
 */
#include "markup/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/director.h"
#include "engine/service.h"
#include "markup/random.h"
#include "tests/engine/comma_locale.h"

namespace {

struct IntCase {
    const char* text;
    int expected;
};

// Reading stops at the first character that is not a digit, so "3.9" gives 3. A second sign, or a
// space after the sign, leaves no digits and gives 0.
TEST(IntText, ReadsLeadingDigitsAfterSpacesAndOneSign) {
    const IntCase cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"--3", 0},
        {"- 3", 0},
        {"\t7", 7},
        {"3.9", 3},
        {"99999999999", std::numeric_limits<int>::max()},
        {"-99999999999", std::numeric_limits<int>::min()},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(strToInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IntText, WideTypesSaturateInsteadOfWrapping) {
    EXPECT_EQ(strToUInt64("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(strToUInt64("99999999999999999999999"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(strToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(strToInt64("9223372036854775808"), std::numeric_limits<int64_t>::max());
    // A negative number becomes 0 instead of wrapping round to a huge value.
    EXPECT_EQ(strToUnsigned("-5"), 0u);
    // 4294967296 is 2^32, one more than a 32-bit unsigned holds.
    EXPECT_EQ(strToUnsigned("4294967296"), std::numeric_limits<unsigned>::max());
}

TEST(IntText, SixtyFourBitValuesPrintEveryDigit) {
    // A time stored as seconds after 2038 must read back as it was written.
    const uint64_t after2038 = 4102444800ULL;
    EXPECT_EQ(intToStr(after2038), "4102444800");
    EXPECT_EQ(strToUInt64(intToStr(after2038)), after2038);
    // The smallest value has no positive counterpart, so it cannot be printed by negating it
    // first.
    EXPECT_EQ(intToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(toStr(-12), "-12");
    // 2^40 needs more than 32 bits, while the time above would still fit an unsigned 32-bit
    // integer.
    EXPECT_EQ(toStr(uint64_t(1) << 40), "1099511627776");
}

struct FloatCase {
    const char* text;
    float expected;
};

// An exponent that is begun but not finished spoils the whole number, so "1e" gives 0 and not 1.
// In "1e2e" the exponent is complete and reading stops at the second e, giving 100. Values too
// large for a float stop at its limit, and the words for infinity and not-a-number read as 0.
TEST(FloatText, ReadsLikeStreamExtraction) {
    const FloatCase cases[] = {
        {"1.5", 1.5f},
        {"  -2.25", -2.25f},
        {"+3", 3.f},
        {".5", .5f},
        {"1e3", 1000.f},
        {"2E-1x", 0.2f},
        {"1e", 0.f},
        {"1.5e+", 0.f},
        {"1ex2", 0.f},
        {"1e2e", 100.f},
        {"7.5px", 7.5f},
        {"", 0.f},
        {"abc", 0.f},
        {"-", 0.f},
        {"inf", 0.f},
        {"nan", 0.f},
        {"1e-999", 0.f},
        {"1e999", std::numeric_limits<float>::max()},
        {"-1e999", -std::numeric_limits<float>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(strToFloat(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FloatText, DoesNotDependOnTheProcessLocale) {
    // A process locale with a decimal comma must not change how data reads or prints.
    REDOUBT_UNDER_COMMA_LOCALE(comma);
    EXPECT_EQ(strToFloat("1.5"), 1.5f);
    EXPECT_EQ(floatToStr(1.5f), "1.50");
    EXPECT_EQ(pointToStr(strToPoint("2.5x-1.25")), "2.50x-1.25");
}

TEST(FloatText, PrintsTwoOrSixDecimals) {
    EXPECT_EQ(floatToStr(1.5f), "1.50");
    // -0.125 is exact in binary and lies midway between -0.12 and -0.13; the tie goes to the even
    // digit.
    EXPECT_EQ(floatToStr(-0.125f), "-0.12");
    EXPECT_EQ(floatToStr2(1.5f), "1.500000");
}

TEST(FloatText, RangesDrawFromTheGameGenerator) {
    seedRandom(7);
    EXPECT_EQ(strToFloat("3..3"), 3.f);
    // The first bound can be drawn and the second cannot, in either direction: 2..4 may give 2 but
    // not 4, and 10..0 may give 10 but not 0.
    for (int i = 0; i < 200; ++i) {
        float up = strToFloat("2..4");
        EXPECT_GE(up, 2.f);
        EXPECT_LT(up, 4.f);
        float down = strToFloat("10..0");
        EXPECT_GT(down, 0.f);
        EXPECT_LE(down, 10.f);
    }
    seedRandom(99);
    float first = strToFloat("0..100");
    // The same seed must repeat the draw, which shows that ranges use the generator set by
    // seedRandom.
    seedRandom(99);
    EXPECT_EQ(strToFloat("0..100"), first);
}

TEST(BoolText, OnlyYesAndTrueAreTrue) {
    for (const char* t : {"yes", "Yes", "true", "True"}) EXPECT_TRUE(strToBool(t)) << t;
    // Case matters beyond the four accepted spellings, and a leading space is not skipped as it is
    // for numbers.
    for (const char* t : {"1", "", "YES", "no", "TRUE", " yes"}) EXPECT_FALSE(strToBool(t)) << t;
    EXPECT_EQ(boolToStr(true), "yes");
    EXPECT_EQ(boolToStr(false), "no");
}

struct PointCase {
    const char* text;
    eng::Vec2 expected;
};

// A free function because a stretch test outside the PointText fixture uses it too.
void useDesignSize(eng::Size size) {
    eng::Director::instance().setDesignResolution(size, eng::ResolutionPolicy::ShowAll);
}

// Screen-relative points are measured against the director's design area.
class PointText : public ::testing::Test {
protected:
    void SetUp() override { useDesignSize(eng::Size(1136, 640)); }
    void TearDown() override { eng::resetProcessState(); }
};

TEST_F(PointText, PlainAndScreenRelativeForms) {
    // The prefix picks the origin in the 1136 by 640 area and the offset is added: "right:-20x10"
    // is 1136 - 20 = 1116 and 10. An "add:" part comes on top: "halftop:0x-30add:5x5" is 568 + 0 +
    // 5 = 573 and 640 - 30 + 5 = 615. Text without an x gives the zero point.
    const PointCase cases[] = {
        {"100x50", {100, 50}},
        {"x5", {0, 5}},
        {"5", {0, 0}},
        {"", {0, 0}},
        {"right:-20x10", {1116, 10}},
        {"frame:0.5x0.5", {568, 320}},
        {"top:10x-40", {10, 600}},
        {"righttop:-1x-2", {1135, 638}},
        {"halfbottom:4x5", {572, 5}},
        {"halftop:0x-30add:5x5", {573, 615}},
        {"lefthalf:3x4", {3, 324}},
        {"righthalf:-3x4", {1133, 324}},
        {"10x10add:1x2", {11, 12}},
    };
    for (const auto& c : cases) EXPECT_EQ(strToPoint(c.text), c.expected) << c.text;
}

TEST_F(PointText, FrameOneByOneIsTheWholeDesignArea) {
    useDesignSize(eng::Size(1024, 614.4f));
    EXPECT_EQ(strToPoint("frame:1x1"), eng::Vec2(1024, 614.4f));
}

TEST_F(PointText, SizesAndRectanglesUseThePointForm) {
    EXPECT_EQ(strToSize("frame:1x0.5"), eng::Size(1136, 320));
    EXPECT_EQ(strToRect("12x34,100x50"), eng::Rect(12, 34, 100, 50));
    // A missing size part reads as zero and does not affect the position.
    EXPECT_EQ(strToRect("12x34"), eng::Rect(12, 34, 0, 0));
    EXPECT_EQ(strToRect(""), eng::Rect());
    EXPECT_EQ(pointToStr({12, 34.5f}), "12.00x34.50");
    EXPECT_EQ(rectToStr(eng::Rect(12, 34, 100, 50)), "12.00x34.00,100.00x50.00");
    // The round trip is exact because these numbers need no more than the two decimals printed.
    EXPECT_EQ(strToRect(rectToStr(eng::Rect(1.5f, -2, 3, 4))), eng::Rect(1.5f, -2, 3, 4));
}

TEST(ColourText, HexadecimalChannels) {
    EXPECT_EQ(strToColor3B("FF8000"), (eng::Color3B{255, 128, 0}));
    EXPECT_EQ(strToColor3B("ff8000"), (eng::Color3B{255, 128, 0}));
    EXPECT_EQ(strToColor3B(""), eng::Color3B::white());
    EXPECT_EQ(strToColor4B(""), (eng::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(strToColor4B("10203040"), (eng::Color4B{16, 32, 48, 64}));
    // Short text keeps the channels it lacks at full intensity instead of reading past it.
    EXPECT_EQ(strToColor4B("102030"), (eng::Color4B{16, 32, 48, 255}));
    // A single digit still counts as the first channel, and the two missing channels stay at 255.
    EXPECT_EQ(strToColor3B("1"), (eng::Color3B{1, 255, 255}));
    // Characters that are not hexadecimal give 0, unlike missing ones.
    EXPECT_EQ(strToColor3B("zz00zz"), (eng::Color3B{0, 0, 0}));
    EXPECT_EQ(color4BToStr({171, 205, 239, 1}), "ABCDEF01");
    EXPECT_EQ(color3BToStr(strToColor3B("a0b1c2")), "A0B1C2");
}

TEST(BlendText, FourNamedPresets) {
    for (const char* name : {"additive", "disable", "alphapremultiplied", "alphanonpremultiplied"})
        EXPECT_EQ(blendFuncToStr(strToBlendFunc(name)), name);
    // An unknown name falls back to the disabled blend, while a function outside the presets
    // prints as empty text.
    EXPECT_EQ(strToBlendFunc("glow"), eng::BlendFunc::disable());
    EXPECT_EQ(blendFuncToStr({eng::BlendFactor::DstColor, eng::BlendFactor::Zero}), "");
}

struct StrechCase {
    const char* text;
    Strech expected;
};

TEST(StrechText, SizeModeAndBounds) {
    // The four numbers after the size are the largest x and y and the smallest x and y scale, with
    // -1 for no bound. "max" and "min" set both axes, and a later entry overrides an earlier one,
    // so "maxx:2,max:4" gives 4 and 4. "maxu" sets the same bound as "maxy". An unknown mode keeps
    // the size, text without a mode gives the default, and a missing closing bracket is tolerated.
    const StrechCase cases[] = {
        {"200x100:min", {StrechMode::min, {200, 100}}},
        {"200x100:xy", {StrechMode::xy, {200, 100}}},
        {"200x100:diagonal", {StrechMode::none, {200, 100}}},
        {"200x100", {}},
        {"", {}},
        {"200x100:min[max:0.5]", {StrechMode::min, {200, 100}, 0.5f, 0.5f, -1, -1}},
        {"200x100:max[maxx:2,maxu:3,minx:0.5,miny:0.25]", {StrechMode::max, {200, 100}, 2, 3, 0.5f, 0.25f}},
        {"200x100:max[maxy:3]", {StrechMode::max, {200, 100}, -1, 3, -1, -1}},
        {"1x1:x[maxx:2,max:4,min:1]", {StrechMode::x, {1, 1}, 4, 4, 1, 1}},
        {"[max:2]", {StrechMode::none, {}, 2, 2, -1, -1}},
        {"5x5:y[min:2", {StrechMode::y, {5, 5}, -1, -1, 2, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(strToStrech(c.text), c.expected) << c.text;
}

TEST(StrechText, SizeMayBeScreenRelative) {
    useDesignSize(eng::Size(1024, 768));
    // The text holds two colons: the first belongs to the size and the last one starts the mode.
    Strech s = strToStrech("frame:1x1:xy");
    // `s` already holds plain numbers, so the design size can be dropped before the checks; no
    // fixture does it here.
    eng::resetServices();
    EXPECT_EQ(s.mode, StrechMode::xy);
    EXPECT_EQ(s.size, eng::Size(1024, 768));
}

TEST(GenericText, StrToDispatchesByType) {
    EXPECT_EQ(strTo<int>("12"), 12);
    EXPECT_EQ(strTo<float>("0.5"), 0.5f);
    EXPECT_TRUE(strTo<bool>("yes"));
    EXPECT_EQ(strTo<std::string>("as is"), "as is");
    // This number is above the int range, so reading it as an int would cut it to the limit.
    EXPECT_EQ(strTo<uint64_t>("4102444800"), 4102444800ULL);
    EXPECT_EQ(toStr(strTo<eng::Vec2>("1x2")), "1.00x2.00");
}

}  // namespace
