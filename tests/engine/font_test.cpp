/*
 * Checks bitmap fonts, TrueType fonts and the text layout that both feed. Bitmap tests load a tiny
 * fixture font whose metrics are small enough to add up by hand, so they expect exact sizes and
 * positions. TrueType tests need fonts installed on the machine and mostly check relations, such
 * as equal widths or an upper bound. Fonts come from the shared cache, which hands out the same
 * object for the same request, or from parsing text directly.
 */
#include "engine/font.h"

#include <filesystem>
#include <fstream>

#include "engine/font_layout.h"
#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class FontTest : public test::MediaTest {
protected:
    RefPtr<BitmapFont> tiny() { return FontCache::instance().bitmapFont(test::dataPath("tiny_font.fnt")); }
    // With the default options there is no line width to wrap at and no box to align in, so the
    // result is the natural size of the text.
    Size measure(const Font& font, std::string_view text, TextLayoutOptions o = {}) {
        TextLayout layout;
        layoutText(font, text, o, layout);
        return layout.contentSize;
    }
};

// The fixture font: line height 16, base 13; advances A 11, B 10, W 15, i 4, space 5,
// e-acute 9; kerning A then W -2.
TEST_F(FontTest, BitmapFontMetricsComeFromTheFile) {
    auto font = tiny();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 16);
    EXPECT_EQ(font->baseline(), 13);
    EXPECT_EQ(font->glyphCount(), 6u);
    ASSERT_TRUE(font->page(0));
    EXPECT_EQ(font->page(0)->getContentSize(), Size(64, 32));
    const Glyph* b = font->glyph(U'B');
    ASSERT_TRUE(b);
    EXPECT_EQ(b->texRect, Rect(11, 0, 9, 12));
    EXPECT_EQ(b->offset, Vec2(1, 2));
    EXPECT_EQ(font->kerning(U'A', U'W'), -2);
    // Kerning depends on the order of the pair, and a pair without an entry gives 0.
    EXPECT_EQ(font->kerning(U'W', U'A'), 0);
    EXPECT_EQ(font->glyph(U'?'), nullptr);
    EXPECT_EQ(tiny(), font);  // loaded once
}

