/*
 * Checks what a launch sets up: design resolution, search paths, macros, the first scene, sound
 * settings and the handling of background and foreground. The two DesignResolution tests call
 * designSizeForFrame directly; the others prepare files or the device language, call launch() and
 * then question the shared services. That order matters, since the launch reads its input once and
 * later changes need an explicit call, as configurePath() shows.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "launch_fixture.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/resources.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"

namespace {

struct DesignCase {
    eng::Size frame;
    const char* mode;
    eng::Size design;
};

TEST(DesignResolution, FollowsTheFrameAspect) {
    // The design area keeps the proportions of the frame: 800 x 480 is 5:3, and so is 1024 x
    // 614.4. In "byheight" the height is fixed at 768 and the width follows: 768 * 2560 / 1440 =
    // 1365.333.
    const DesignCase cases[] = {
        {{800, 480}, "default", {1024, 614.4f}}, {{2560, 1440}, "default", {1136, 639}},
        {{1100, 825}, "default", {1100, 825}},   {{2560, 1440}, "byheight", {1365.333f, 768}},
        {{1024, 768}, "byheight", {1024, 768}},
    };
    // The tolerance is needed because expected sizes such as 1365.333 are rounded.
    for (const auto& c : cases) {
        eng::Size d = designSizeForFrame(c.frame, c.mode);
        EXPECT_NEAR(d.width, c.design.width, 0.01) << c.frame.width << "x" << c.frame.height << " " << c.mode;
        EXPECT_NEAR(d.height, c.design.height, 0.01)
            << c.frame.width << "x" << c.frame.height << " " << c.mode;
    }
}

TEST(DesignResolution, AFrameWithoutHeightStillGivesAFiniteArea) {
    // Dividing by a height of 0 would give infinity, and 0 / 0 not a number. Either would spoil
    // later layout arithmetic, so the result must be finite and positive for such frames too.
    for (const char* mode : {"default", "byheight"})
        for (eng::Size frame : {eng::Size(800, 0), eng::Size(0, 0), eng::Size(0, 600)}) {
            eng::Size d = designSizeForFrame(frame, mode);
            EXPECT_TRUE(std::isfinite(d.width) && std::isfinite(d.height)) << mode;
            EXPECT_GT(d.width, 0);
            EXPECT_GT(d.height, 0);
        }
}

using Launch = LaunchTest;

TEST_F(Launch, SetsTheDesignResolutionShownWhole) {
    writeData("ini/config.xml", "<config><designresolution>byheight</designresolution></config>");
    launch({2560, 1440});
    auto& director = eng::Director::instance();
    EXPECT_NEAR(director.getDesignResolution().width, 1365.333f, 0.01);
    EXPECT_EQ(director.getDesignResolution().height, 768);
    EXPECT_EQ(director.getResolutionPolicy(), eng::ResolutionPolicy::ShowAll);
    EXPECT_DOUBLE_EQ(director.getFrameInterval(), 1.0 / 60);
}

TEST_F(Launch, SearchPathsAreGameFolderLanguageAndRoot) {
    launch();
    EXPECT_EQ(eng::FileService::instance().getSearchPaths(), (std::vector<std::string>{"", "en", ""}));
    GameApplication::gamePath = "pack";
    app_->configurePath();
    // Still three entries: the second call replaces the list and does not append to it.
    EXPECT_EQ(eng::FileService::instance().getSearchPaths(), (std::vector<std::string>{"pack", "en", ""}));
}

TEST_F(Launch, TheDeviceLanguageNamesTheLanguageFolder) {
    // Both languages get a pack, so the choice of "de" comes from the device language and not from
    // which file happens to exist. The default "en" would show if the device language were
    // ignored.
    writeData("lang/lang.xml", R"(<lang><languages default="en">
        <language en="lang/en.plist"/><language de="lang/de.plist"/></languages></lang>)");
    const char* pack =
        R"(<plist version="1.0"><dict><key>window_title</key><string>T</string></dict></plist>)";
    writeData("lang/en.plist", pack);
    writeData("lang/de.plist", pack);
    // Set before the launch, which picks the language folder.
    eng::Platform::instance().setDeviceLanguage("de");
    launch();
    // A file in the language folder is taken only when the root has none of that name.
    EXPECT_EQ(eng::FileService::instance().getSearchPaths(), (std::vector<std::string>{"", "de", ""}));
}

TEST_F(Launch, DefinesTheSoundAndPlatformMacros) {
    // The two entries use the two accepted forms, a value attribute and a named entry with text.
    // Both are put together from macros for folder and extension, which the launch must have
    // defined before it reads this file.
    writeData("ini/sounds.xml", R"(<sounds>
        <music_mainmenu value="##music_dir##menu##music_ext##"/>
        <entry name="click">##sound_dir##click##sound_ext##</entry>
    </sounds>)");
    launch();
    EXPECT_EQ(macros::parse(kMusicMainMenu), "audio/music/menu.mp3");
    EXPECT_EQ(macros::get("click"), "audio/sound/click.mp3");
    EXPECT_EQ(macros::get("PLATFORM_ANDROID"), "yes");
    EXPECT_EQ(macros::get("USE_HEROROOM"), "no");
    EXPECT_EQ(macros::get("NOUSE_HEROROOM"), "yes");
    EXPECT_EQ(SmartScene::getOpacityBackLayer(), 204);
}

TEST_F(Launch, WithoutASplashTheMainMenuRuns) {
    launch();
    ASSERT_NE(app_->firstScene(), nullptr);
    EXPECT_EQ(app_->firstScene()->getName(), "TitleScene");
    // The first step puts the scene in place, so the running scene is compared after it.
    eng::Director::instance().step(1.0f / 60);
    EXPECT_EQ(eng::Director::instance().getRunningScene(), app_->firstScene());
}

TEST_F(Launch, ThePlayersSoundSettingsAreReadWithTheirDefaults) {
    launch();
    auto& audio = AudioEngine::shared();
    // The writable folder is new and holds no saved settings, so these values are the defaults.
    EXPECT_TRUE(audio.isSoundEnabled());
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.3f);
    audio.setMusicVolume(0.8f);
    audio.soundEnabled(false);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.8f);
    EXPECT_FALSE(audio.isSoundEnabled());
    // The switch is also written to the player's data, as text.
    EXPECT_EQ(UserData::shared().get_string("sound_enabled"), "no");
}

TEST_F(Launch, GoingToTheBackgroundSavesProgressAndStopsTheLoop) {
    launch();
    std::vector<std::string> events;
    auto& dispatcher = eng::Director::instance().eventDispatcher();
    dispatcher.addCustomListener("appDidEnterBackground",
                                 [&](const eng::CustomEvent& e) { events.push_back(e.name); });
    dispatcher.addCustomListener("appWillEnterForeground",
                                 [&](const eng::CustomEvent& e) { events.push_back(e.name); });
    UserData::shared().write("level_passed", 4);
    // The written value is still in memory alone; this makes sure that the file found below comes
    // from going to the background.
    ASSERT_FALSE(std::filesystem::exists(writablePath(kUserDataFile)));

    eng::Platform::instance().notifyDidEnterBackground();
    EXPECT_FALSE(eng::Director::instance().isLooping());
    // A process killed now keeps what was played.
    ASSERT_TRUE(std::filesystem::exists(writablePath(kUserDataFile)));
    // A separate object has to read the file; the shared one would answer from memory even if
    // nothing had been saved.
    UserData reopened;  // what the next process would read
    reopened.open(writablePath(kUserDataFile).string());
    EXPECT_EQ(reopened.get<int>("level_passed"), 4);

    eng::Platform::instance().notifyWillEnterForeground();
    EXPECT_TRUE(eng::Director::instance().isLooping());
    // Comparing the whole list checks the order and that neither event is sent twice.
    EXPECT_EQ(events, (std::vector<std::string>{"appDidEnterBackground", "appWillEnterForeground"}));
}

}  // namespace
