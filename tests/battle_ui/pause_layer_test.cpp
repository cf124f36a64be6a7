/*
 * Opens the pause window on a scene without a battle, from small layouts written by the tests, and
 * checks what its buttons change. A test opens the window, presses a control by name, steps frames
 * so that fades and removals take place, then looks at the scene and at the shared settings, audio
 * and user data. Those shared objects outlast a window, so the tests compare with a value read
 * beforehand or set what they need first. The last test covers the question that closes the
 * application.
 */
#include "battle_ui/game_pause_layer.h"

#include <fstream>
#include <iterator>

#include "battle_ui/application_exit.h"
#include "battle_ui/dialog_restart_game.h"
#include "engine/platform.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/ml_menu_item.h"
#include "markup/user_data.h"

#include "tests/battle_ui/dialog_fixture.h"

namespace {

// A window without a battle (the map's settings window) on a running scene.
class PauseLayerTest : public DialogTest {
protected:
    // The main layer has to exist before the scene, which is started on it.
    void SetUp() override {
        DialogTest::SetUp();
        main = LayerExt::create();
        scene = runScene(main.get());
    }
    IntrusivePtr<GamePauseLayer> open(const std::string& layout, bool bar = true) {
        write("pause.xml", layout);
        // Every layout goes to the same file name, so without this the loader could answer with
        // the one it read before.
        xmlLoader::clearFileCache();
        auto pause = GamePauseLayer::create(nullptr, "pause.xml", bar);
        // A window that could not be created is answered as null and not pushed; a caller that
        // expects one has to check.
        if (pause) scene->pushLayer(pause.get(), true);
        step();
        return pause;
    }

    IntrusivePtr<LayerExt> main;
    IntrusivePtr<SmartScene> scene;
};

// options_parent is the path put before the control names, so the window finds "music_on" as
// "menu/music_on". The on and off pictures of "fullscreen" are the names its test expects back.
constexpr const char* kAudioLayout = R"(<pause><paramcollection options_parent="menu/"/><children>
    <node type="menu" name="menu"><children>
      <node type="menuitem" name="music_on"/><node type="menuitem" name="music_off"/>
      <node type="menuitem" name="sound_on"/><node type="menuitem" name="sound_off"/>
      <node type="slider" name="sound_volume"/><node type="slider" name="music_volume"/>
      <node type="menuitem" name="fullscreen"><paramcollection on="on.png" off="off.png"/></node>
    </children></node></children></pause>)";

// The scale is the smaller of the two fits and at most 1. 512x1536 is narrow enough but must halve
// for its height, 768 / 1536, while 1024x384 has room above and is not enlarged. Without a "bg"
// node the scale stays 1.
TEST_F(PauseLayerTest, ThePanelScalesDownToFitTheScreen) {
    struct Case {
        const char* bg;
        float scale;
    } cases[] = {{R"(<node type="node" name="bg" size="2048x1536"/>)", 0.5f},
                 {R"(<node type="node" name="bg" size="1024x384"/>)", 1.0f},
                 {R"(<node type="node" name="bg" size="512x1536"/>)", 0.5f},
                 {"", 1.0f}};
    for (const Case& c : cases) {
        auto pause = open(std::string("<pause><children>") + c.bg + "</children></pause>");
        ASSERT_TRUE(pause);
        EXPECT_FLOAT_EQ(pause->getPanelScale(), c.scale) << c.bg;
        // The entrance animates the scale, so it must end on the panel's own scale and not on 1.
        step(kFadeDuration);
        EXPECT_FLOAT_EQ(pause->getScale(), c.scale) << "after the entrance";
        pause->removeFromParent();
        step();
    }
}

TEST_F(PauseLayerTest, RestartButtonsFollowTheFuelSetting) {
    // With fuel on, a layout that has "restart_fuel" swaps it in for the plain button. A layout
    // without it keeps the plain button, shows price and icon on it and lifts the text from 10 by
    // kRestartTextLift. With fuel off nothing but the plain button shows.
    struct Case {
        const char* useFuel;
        bool withFuelButton;
        bool plainShown, fuelShown, priceShown;
        float textY;
    } cases[] = {{"no", true, true, false, false, 10},
                 {"yes", true, false, true, false, 10},
                 {"yes", false, true, false, true, 10 + kRestartTextLift},
                 {"no", false, true, false, false, 10}};
    for (const Case& c : cases) {
        // Set before the window opens, so that the buttons are arranged under this setting.
        Config::shared().set("useFuel", c.useFuel);
        std::string layout = R"(<pause><children><node type="menu" name="menu"><children>
            <node type="node" name="restart"><children><node type="node" name="normal"><children>
              <node type="node" name="restart_text" y="10"/><node type="node" name="icon" visible="no"/>
              <node type="label" name="cost" visible="no"/></children></node></children></node>)";
        if (c.withFuelButton) layout += R"(<node type="menuitem" name="restart_fuel" visible="no"/>)";
        auto pause = open(layout + "</children></node></children></pause>");
        eng::Node* restart = pause->getChildByPath("menu/restart");
        eng::Node* fuel = pause->getChildByPath("menu/restart_fuel");
        ASSERT_NE(restart, nullptr);
        EXPECT_EQ(restart->isVisible(), c.plainShown) << c.useFuel << c.withFuelButton;
        // Null in the two cases whose layout leaves the button out.
        if (fuel) {
            EXPECT_EQ(fuel->isVisible(), c.fuelShown);
        }
        EXPECT_EQ(pause->getChildByPath("menu/restart/normal/cost")->isVisible(), c.priceShown);
        EXPECT_EQ(pause->getChildByPath("menu/restart/normal/icon")->isVisible(), c.priceShown);
        EXPECT_FLOAT_EQ(pause->getChildByPath("menu/restart/normal/restart_text")->getPositionY(), c.textY);
        pause->removeFromParent();
    }
}

