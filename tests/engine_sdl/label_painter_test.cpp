// Labels on the desktop: true-type glyphs from an atlas, outlines and shadows.
#include "engine/sdl/label_painter.h"

#include <gtest/gtest.h>

#include "engine/label.h"
#include "sdl_fixture.h"

namespace {

class LabelPainterTest : public OffscreenTest {
protected:
    // A big "I" in the middle of the canvas: its stem is a solid bar.
    eng::Label* bigI() {
        label_ = eng::Label::createWithSystemFont("I", "Arial", 60);
        EXPECT_TRUE(label_);
        label_->setAnchorPoint({0.5f, 0.5f});
        label_->setPosition(100, 50);
        scene().addChild(label_.get());
        return label_.get();
    }
    // Counts the pixels of the frame for which `pick` holds.
    template <class F>
    int count(F pick) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += pick(at(float(x), float(y)));
        return n;
    }
    eng::RefPtr<eng::Label> label_;
};

TEST_F(LabelPainterTest, TrueTypeTextIsDrawnInTheLabelsColour) {
    bigI()->setColor({255, 255, 0});
    frame();
    EXPECT_EQ(at(100, 50), (Rgb{255, 255, 0}));
    EXPECT_EQ(at(100, 95), kBlack);  // above the glyph
    EXPECT_EQ(at(60, 50), kBlack);
    EXPECT_GT(count([](Rgb c) { return c == Rgb{255, 255, 0}; }), 100);
}

TEST_F(LabelPainterTest, OutlineSurroundsTheGlyphsAndShadowFallsBehind) {
    eng::Label* l = bigI();
    frame();
    int plain = count([](Rgb c) { return c == Rgb{255, 255, 255}; });
    l->enableOutline({255, 0, 0, 255}, 3);
    l->enableShadow({0, 0, 255, 255}, {10, -10});
    frame();
    EXPECT_EQ(at(100, 50), (Rgb{255, 255, 255}));  // the text on top
    int white = count([](Rgb c) { return c == Rgb{255, 255, 255}; });
    EXPECT_NEAR(white, plain, plain / 10);  // the outline grows outwards only
    EXPECT_GT(count([](Rgb c) { return c == kRed; }), 50);
    EXPECT_GT(count([](Rgb c) { return c == kBlue; }), 50);
    // Left of the stem: outline; far right below: only the shadow reaches.
    int stemLeft = 0;
    for (int x = 100; x > 60 && at(float(x), 50) == Rgb{255, 255, 255}; --x) stemLeft = x;
    EXPECT_EQ(at(float(stemLeft - 2), 50), kRed);
}

TEST_F(LabelPainterTest, FadingTheLabelFadesEveryPass) {
    eng::Label* l = bigI();
    l->enableOutline({255, 0, 0, 255}, 3);
    l->setOpacity(0);
    frame();
    EXPECT_EQ(count([](Rgb c) { return c != kBlack; }), 0);
}

}  // namespace
