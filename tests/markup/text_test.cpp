/*
 * Tests the text label: looking up its string in the current language, choosing between bitmap,
 * TrueType and system fonts, and fitting its scale and wrap width. The fixture installs a small
 * language pack whose strings use letters of known width, so sizes and scales can be worked out by
 * hand. A text keeps its source string apart from the one it shows, and a change of the shown
 * string is what triggers a refit to the stored stretch.
 */
#include "markup/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/language.h"
#include "markup/node_path.h"
#include "markup/singlton.h"

namespace {

// The engine's fixture font: line height 16; advances A 11, B 10, W 15, space 5.
const std::string kFont = std::string(REDOUBT_SOURCE_DIR) + "/tests/engine/data/tiny_font.fnt";
// An absolute path outside the source tree, so the TrueType test needs this font installed on the
// machine.
const std::string kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The demo content's language packs, English chosen, plus one pack "AB" whose texts are
// made of the fixture font's letters.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        // The resource root is set before the first use of Language::shared(), because the packs
        // come from the content folder.
        eng::FileService::instance().setResourceRoot(std::string(REDOUBT_SOURCE_DIR) + "/content");
        auto letters = std::make_shared<Pack>();
        // With the advances above, "AB" is 11 + 10 = 21 wide, "ABABAB" is 63 and "W" is 15.
        letters->strings = {{"short", "AB"}, {"long", "ABABAB"}, {"play", "W"}};
        Language::shared().addPack("letters", letters);
        Language::shared().set("letters");
    }
    void TearDown() override { eng::resetProcessState(); }
};

TEST_F(TextTest, ShowsTheLocalisedTextAndKeepsTheFirstAsSource) {
    IntrusivePtr<Text> text = Text::create(kFont, "short");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "AB");
    EXPECT_EQ(text->getContentSize(), eng::Size(21, 16));
    // "BA" is no key of the pack, so it is shown as it stands; the source string stays "short"
    // until setSourceString replaces it.
    text->setString("BA");
    EXPECT_EQ(text->getString(), "BA");
    EXPECT_EQ(text->getSourceString(), "short");
    text->setSourceString("long");
    EXPECT_EQ(text->getSourceString(), "long");

    Language::shared().set("en");
    // Keys between # marks are replaced inside a longer text, and the characters around them are
    // kept.
    IntrusivePtr<Text> title = Text::create("", "#window_title#: #play#");
    EXPECT_EQ(title->getString(), "Redoubt: Play");
}

TEST_F(TextTest, FallsBackToTheSystemFontWithoutABitmapFont) {
    struct Case {
        std::string font;
        eng::LabelFontKind kind;
    };
    const Case cases[] = {
        {kFont, eng::LabelFontKind::Bitmap},
        {"", eng::LabelFontKind::System},
        {"fonts/missing.fnt", eng::LabelFontKind::System},
    };
    for (const auto& c : cases) {
        IntrusivePtr<Text> text = Text::create(c.font, "short", 0, eng::TextHAlign::Center);
        ASSERT_TRUE(text) << c.font;
        EXPECT_EQ(text->getFontKind(), c.kind) << c.font;
        EXPECT_EQ(text->getHorizontalAlignment(), eng::TextHAlign::Center) << c.font;
        if (c.kind == eng::LabelFontKind::System) {
            // The qualified call reads the font name the engine label uses, not the one reported
            // by the getter of Text.
            EXPECT_EQ(text->eng::Label::getSystemFontName(), "Arial") << c.font;
            EXPECT_EQ(text->getSystemFontSize(), 27) << c.font;
        }
        EXPECT_GT(text->getContentSize().width, 0) << c.font;
    }
}

TEST_F(TextTest, ALanguageOfSystemFontsOnlyIgnoresBitmapFonts) {
    // Starts from a copy of the current pack, so "short" still gives "AB" and the "letters" pack
    // itself is not changed.
    auto pack = std::make_shared<Pack>(*Language::shared().currentPack());
    pack->onlySystemFont = true;
    pack->systemFont = "DejaVu Serif";
    Language::shared().addPack("serif", pack);
    Language::shared().set("serif");

    IntrusivePtr<Text> text = Text::create(kFont, "short");
    EXPECT_EQ(text->getFontKind(), eng::LabelFontKind::System);
    EXPECT_EQ(text->getSystemFontName(), "DejaVu Serif");
    EXPECT_EQ(text->eng::Label::getSystemFontName(), "DejaVu Serif");
    // The refusal is reported by the return value and leaves the shown string alone.
    EXPECT_FALSE(text->setBMFontFilePath(kFont));
    EXPECT_EQ(text->getString(), "AB");
}

