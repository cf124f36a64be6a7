/*
 * Builds a slider from a bar, a fill and a ball image, once through create and once from a node
 * file, and compares its value in whole percent. The first test also drags the ball with injected
 * touches to tell a user's change from one made by code. The image sizes set before each test fix
 * the arithmetic of the drag.
 */
#include "markup/ml_slider.h"

#include "tests/markup/ml_menu_item_fixture.h"

namespace {

class SliderTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        image("bar.png", 200, 20);
        image("fill.png", 200, 20);
        image("ball.png", 20, 20);
    }
};

TEST_F(SliderTest, ProgressIsTheWholePercentAndOnlyTheDragCallsBack) {
    int calls = 0;
    auto slider = mlSlider::create("bar.png", "fill.png", "ball.png", "", "", [&](mlSlider*) { ++calls; });
    ASSERT_TRUE(slider);
    ASSERT_NE(slider->getBar(), nullptr);
    ASSERT_NE(slider->getBallNode(), nullptr);
    struct Case {
        float progress;
        int percent;
    };
    // Fractions are cut, not rounded, so 0.555 gives 55, and values outside 0 to 1 are clamped.
    // Neither 0.53 nor 0.59 is exact in binary, so a plain cut of a product just below the whole
    // number would lose a percent.
    const Case cases[] = {{0.555f, 55}, {0.53f, 53}, {0.59f, 59}, {0.999f, 99},
                          {1, 100},     {0, 0},      {2, 100},    {-1, 0}};
    for (const Case& c : cases) {
        slider->setProgress(c.progress);
        EXPECT_EQ(slider->getPercent(), c.percent) << c.progress;
        EXPECT_FLOAT_EQ(slider->getProgress(), float(c.percent) / 100);
    }
    EXPECT_EQ(calls, 0);

    // With its anchor in the corner the 200 point bar spans x = 100 to 300, so a finger at 200
    // means (200 - 100) / 200 = 50 percent.
    slider->setPosition(100, 100);
    slider->setAnchorPoint({0, 0});
    scene->addChild(slider.get());
    events().injectTouchBegan(0, {110, 110});
    events().injectTouchMoved(0, {200, 110});
    events().injectTouchEnded(0, {200, 110});
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_GE(calls, 1);
}

TEST_F(SliderTest, NodeFilesGiveEveryImageByFrameOrFile) {
    copyEngineFixtures({"tiny_sheet.plist", "tiny_sheet.png"});
    ImageManager::shared().load_plist("tiny_sheet.plist", "tiny");
    auto slider = loadText<mlSlider>(R"(<s type="slider" image="bar.png" progressimage="fill.png"
        imageN="tiny::walk_01.png" imageS="ball.png" percent="42.9"/>)");
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->getPercent(), 42);
    EXPECT_EQ(slider->getBar()->getContentSize(), eng::Size(200, 20));
    // Child 0 shows the normal image, here a sheet frame; the other child comes from imageS.
    ASSERT_EQ(slider->getBallNode()->getChildrenCount(), 2u);
    auto* ball = dynamic_cast<eng::Sprite*>(slider->getBallNode()->getChildren()[0].get());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getSpriteFrame(), ImageManager::shared().spriteFrame("tiny::walk_01.png"));
}

}  // namespace
