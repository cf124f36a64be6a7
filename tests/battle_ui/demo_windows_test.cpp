// The demo pack's window layouts hold what the windows look for.
#include "battle_ui/game_pause_layer.h"
#include "engine/file_service.h"
#include "markup/layer_ext.h"
#include "markup/ml_menu_item.h"

#include "tests/battle_ui/dialog_fixture.h"

namespace {

// The built demo pack: the hand-written layouts beside the generated pictures.
class DemoWindowsTest : public DialogTest {
protected:
    // The base class prepares the screen and sound first. Then the resource root is moved to the
    // demo content and the file cache cleared, so that layouts are read from the pack and not from
    // texts cached earlier.
    void SetUp() override {
        DialogTest::SetUp();
        eng::FileService::instance().setResourceRoot(REDOUBT_CONTENT_DIR);
        xmlLoader::clearFileCache();
        runScene(LayerExt::create().get());
    }
};

TEST_F(DemoWindowsTest, EveryLayoutHasTheItemsItsWindowFinds) {
    // Each path is a chain of child names: "menu/restart/normal/cost" goes from the menu through
    // the restart button and its normal picture to the price. Renaming a node in a layout breaks
    // the lookup, so both must change together.
    struct Case {
        const char* file;
        std::vector<const char*> paths;
    } cases[] = {
        {"ini/gamescene/pause.xml",
         {"bg", "menu/resume", "menu/restart/normal/cost", "menu/restart/normal/icon",
          "menu/restart/normal/restart_text", "menu/quit", "menu/store", "menu/music_on", "menu/music_off",
          "menu/sound_on", "menu/sound_off", "menu/music_volume", "menu/sound_volume"}},
        {"ini/maings/settings.xml",
         {"bg", "menu/resume", "menu/music_on", "menu/music_off", "menu/sound_on", "menu/sound_off",
          "menu/music_volume", "menu/sound_volume", "menu/fullscreen"}},
        {"ini/gamescene/victory2.xml",
         {"panel/stars/star3", "panel/menu/restart/normal/cost", "panel/menu/close"}},
        {"ini/gamescene/defeat2.xml", {"panel/menu/restart", "panel/menu/close"}},
        {"ini/gamescene/neutral2.xml", {"panel/menu/restart", "panel/menu/close"}},
        {"ini/gamescene/victory.xml",
         {"star1", "star2", "star3", "score/value", "menu/restart/normal/cost", "menu/close"}},
        {"ini/gamescene/defeat.xml", {"score/value", "menu/restart", "menu/close"}},
        {"ini/maings/dialogclosegame.xml", {"menu/yes", "menu/no"}},
        {"ini/dialogs/nofuel.xml", {"menu/yes", "menu/no"}},
    };
    for (const Case& c : cases) {
        auto window = LayerExt::create();
        window->load(c.file);
        // The check does not stop at the first missing node, so one run reports every gap in every
        // layout, with its file and path.
        for (const char* path : c.paths)
            EXPECT_NE(window->getChildByPath(path), nullptr) << c.file << ": " << path;
    }
}

TEST_F(DemoWindowsTest, TheSettingsWindowSwitchesFullScreenPictures) {
    // The settings window is the pause layer without a battle: no scene is passed, only another
    // layout.
    auto settings = GamePauseLayer::create(nullptr, "ini/maings/settings.xml", true);
    ASSERT_TRUE(settings);
    auto* item = dynamic_cast<mlMenuItem*>(settings->getChildByPath("menu/fullscreen"));
    ASSERT_NE(item, nullptr);
    // At the start full screen is off, so the button must show the picture named by its "off"
    // parameter. The "on" picture only has to be named.
    EXPECT_EQ(item->getImageNormal(), item->getParamCollection().get("off"));
    EXPECT_FALSE(item->getParamCollection().get("on").empty());
}

}  // namespace