TEST_F(TextTest, RefitsItsStretchAfterEachChangeOfText) {
    IntrusivePtr<Text> text = Text::create(kFont, "short");
    // The box is twice as wide as "AB" and twice as high as a line.
    strechNode(text.get(), strToStrech("42x32:min"));
    // The stretch is stored in the text, which lets later changes of the string fit it again.
    EXPECT_EQ(text->getStretch().mode, StrechMode::min);
    EXPECT_FLOAT_EQ(text->getScaleX(), 2);
    text->setString("long");  // 63 wide: shrinks to fit the width
    // The ratios are 42 / 63 for the width and 32 / 16 = 2 for the height; mode min takes the
    // smaller for both axes.
    EXPECT_FLOAT_EQ(text->getScaleX(), 42.0f / 63.0f);
    EXPECT_FLOAT_EQ(text->getScaleY(), 42.0f / 63.0f);

    text->setStretchAfterChange(false);
    text->setString("short");
    // With refitting off the scale stays at 42 / 63, although "AB" alone would give 2.
    EXPECT_FLOAT_EQ(text->getScaleX(), 42.0f / 63.0f);
}

TEST_F(TextTest, TheTextItAlreadyShowsChangesNothing) {
    IntrusivePtr<Text> text = Text::create(kFont, "short");
    text->setStretch(strToStrech("42x32:min"));
    // No string here would be fitted to 5, so this value shows whether a refit took place.
    text->setScale(5, 5);
    // "AB" is what it shows: no layout and no refit happen.
    text->setString("AB");
    // The key "short" resolves to "AB", so the comparison is made with the resolved text and not
    // with the key.
    text->setString("short");
    EXPECT_FLOAT_EQ(text->getScaleX(), 5);
    text->setString("B");
    // "B" is 10 wide: the ratios are 4.2 and 2, and the smaller wins.
    EXPECT_FLOAT_EQ(text->getScaleX(), 2);
}

TEST_F(TextTest, TheWrapWidthIsMeasuredInTheParentsSpace) {
    IntrusivePtr<Text> text = Text::create(kFont, "long", 30);
    EXPECT_FLOAT_EQ(text->getMaxLineWidth(), 30);
    // "AB" takes 21 of the 30 and a third letter would make 32, so six letters need three lines.
    EXPECT_EQ(text->getLineCount(), 3u);
    struct Case {
        float sx, wrap;
    };
    // The label's own wrap width is 30 / |sx|: 15 for 2 and for -2, 60 for 0.5. A scale of 0
    // cannot divide and leaves 30. Each case starts from the 30 given at creation, not from the
    // result before it.
    const Case cases[] = {{2, 15}, {-2, 15}, {0.5f, 60}, {0, 30}, {1, 30}};
    for (const auto& c : cases) {
        text->setScale(c.sx, 1);
        EXPECT_FLOAT_EQ(text->getMaxLineWidth(), c.wrap) << c.sx;
    }
    text->setScale(2, 2);
    // Width 0 turns wrapping off, whatever the scale.
    text->setWidth(0);
    EXPECT_FLOAT_EQ(text->getMaxLineWidth(), 0);
    EXPECT_EQ(text->getLineCount(), 1u);
}

TEST_F(TextTest, FontSizeGoesToTheTrueTypeOrSystemFontButNotToABitmapFont) {
    IntrusivePtr<Text> bitmap = Text::create(kFont, "short");
    bitmap->setFontSize(20);
    EXPECT_EQ(bitmap->getFontKind(), eng::LabelFontKind::Bitmap);
    // The size is remembered even though the bitmap font does not use it.
    EXPECT_EQ(bitmap->getFontSize(), 20u);

    IntrusivePtr<Text> trueType = Text::create(kFont, "short");
    trueType->setTTFFontName(kTrueType);
    EXPECT_EQ(trueType->getFontKind(), eng::LabelFontKind::TrueType);
    // 40 is the size in use until setFontSize is called; the system font below starts from the
    // same value.
    EXPECT_FLOAT_EQ(trueType->getTTFConfig().fontSize, 40);
    trueType->setFontSize(24);
    EXPECT_FLOAT_EQ(trueType->getTTFConfig().fontSize, 24);
    EXPECT_EQ(trueType->getTTFFontName(), kTrueType);

    IntrusivePtr<Text> system = Text::create();
    EXPECT_EQ(system->getSystemFontName(), "Tahoma");
    system->setSystemFontName("DejaVu Sans Mono");
    EXPECT_FLOAT_EQ(system->getSystemFontSize(), 40);
    system->setFontSize(18);
    EXPECT_FLOAT_EQ(system->getSystemFontSize(), 18);
    EXPECT_EQ(system->eng::Label::getSystemFontName(), "DejaVu Sans Mono");
}

}  // namespace
