// The screenshot a player would see: a scene with sprites, a label, a progress bar and a
// clipped child drawn off-screen into a PNG file, and the pixels where each must appear.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>

#include "engine/clip_node.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/sdl/desktop.h"
#include "engine/service.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace {

eng::RefPtr<eng::Sprite> solidSprite(eng::Color4B c, float w, float h) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 4; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    auto s = eng::Sprite::createWithTexture(eng::Texture::create(2, 2, px).get());
    s->setScale(w / 2, h / 2);
    return s;
}

class ScreenshotTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override { eng::resetProcessState(); }
    void TearDown() override {
        if (pixels_) stbi_image_free(pixels_);
        eng::resetProcessState();
    }

    // Builds the scene: a grey floor; a red sprite turned 45 degrees; a blue one scaled;
    // a white label; a green bar filled to 50 %; a yellow square clipped to a window.
    static bool buildScene() {
        auto& d = eng::Director::instance();
        d.setDesignResolution({kWidth, kHeight}, eng::ResolutionPolicy::ShowAll);
        auto scene = eng::Scene::create();

        auto floor = solidSprite({60, 60, 60, 255}, kWidth, kHeight);
        floor->setPosition(kWidth / 2, kHeight / 2);
        scene->addChild(floor.get(), -1);

        auto red = solidSprite({255, 0, 0, 255}, 40, 40);
        red->setPosition(60, 180);
        red->setRotation(45);
        scene->addChild(red.get());

        auto blue = solidSprite({0, 0, 255, 255}, 40, 20);
        blue->setPosition(160, 180);
        scene->addChild(blue.get());

        auto label = eng::Label::createWithSystemFont("IIII", "DejaVu Sans Bold", 48);
        if (!label) return false;
        label->setPosition(260, 180);
        scene->addChild(label.get());

        auto fill = solidSprite({0, 255, 0, 255}, 2, 2);
        auto bar = eng::ProgressBar::create(fill.get());
        bar->setType(eng::ProgressType::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(50);
        bar->setScale(100, 10);  // 200 x 20 points
        bar->setAnchorPoint({0, 0});
        bar->setPosition(20, 100);
        scene->addChild(bar.get());

        auto clip = eng::ClipNode::create(eng::Rect(0, 0, 60, 40));
        clip->setPosition(240, 20);
        scene->addChild(clip.get());
        auto big = solidSprite({255, 255, 0, 255}, 200, 200);
        big->setPosition(30, 20);
        clip->addChild(big.get());

        d.runWithScene(scene);
        return true;
    }

    // The colour at a point of the picture, y up from the bottom.
    Rgb at(int x, int yUp) const {
        const stbi_uc* p = pixels_ + (size_t(kHeight - 1 - yUp) * kWidth + x) * 4;
        return {p[0], p[1], p[2]};
    }

    stbi_uc* pixels_ = nullptr;
};

constexpr Rgb kFloor{60, 60, 60}, kWhite{255, 255, 255}, kYellow{255, 255, 0};

TEST_F(ScreenshotTest, EveryPartOfTheSceneIsWhereItBelongs) {
    std::string path = std::string(REDOUBT_BINARY_DIR) + "/engine_sdl_screenshot.png";
    std::filesystem::remove(path);
    const char* argv[] = {"test", "--frames", "2", "--screenshot", path.c_str(), "--size", "320x240"};
    eng::DesktopOptions options = eng::parseDesktopOptions(7, argv);
    ASSERT_EQ(eng::runDesktop(options, &ScreenshotTest::buildScene), 0);

    int w = 0, h = 0, n = 0;
    pixels_ = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels_, nullptr) << path;
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    // The red square turned 45 degrees is a diamond: its corners point up and sideways.
    EXPECT_EQ(at(60, 180), kRed);
    EXPECT_EQ(at(60, 205), kRed);    // 25 up: inside the diamond's top tip (28 high)
    EXPECT_EQ(at(80, 200), kFloor);  // the corner of the unturned square is empty now
    // The blue sprite scaled to 40 x 20.
    EXPECT_EQ(at(142, 180), kBlue);
    EXPECT_EQ(at(178, 188), kBlue);
    EXPECT_EQ(at(160, 193), kFloor);
    // The label: white strokes somewhere across its middle, and nowhere far above it.
    int white = 0;
    for (int x = 220; x < 300; ++x) white += at(x, 180) == kWhite;
    EXPECT_GT(white, 8);
    EXPECT_EQ(at(260, 230), kFloor);
    // The bar, half full from the left.
    EXPECT_EQ(at(25, 110), kGreen);
    EXPECT_EQ(at(115, 110), kGreen);
    EXPECT_EQ(at(125, 110), kFloor);
    EXPECT_EQ(at(215, 110), kFloor);
    // The clipped yellow square shows only inside its 60 x 40 window.
    EXPECT_EQ(at(242, 22), kYellow);
    EXPECT_EQ(at(298, 58), kYellow);
    EXPECT_EQ(at(236, 30), kFloor);
    EXPECT_EQ(at(270, 64), kFloor);
}

}  // namespace
