/*
 * Checks how numbers are read from text and that data files do not depend on the locale. A read
 * gives a value and the count of characters it used, where a length of 0 means no number was
 * found. Values outside a type's range are clamped to its limits. The last test reads a plist, a
 * sprite sheet and a cutscene under a locale with a decimal comma, to cover the readers built on
 * top.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/cutscene.h"
#include "engine/plist.h"
#include "engine/sheet.h"
#include "engine/xml_file.h"
#include "tests/engine/comma_locale.h"
#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

// The values that reals too large for their type are expected to clamp to.
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kDoubleMax = std::numeric_limits<double>::max();

TEST(NumberText, ARealIsTheNumberAtTheStartOfTheText) {
    struct Case {
        std::string text;
        float value;
        size_t length;  // 0: no number
    };
    // The length counts from the start of the text, with the leading space and sign: " -2.25,"
    // gives 6. Text after the number is ignored, but an exponent begun right after the digits must
    // be complete, so "1e" is no number while "1e2e" reads as 100 with length 3.
    const Case cases[] = {
        {"1.5", 1.5f, 3},
        {" -2.25,", -2.25f, 6},
        {"+3", 3, 2},
        {".5}", .5f, 2},
        {"5.", 5, 2},
        {"2E-1x", 0.2f, 4},
        {"1e2e", 100, 3},
        {"1e", 0, 0},
        {"1.5e+", 0, 0},
        {".", 0, 0},
        {"-", 0, 0},
        {"- 1", 0, 0},
        {"inf", 0, 0},
        {"-nan", 0, 0},
        {"1e999", kFloatMax, 5},
        {"-1e999", -kFloatMax, 6},
        {"1e-999", 0, 6},
        // Out of range without an exponent: the digits alone tell too small from too large.
        {"0." + std::string(60, '0') + "1", 0, 63},
        {"1" + std::string(60, '0'), kFloatMax, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NumberText<float> n = readReal<float>(c.text);
        // Values out of range still report their full length, which tells an underflow to 0 from
        // text that holds no number.
        EXPECT_EQ(n.length, c.length);
        EXPECT_EQ(n.value, c.value);
    }
    // A double holds what a float cannot.
    EXPECT_EQ(readReal<double>("1e300").value, 1e300);
    // The limit belongs to the type read: a double clamps at its own maximum, not at that of a
    // float.
    EXPECT_EQ(readReal<double>("1e999").value, kDoubleMax);
    EXPECT_EQ(readReal<double>("0.5e-400").value, 0);
}

TEST(NumberText, AnIntegerSaturatesAtItsTypesLimits) {
    EXPECT_EQ(readInteger<int>(" -17px").value, -17);
    // The space, the sign and two digits make 4; the letters after them are left over.
    EXPECT_EQ(readInteger<int>(" -17px").length, 4u);
    // Reading stops at the point, so the fraction is cut off and not rounded.
    EXPECT_EQ(readInteger<int>("3.9").value, 3);
    EXPECT_FALSE(readInteger<int>("--3"));
    EXPECT_FALSE(readInteger<int>(""));
    EXPECT_EQ(readInteger<int>("99999999999").value, std::numeric_limits<int>::max());
    EXPECT_EQ(readInteger<int64_t>("-99999999999999999999").value, std::numeric_limits<int64_t>::min());
    // A negative number clamps to 0 for an unsigned type instead of wrapping to a huge value.
    EXPECT_EQ(readInteger<unsigned>("-5").value, 0u);
    EXPECT_EQ(readInteger<int>("x").valueOr(7), 7);
}

TEST(NumberText, AnAttributeReadsItsNumberOrTheFallback) {
    pugi::xml_document doc;
    ASSERT_TRUE(parseXml(doc, R"(<e x="1.5" n="12px" empty="" word="high"/>)", "test"));
    // The node is a handle into doc, so doc has to outlive it.
    pugi::xml_node e = doc.document_element();
    EXPECT_EQ(attributeFloat(e.attribute("x"), 9), 1.5f);
    EXPECT_EQ(attributeInt(e.attribute("n"), 9), 12);
    // The fallback is used when the attribute is missing, is empty or does not begin with a
    // number; "12px" above still counts as 12.
    EXPECT_EQ(attributeFloat(e.attribute("missing"), 9), 9);
    EXPECT_EQ(attributeFloat(e.attribute("empty"), 9), 9);
    EXPECT_EQ(attributeInt(e.attribute("word"), 9), 9);
}

// Data written with a decimal point reads the same when the player's locale writes numbers
// with a comma.
TEST(NumberText, DataFilesReadTheSameUnderADecimalCommaLocale) {
    REDOUBT_UNDER_COMMA_LOCALE(comma);
    resetServices();
    // Proves that the locale is in force: stod stops at the point and returns 1. Without this, the
    // checks below could pass under an ordinary locale.
    EXPECT_EQ(std::stod("1.5"), 1) << "the C library itself now reads with a comma";

    auto list = parsePlist(
        "<plist><dict><key>r</key><real>1.5</real><key>s</key><string>2.5</string></dict></plist>");
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["r"].asReal(), 1.5);
    EXPECT_EQ((*list)["s"].asReal(), 2.5);

    // The commas here separate coordinates. A reader that followed the locale would stop at the
    // points and could take a separator for a decimal sign.
    auto sheet = parseSpriteSheet(
        "<plist><dict><key>frames</key><dict><key>f.png</key><dict>"
        "<key>frame</key><string>{{0.5,1.5},{10.25,12}}</string><key>offset</key><string>{1.5,-2.5}</string>"
        "</dict></dict></dict></plist>");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->frames.size(), 1u);
    EXPECT_EQ(sheet->frames[0].rect, Rect(0.5f, 1.5f, 10.25f, 12));
    EXPECT_EQ(sheet->frames[0].offset, Vec2(1.5f, -2.5f));

    // The fractions used here are exact in binary, so equality is a fair check. A read cut off at
    // the point would give 12 for the frame rate.
    auto cut = CutsceneNode::createFromText(
        R"(<cutscene frames="3" fps="12.5" width="480.5" height="320"><node name="n" x="1.5" scale="0.5"/></cutscene>)");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->getFrameRate(), 12.5f);
    EXPECT_EQ(cut->getContentSize(), Size(480.5f, 320));
    ASSERT_TRUE(cut->getChildByName("n"));
    EXPECT_EQ(cut->getChildByName("n")->getPositionX(), 1.5f);
    EXPECT_EQ(cut->getChildByName("n")->getScale(), 0.5f);
    // Services are reset again so that nothing created under this locale is left for later tests.
    resetServices();
}

}  // namespace
}  // namespace eng
