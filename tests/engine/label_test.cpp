/*
 * Checks how a label measures its text and what it hands to a renderer. The size tests change one
 * label step by step, so each expectation builds on the calls before it. The drawing tests pass in
 * a Renderer that keeps the commands it receives, then look at their counts, colours, positions
 * and texture. Bitmap cases use a small fixture font with known advances, while the system and
 * TrueType cases need an installed font file and skip without it.
 */
#include "engine/label.h"

#include <filesystem>

#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class LabelTest : public test::MediaTest {
protected:
    std::string fnt = test::dataPath("tiny_font.fnt");
};

// The fixture font: line height 16; advances A 11, B 10, W 15, space 5.
TEST_F(LabelTest, ContentSizeComesFromARealFntFile) {
    // 21 is the sum of the two advances, 11 + 10, and 16 is one line height.
    auto label = Label::createWithBMFont(fnt, "AB");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getFontKind(), LabelFontKind::Bitmap);
    EXPECT_EQ(label->getContentSize(), Size(21, 16));
    // Still one line: 21 + 5 + 21 = 47.
    label->setString("AB AB");
    EXPECT_EQ(label->getContentSize(), Size(47, 16));
    // 47 does not fit into 30, so the text breaks at the space into two lines of 21, which makes
    // the height 2 x 16 = 32.
    label->setMaxLineWidth(30);
    EXPECT_EQ(label->getContentSize(), Size(21, 32));
    EXPECT_EQ(label->getLineCount(), 2u);
    // The width of 40 replaces the measured 21, while a height of 0 leaves the height to the text.
    label->setDimensions(40, 0);
    EXPECT_EQ(label->getContentSize(), Size(40, 32));
    // The fixed width outlives the text, but without lines there is no height.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(40, 0));
}

TEST_F(LabelTest, AMissingFontLeavesALabelThatMeasuresNothing) {
    // A font that cannot be loaded gives a null label, not a label without a font.
    EXPECT_FALSE(Label::createWithBMFont(tmp() + "/none.fnt", "AB"));
    auto label = Label::create();
    label->setString("AB");
    EXPECT_EQ(label->getContentSize(), Size());
    // The same failure on an existing label is reported by the return value and the log, and the
    // font kind stays None.
    EXPECT_FALSE(label->setBMFontFilePath(tmp() + "/none.fnt"));
    EXPECT_EQ(label->getFontKind(), LabelFontKind::None);
    EXPECT_TRUE(logged("none.fnt"));
}