TEST_F(FontTest, ContentSizesOfOneFontFile) {
    auto font = tiny();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        Size size;
    };
    // Widths are sums of advances: "AB" is 11 + 10 = 21, "A B" is 11 + 5 + 10 = 26 and "AW" is 11
    // + 15 - 2 = 24. With several lines the widest one counts, and each line adds 16 to the
    // height. Empty text has no line at all, so its height is 0, and a carriage return takes no
    // room.
    const Case cases[] = {
        {"AB", {21, 16}},
        {"A B", {26, 16}},
        {"AW", {24, 16}},  // kerning
        {"AB\nW", {21, 32}},
        {"", {0, 0}},
        {"A  ", {11, 16}},  // trailing spaces
        {"\xc3\xa9", {9, 16}},
        {"A?B", {21, 16}},  // a glyph the font lacks takes no room
        {"A\xff\xfe"
         "B",
         {21, 16}},  // bytes that are no UTF-8 are skipped
        {"A\r\nB", {11, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(measure(*font, c.text), c.size);
    }
}

TEST_F(FontTest, WrappingBreaksAtSpacesThenInsideLongWords) {
    auto font = tiny();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        float width;
        std::vector<float> lines;
    };
    // "AB AB" measures 21 + 5 + 21 = 47, so it fits a width of 47 and breaks at 30. In "ABABAB" a
    // third letter would make 21 + 11 = 32, over 30, so the word splits after every second letter.
    // "A B" with its inner space is 26 and stays together.
    const Case cases[] = {
        {"AB AB", 30, {21, 21}},      {"AB AB", 47, {47}},  // exactly the width stays on one line
        {"ABABAB", 30, {21, 21, 21}},                       // a word longer than the line
        {"AB    AB", 30, {21, 21}},                         // spaces at the break vanish
        {"A B AB", 30, {26, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout;
        TextLayoutOptions o;
        o.maxLineWidth = c.width;
        layoutText(*font, c.text, o, layout);
        EXPECT_EQ(layout.lineWidths, c.lines);
        // Every line produced by wrapping, also one from inside a word, counts with the full line
        // height.
        EXPECT_EQ(layout.contentSize.height, 16.0f * float(c.lines.size()));
    }
}

TEST_F(FontTest, LinesAreAlignedInsideTheContentWidthAndTheBox) {
    auto font = tiny();
    ASSERT_TRUE(font);
    // Returns the quad of the first glyph with this code point, or an empty rectangle if there is
    // none, which then fails the comparison.
    auto firstGlyphOfLine = [&](TextHAlign h, TextVAlign v, Size box, char32_t cp) {
        TextLayout layout;
        TextLayoutOptions o;
        o.hAlign = h;
        o.vAlign = v;
        o.box = box;
        layoutText(*font, "AB\nW", o, layout);
        for (const PlacedGlyph& g : layout.glyphs)
            if (g.codePoint == cp) return g.quad;
        return Rect();
    };
    // "W" (15 wide) under "AB" (21 wide); glyph W has offset (0, 2) and is 14 x 12.
    EXPECT_EQ(firstGlyphOfLine(TextHAlign::Left, TextVAlign::Top, {}, U'W'), Rect(0, 2, 14, 12));
    // The spare width is 21 - 15 = 6, so the centre shifts W by 3 and the right edge by 6. Heights
    // count upwards from the bottom: the last line is 16 high, and 16 - 2 - 12 puts the glyph at
    // 2.
    EXPECT_EQ(firstGlyphOfLine(TextHAlign::Center, TextVAlign::Top, {}, U'W'), Rect(3, 2, 14, 12));
    EXPECT_EQ(firstGlyphOfLine(TextHAlign::Right, TextVAlign::Top, {}, U'W'), Rect(6, 2, 14, 12));
    // In a 40 x 40 box the two lines (32 high) sit at the top, the middle or the bottom.
    EXPECT_EQ(firstGlyphOfLine(TextHAlign::Left, TextVAlign::Top, {40, 40}, U'A'), Rect(0, 26, 10, 12));
    // A line top at 40 puts A at 40 - 2 - 12 = 26. The spare height is 40 - 32 = 8, so the middle
    // is 4 lower, at 22, and the bottom 8 lower, at 18.
    EXPECT_EQ(firstGlyphOfLine(TextHAlign::Left, TextVAlign::Center, {40, 40}, U'A'), Rect(0, 22, 10, 12));
    EXPECT_EQ(firstGlyphOfLine(TextHAlign::Left, TextVAlign::Bottom, {40, 40}, U'A'), Rect(0, 18, 10, 12));
    // Alignment now uses the box width and not the text width: 40 - 15 = 25. The second line has
    // its top at 24, so W lies at 24 - 2 - 12 = 10.
    EXPECT_EQ(firstGlyphOfLine(TextHAlign::Right, TextVAlign::Top, {40, 40}, U'W'), Rect(25, 10, 14, 12));
}

TEST_F(FontTest, ABrokenFontFileIsRefusedWithALogLine) {
    EXPECT_FALSE(BitmapFont::parse("not a font"));
    EXPECT_FALSE(BitmapFont::parse("common lineHeight=10 base=8 pages=1\n"));  // no glyph
    EXPECT_FALSE(FontCache::instance().bitmapFont(tmp() + "/none.fnt"));
    EXPECT_TRUE(logged("none.fnt"));
    // A font whose page image is missing.
    std::ofstream(tmp() + "/nopage.fnt")
        << "common lineHeight=10 base=8 pages=1\npage id=0 file=\"gone.png\"\n"
           "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n";
    EXPECT_FALSE(FontCache::instance().bitmapFont(tmp() + "/nopage.fnt"));
    // The log names the missing image and not the font file, which itself could be read.
    EXPECT_TRUE(logged("gone.png"));
}

TEST_F(FontTest, HostileNumbersInAFontFileStayHarmless) {
    auto font = BitmapFont::parse(
        "common lineHeight=-5 base=99999999999 pages=100000\n"
        "page id=99999 file=\"x.png\"\n"
        "char id=65 x=-3 y=-3 width=-4 height=4 xoffset=0 yoffset=0 xadvance=5 page=70000\n"
        "char id=66 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n");
    // The font is still accepted because glyph 66 is usable. Bad numbers are clamped or dropped
    // one by one: the line height of -5 becomes 0, and the page count of 100000 is held to at most
    // 64.
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 0);
    EXPECT_EQ(font->glyph(U'A'), nullptr);  // on a page no font can have
    EXPECT_LE(font->pageFiles().size(), 64u);
}

TEST(SystemFonts, NamesMapToADejaVuFace) {
    struct Case {
        const char* name;
        const char* file;
    };
    // The folder is passed in and only the name is mapped, so no font has to be installed. Bold is
    // recognised after a space or a hyphen, a name with both "Sans" and "Serif" counts as sans,
    // and an empty name falls back to the plain sans face.
    const Case cases[] = {
        {"Arial", "DejaVuSans.ttf"},
        {"Tahoma", "DejaVuSans.ttf"},
        {"Arial Bold", "DejaVuSans-Bold.ttf"},
        {"Courier New", "DejaVuSansMono.ttf"},
        {"Times New Roman", "DejaVuSerif.ttf"},
        {"Georgia-Bold", "DejaVuSerif-Bold.ttf"},
        {"Noto Sans Serif", "DejaVuSans.ttf"},
        {"", "DejaVuSans.ttf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(systemFontFile(c.name, "/f"), std::string("/f/") + c.file) << c.name;
}

class TrueTypeTest : public test::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Skipping in SetUp keeps the test body from running, so a machine without these fonts
        // reports a skip and not a failure.
        if (!std::filesystem::exists(systemFontFile("Arial", FontCache::instance().systemFontFolder())))
            GTEST_SKIP() << "DejaVu fonts are not installed";
    }
};

TEST_F(TrueTypeTest, MetricsAreRealAndTheSameEveryRun) {
    auto font = FontCache::instance().systemFont("Arial", 20);
    ASSERT_TRUE(font);
    // DejaVu Sans: ascent 1901, descent -483 in a 2048-unit em.
    EXPECT_EQ(font->lineHeight(), 24);
    // At size 20 the ascent is 1901 * 20 / 2048 = 18.56 and the descent 4.72. In whole pixels
    // these are 19 and 5, which add up to the line height of 24.
    EXPECT_EQ(font->baseline(), 19);
    TextLayout a, b;
    layoutText(*font, "Hello, world", {}, a);
    layoutText(*font, "Hello, world", {}, b);
    EXPECT_EQ(a.contentSize, b.contentSize);
    EXPECT_GT(a.contentSize.width, 100);
    EXPECT_EQ(a.contentSize.height, 24);
    EXPECT_EQ(FontCache::instance().systemFont("Arial", 20), font);  // shared
}

TEST_F(TrueTypeTest, WrappingAndMonospaceWidths) {
    auto mono = FontCache::instance().systemFont("Courier", 16);
    ASSERT_TRUE(mono);
    TextLayout iii, www;
    layoutText(*mono, "iii", {}, iii);
    layoutText(*mono, "WWW", {}, www);
    // Three narrow and three wide letters measure the same only if the name really led to a
    // monospaced face.
    EXPECT_EQ(iii.lineWidths, www.lineWidths);

    auto sans = FontCache::instance().systemFont("Arial", 16);
    TextLayout wrapped;
    TextLayoutOptions o;
    o.maxLineWidth = 60;
    layoutText(*sans, "one two three four", o, wrapped);
    // Makes sure that wrapping took place, so the width check below says something about broken
    // lines.
    EXPECT_GT(wrapped.lineCount(), 1u);
    for (float w : wrapped.lineWidths) EXPECT_LE(w, 60);
}

TEST_F(TrueTypeTest, AFileThatIsNoFontIsRefused) {
    std::ofstream(tmp() + "/bad.ttf") << "not a font at all, only text";
    EXPECT_FALSE(FontCache::instance().trueTypeFont(tmp() + "/bad.ttf", 12));
    EXPECT_TRUE(logged("bad.ttf"));
    // A size of 0 is refused even though the face itself exists.
    EXPECT_FALSE(FontCache::instance().systemFont("Arial", 0));
}

TEST_F(FontTest, MangledFontFilesNeverBreakTheReaderOrTheLayout) {
    size_t glyphs = 0;
    TextLayout layout;
    TextLayoutOptions wrapped;
    // Narrower than "AB", which is 21 wide in the intact font, so the layout also has to break
    // inside words.
    wrapped.maxLineWidth = 20;
    test::forEachMangling(test::readFixture("tiny_font.fnt"), [&](const std::string& text) {
        // A damaged file may be refused or accepted. Whatever is accepted must still survive a
        // layout.
        if (auto font = BitmapFont::parse(text)) {
            glyphs += font->glyphCount();
            layoutText(*font, "AB Wi\xc3\xa9 AW\nB", wrapped, layout);
        }
    });
    // Proves that some of the damaged files were still accepted, so the layout above really ran.
    EXPECT_GT(glyphs, 0u);
    // And text of every byte, valid UTF-8 or not, through a real font.
    auto font = tiny();
    ASSERT_TRUE(font);
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) bytes += char(b);
    test::forEachMangling(bytes, [&](const std::string& text) { layoutText(*font, text, wrapped, layout); });
}

}  // namespace
}  // namespace eng