TEST_F(PauseLayerTest, AudioSwitchesShowTheOtherStateAndSlidersSetVolumes) {
    auto pause = open(kAudioLayout);
    AudioEngine& audio = AudioEngine::shared();
    ASSERT_TRUE(audio.isMusicEnabled());
    eng::Node* musicOn = pause->getChildByPath("menu/music_on");
    eng::Node* musicOff = pause->getChildByPath("menu/music_off");
    EXPECT_TRUE(musicOn->isVisible());
    EXPECT_FALSE(musicOff->isVisible());
    // A switch is named for the state it shows, not for what it does: pressing "music_on" turns
    // the music off and brings up "music_off".
    press(pause.get(), "music_on");
    EXPECT_FALSE(audio.isMusicEnabled());
    EXPECT_FALSE(musicOn->isVisible());
    EXPECT_TRUE(musicOff->isVisible());
    press(pause.get(), "music_off");
    EXPECT_TRUE(audio.isMusicEnabled());
    press(pause.get(), "sound_on");
    EXPECT_FALSE(audio.isSoundEnabled());
    EXPECT_TRUE(pause->getChildByPath("menu/sound_off")->isVisible());

    for (const char* name : {"sound_volume", "music_volume"}) {
        auto* slider = dynamic_cast<mlSlider*>(pause->getChildByPath(std::string("menu/") + name));
        ASSERT_NE(slider, nullptr);
        slider->setProgress(0.4f);
        // The slider is passed along as the sender, so the handler has the control whose progress
        // it is to apply.
        press(pause.get(), name, slider);
    }
    // The sound is still switched off from the step above; its volume is set all the same.
    EXPECT_FLOAT_EQ(audio.getSoundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.4f);
}

TEST_F(PauseLayerTest, FullscreenIsSavedAndAsksToCloseUnlessTheLayoutSavesItself) {
    for (bool saveButton : {false, true}) {
        std::string layout = kAudioLayout;
        // A replacement of length 0 only inserts, so the new attribute lands in front of
        // options_parent inside the paramcollection tag.
        if (saveButton) layout.replace(layout.find("options_parent"), 0, R"(use_save_button="yes" )");
        auto pause = open(layout);
        // Read anew on each pass, because the first pass leaves the setting flipped. The two
        // passes thus cover switching in both directions.
        const bool before = UserData::shared().get<bool>("fullscreen", false);
        const size_t groups = scene->getGroupCount();
        press(pause.get(), "fullscreen");
        EXPECT_EQ(UserData::shared().get<bool>("fullscreen", false), !before);
        // Read from the file itself, since the value in memory would look right even if nothing
        // had been saved.
        std::ifstream saved(eng::FileService::instance().getWritablePath() + kUserDataFile);
        std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<fullscreen value=\"" + boolToStr(!before) + "\""), std::string::npos) << text;
        auto* item = dynamic_cast<mlMenuItem*>(pause->getChildByPath("menu/fullscreen"));
        EXPECT_EQ(item->getImageNormal(), before ? "off.png" : "on.png");
        // The question arrives as a pushed layer and adds one group to the scene. With a save
        // button in the layout nothing may be pushed.
        EXPECT_EQ(scene->getGroupCount(), saveButton ? groups : groups + 1) << "the close question";
        pause->removeFromParent();
        step();
    }
}

TEST_F(PauseLayerTest, ResumeRemovesTheBarItAddedButNotOneAlreadyThere) {
    // The window shares a currency bar already on the scene and adds one only when there is none.
    // On leaving it may remove just the bar it added.
    for (bool barThere : {false, true}) {
        IntrusivePtr<ScoreLayer> existing;
        if (barThere) {
            existing = ScoreLayer::create();
            scene->addChild(existing.get(), 999);
        }
        auto pause = open("<pause/>");
        eng::Node* bar = scene->getChildByName("scorelayer");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(pause->getCurrencyBar().hasAdded(), !barThere);
        press(pause.get(), "resume");
        step(kFadeDuration);
        // One more frame after the fade, in which the removal is complete.
        step();
        EXPECT_EQ(pause->getParent(), nullptr) << "the window is gone";
        EXPECT_EQ(scene->getChildByName("scorelayer"), barThere ? existing.get() : nullptr);
        if (existing) existing->removeFromParent();
    }
}

TEST_F(PauseLayerTest, TheBackKeyResumes) {
    auto pause = open("<pause/>");
    back();
    step(kFadeDuration);
    step();
    EXPECT_EQ(pause->getParent(), nullptr);
}

TEST_F(PauseLayerTest, TheCloseQuestionEndsTheApplicationAfterTheBackgroundSaveOrCloses) {
    write(kDialogCloseGameFile, "<dialog/>");
    int saves = 0;
    // The handler refers to the local counter, so it is taken off again before the test returns.
    eng::Platform::instance().setBackgroundHandler([&] { ++saves; });
    auto dialog = DialogRestartGame::create();
    scene->pushLayer(dialog.get(), true);
    step();
    // The count belongs to the class and may already be above 0, so only the difference is
    // checked.
    const int ends = ApplicationExit::endCount();
    dialog->get_callback_by_description("no")(dialog.get());
    step();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(ApplicationExit::endCount(), ends);
    // The window was closed by "no" and has no parent now, but the pointer held here keeps it
    // alive, so its other answer can still be called. That answer must save once and then end the
    // application.
    dialog->get_callback_by_description("yes")(dialog.get());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ApplicationExit::endCount(), ends + 1);
    EXPECT_FALSE(director().isLooping()) << "without a closer the run stops";
    eng::Platform::instance().setBackgroundHandler(nullptr);
}

}  // namespace