TEST_F(LabelTest, DrawsOneQuadPerGlyphWithTheShadowFirst) {
    struct Capture : Renderer {
        std::vector<DrawCommand> commands;
        std::vector<Vertex> firstVertices;
        void draw(const DrawCommand& cmd) override {
            commands.push_back(cmd);
            // The vertex is copied during the call, so the checks below do not depend on how long
            // the command's array stays valid.
            firstVertices.push_back(cmd.vertices[0]);
        }
    } capture;
    auto label = Label::createWithBMFont(fnt, "A B");  // the space has no bitmap
    ASSERT_TRUE(label);
    label->setColor({200, 100, 50});
    // The shadow adds a second draw command of the same glyphs. Two visible glyphs at four
    // vertices and six indices each give 8 and 12 below.
    label->enableShadow({0, 0, 0, 255}, {2, -2});
    label->draw(capture, AffineTransform::identity(), 0);
    ASSERT_EQ(capture.commands.size(), 2u);
    EXPECT_EQ(capture.commands[0].vertexCount, 8u);
    EXPECT_EQ(capture.commands[1].indexCount, 12u);
    EXPECT_EQ(capture.firstVertices[0].color, (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(capture.firstVertices[1].color, (Color4B{200, 100, 50, 255}));
    // "A" sits at (0, 2); its shadow two points right and down.
    EXPECT_EQ(capture.firstVertices[1].position, Vec2(0, 2));
    EXPECT_EQ(capture.firstVertices[0].position, Vec2(2, 0));
    // The cast to BitmapFont below holds because this label was created from a .fnt file.
    ASSERT_TRUE(label->getFont());
    EXPECT_EQ(capture.commands[1].texture, static_cast<BitmapFont*>(label->getFont())->page(0));
}

TEST_F(LabelTest, EffectsAreKeptWithoutChangingTheMetrics) {
    auto label = Label::createWithBMFont(fnt, "AB");
    ASSERT_TRUE(label);
    // The offset, blur, outline and glow must not widen the label: its size below is the same 21 x
    // 16 as without effects.
    label->enableShadow({1, 2, 3, 4}, {3, -3}, 2);
    label->enableOutline({5, 6, 7, 8}, 2);
    label->enableGlow({9, 9, 9, 9});
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Size(3, -3));
    EXPECT_EQ(label->getShadowBlurRadius(), 2);
    EXPECT_EQ(label->getOutlineWidth(), 2);
    EXPECT_EQ(label->getGlowColor(), (Color4B{9, 9, 9, 9}));
    EXPECT_EQ(label->getContentSize(), Size(21, 16));
    // Disabling one effect leaves the others on; disableEffects then clears the rest.
    label->disableShadow();
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_TRUE(label->isOutlineEnabled());
    label->disableEffects();
    EXPECT_FALSE(label->isOutlineEnabled() || label->isGlowEnabled());
}

TEST_F(LabelTest, SystemAndTrueTypeFontsMeasureWithRealMetrics) {
    if (!std::filesystem::exists(systemFontFile("Arial", FontCache::instance().systemFontFolder())))
        GTEST_SKIP() << "DejaVu fonts are not installed";
    auto sys = Label::createWithSystemFont("Score", "Arial", 20);
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys->getFontKind(), LabelFontKind::System);
    EXPECT_EQ(sys->getContentSize().height, 24);
    std::string file = systemFontFile("Arial", FontCache::instance().systemFontFolder());
    // The same file at the same size must measure the same, whether it is reached by system name
    // or by path.
    auto ttf = Label::createWithTTF({file, 20}, "Score");
    ASSERT_TRUE(ttf);
    EXPECT_EQ(ttf->getContentSize(), sys->getContentSize());
    float before = sys->getContentSize().width;
    sys->setSystemFontSize(40);
    // Doubling the size from 20 to 40 should about double the width; 1.9 leaves room for rounding
    // in the advances.
    EXPECT_GT(sys->getContentSize().width, before * 1.9f);
    EXPECT_FALSE(Label::createWithTTF({tmp() + "/none.ttf", 20}, "x"));
}

TEST_F(LabelTest, TrueTypeGlyphsAreDrawnFromAnAtlasRasterisedOnlyWhenPixelsAreWanted) {
    if (!std::filesystem::exists(systemFontFile("Arial", FontCache::instance().systemFontFolder())))
        GTEST_SKIP() << "DejaVu fonts are not installed";
    struct Capture : Renderer {
        std::vector<DrawCommand> commands;
        void draw(const DrawCommand& cmd) override { commands.push_back(cmd); }
    };
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels);
        // Fresh services for each round, so an atlas made with the other pixel setting cannot be
        // reused. The setting is chosen before the label exists.
        resetServices();
        TextureCache::instance().setDecodePixels(pixels);
        auto label = Label::createWithSystemFont("Hi", "Arial", 32);
        ASSERT_TRUE(label);
        Capture capture;
        label->draw(capture, AffineTransform::identity(), 0);
        ASSERT_EQ(capture.commands.size(), 1u);
        EXPECT_EQ(capture.commands[0].vertexCount, 8u);
        const Texture* atlas = capture.commands[0].texture;
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->hasPixels(), pixels);
        // Without pixels there are no texels to sample, so this round ends here.
        if (!pixels) continue;
        // The stems of "H" leave opaque texels in its atlas rectangle.
        const Rect r = label->getLayout().glyphs[0].texRect;
        // Counts texels by their alpha, the fourth byte of each four-byte texel. In an atlas 256
        // wide, texel (2, 1) would have its alpha at (256 + 2) * 4 + 3 = 1035.
        int opaque = 0;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x)
                opaque +=
                    atlas->pixels()[(size_t(y) * size_t(atlas->pixelsWide()) + size_t(x)) * 4 + 3] > 128;
        EXPECT_GT(opaque, 20);
    }
}

}  // namespace
}  // namespace eng
