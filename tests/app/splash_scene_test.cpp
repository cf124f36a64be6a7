/*
 * Checks how the application picks and runs its first scene from the splash's XML. Each test
 * writes its data files first and then calls launch, which reads them, so the order matters. With
 * a delay action the first scene is a splash that later gives way to the title; without one the
 * title comes at once. The director is stepped by hand at a sixtieth of a second, which keeps the
 * timing independent of the real clock.
 */
#include "app/splash_scene.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "app/first_screen.h"
#include "engine/director.h"
#include "launch_fixture.h"
#include "markup/image_manager.h"
#include "markup/smart_scene.h"
#include "meta/main_gs.h"

namespace {

using Splash = LaunchTest;

constexpr const char* kTitle = R"(<title><children><node type="node" name="title"/></children></title>)";

TEST_F(Splash, RunsForItsDelayThenTheFirstScreenReplacesIt) {
    writeData("splash/splash.xml", R"(<splash>
  <children><node type="node" name="logo"/></children>
  <actions><action name="delay" value="DelayTime[1]"/></actions>
</splash>)");
    writeData(MainGS::kFile, kTitle);
    launch();
    auto* splash = dynamic_cast<SplashScene*>(app_->firstScene());
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->getDelay(), 1);
    EXPECT_NE(splash->getChildByName("logo"), nullptr);
    auto& director = eng::Director::instance();
    // 55 frames are about 0.92 s, just short of the 1 s delay; the 10 after them bring the total
    // to about 1.08 s, just past it.
    for (int i = 0; i < 55; ++i) director.step(1.0f / 60);
    EXPECT_EQ(director.getRunningScene(), splash);
    for (int i = 0; i < 10; ++i) director.step(1.0f / 60);
    ASSERT_NE(director.getRunningScene(), nullptr);
    EXPECT_EQ(director.getRunningScene()->getName(), "TitleScene");
    // The title stands in for the main menu: its layer is the scene's main layer.
    auto* menu = dynamic_cast<SmartScene*>(director.getRunningScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getMainLayer()->getName(), "mainlayer");
    EXPECT_TRUE(menu->getMainLayer()->isRunning());
}

// The file still has a child to show, so it is the missing delay, not an empty splash, that sends
// the launch straight to the title.
TEST_F(Splash, ASplashWithoutADelayLeadsStraightToTheMainMenu) {
    writeData("splash/splash.xml",
              "<splash><children><node type=\"node\" name=\"logo\"/></children></splash>");
    launch();
    ASSERT_NE(app_->firstScene(), nullptr);
    EXPECT_EQ(app_->firstScene()->getName(), "TitleScene");
    EXPECT_EQ(dynamic_cast<SplashScene*>(app_->firstScene()), nullptr);
}

TEST_F(Splash, LoadsItsSheetsBeforeItsChildren) {
    std::string png;
    unsigned char pixel[4] = {255, 255, 255, 255};
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            // The bytes are appended, not assigned, so the picture comes out whole even if the
            // writer hands it over in several pieces.
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
        },
        &png, 1, 1, 4, pixel, 4);
    writeData("images/logo.png", png);
    writeData("images/logo.plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>frames</key><dict><key>logo.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{1,1}</string>
</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
    writeData("splash/splash.xml", R"(<splash>
  <sheets><sheet path="images/logo.plist" name="logo"/></sheets>
  <actions><action name="delay" value="DelayTime[2]"/></actions>
</splash>)");
    launch();
    EXPECT_NE(dynamic_cast<SplashScene*>(app_->firstScene()), nullptr);
    // A frame is looked up by its sheet's name from the splash file, two colons, and its own name
    // in the plist.
    EXPECT_NE(ImageManager::shared().spriteFrame("logo::logo.png"), nullptr);
}

}  // namespace
