// The demo pack's way into a battle and back: the title, the map over it, a flag's launch
// window, the loading screen over the map.
#include <gtest/gtest.h>

#include "tests/app/demo_fixture.h"

#include <filesystem>

#include "app/first_screen.h"
#include "app/game_application.h"
#include "app/load_level_scene.h"
#include "battle_ui/application_exit.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "board/game_board.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "engine/texture.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "meta/main_gs.h"
#include "meta/map_layer.h"

namespace {

class MapFlow : public DemoPackTest {
protected:
    static eng::Scene* running() { return eng::Director::instance().getRunningScene(); }
    // Gives null when the running scene is not a SmartScene or its main layer is not a MainGS, so
    // a non-null result also proves that the title is on top.
    static MainGS* title() {
        auto* scene = dynamic_cast<SmartScene*>(running());
        return scene ? dynamic_cast<MainGS*>(scene->getMainLayer()) : nullptr;
    }
};

TEST_F(MapFlow, TwoQuickTapsOnPlayPushOneMapOverTheTitle) {
    run(200);
    MainGS* menu = title();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(running()->getName(), "TitleScene");
    auto play = menu->get_callback_by_description("pushGame");
    play(nullptr);
    // The second call comes before any frame has run, so it arrives while the first push is still
    // fresh. The scene count of 2 below is the title plus a single map.
    play(nullptr);
    run(2);
    auto* map = dynamic_cast<SmartScene*>(running());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getName(), "MapScene");
    EXPECT_EQ(eng::Director::instance().getSceneCount(), 2u);

    auto* layer = dynamic_cast<MapLayer*>(map->getMainLayer());
    ASSERT_NE(layer, nullptr);
    run(60);
    eng::Node* flag = layer->getLocationsMenu()->getItemByName("flag0");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->isVisible());
    EXPECT_FLOAT_EQ(flag->getScaleX(), 1);
    EXPECT_FLOAT_EQ(flag->getScaleY(), 1);

    // Back on the map: the title answers again.
    eng::Director::instance().popScene();
    run(2);
    EXPECT_EQ(title(), menu);
    // Pushing again from the same menu object shows that whatever swallowed the second tap does
    // not outlast the visit to the map.
    menu->pushGame();
    run(2);
    EXPECT_EQ(running()->getName(), "MapScene");
}

TEST_F(MapFlow, TheBackKeyOnTheTitleEndsTheGame) {
    bool ended = false;
    ApplicationExit::setCloser([&] { ended = true; });
    run(200);
    ASSERT_NE(title(), nullptr);
    eng::Director::instance().eventDispatcher().injectKey(eng::KeyCode::Back);
    // Cleared while the local flag is still alive, because the closer holds a reference to it.
    ApplicationExit::setCloser(nullptr);
    EXPECT_TRUE(ended);
}

TEST_F(MapFlow, ALevelOpenedForAuthorsReturnsToTheMap) {
    run(200);
    ASSERT_TRUE(openLevelOverMap(0, kGameModeNormal));
    run(2);
    EXPECT_NE(LoadLevelScene::getInstance(), nullptr);
    // Title, map and loading screen: the call put the map under the level although the test never
    // opened it, so leaving the level has a map to return to.
    EXPECT_EQ(eng::Director::instance().getSceneCount(), 3u);
}

// Taps the middle of a node, as a finger would.
void tapOn(eng::Node* node) {
    // A failed assertion leaves only this helper; the calling test carries on with its next step.
    ASSERT_NE(node, nullptr);
    eng::Size size = node->getContentSize();
    // The middle is in the node's own coordinates, so a 100 by 40 node gives (50, 20), and it has
    // to be converted to world space before the tap is sent.
    eng::Director::instance().eventDispatcher().injectTap(
        node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

TEST_F(MapFlow, AWonBattleOpensTheNextFlagAndTheStarsOutliveTheProcess) {
    run(200);
    ASSERT_NE(title(), nullptr);
    tapOn(title()->getChildByPath("mainmenu/play"));
    run(2);
    auto* mapScene = dynamic_cast<SmartScene*>(running());
    ASSERT_NE(mapScene, nullptr);
    auto* map = dynamic_cast<MapLayer*>(mapScene->getMainLayer());
    ASSERT_NE(map, nullptr);
    // The flag gets the same 60 frames after which the first map test finds it visible and at full
    // scale.
    run(60);
    tapOn(map->getLocationsMenu()->getItemByName("flag0"));
    run(30);
    // The launch window is looked up as a child of the map scene, not of the map layer; the cast
    // gives access to the path lookup used for its button.
    auto* window = dynamic_cast<NodeExt*>(mapScene->getChildByName("choose"));
    ASSERT_NE(window, nullptr);
    tapOn(window->getChildByPath("normal/menu/play"));
    run(2);
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    run(180);
    auto* battle = dynamic_cast<GameScene*>(running());
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getGameLayer(), nullptr);
    // The battle is won at once with every life left; closing its result returns to the map.
    battle->getGameLayer()->getGameBoard()->finishGame();
    run(30);
    // This has to be read before the battle closes: the value is 2 after the win and 0 once the
    // map is back.
    EXPECT_EQ(UserData::shared().get_int("lastgameresult"), 2);
    battle->closeLevel();
    run(60 * 3);
    // The same scene object must return, not a new map, which is why the earlier map pointer can
    // still be used below.
    ASSERT_EQ(running(), mapScene);
    EXPECT_EQ(UserData::shared().level_getCountPassed(), 1);
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), 3);
    EXPECT_EQ(UserData::shared().get_int("lastgameresult"), 0);
    ASSERT_NE(map->getLocationsMenu()->getItemByName("flag1"), nullptr);
    EXPECT_FALSE(map->getPathDots().empty());

    // A new process on the same player data keeps the progress.
    app_.reset();
    // The scene, map and battle pointers taken above must not be used past this point; the new map
    // is found through the running scene instead. The file roots are set again before launch, and
    // the unchanged writable folder is what carries the progress over.
    eng::resetProcessState();
    auto& files = eng::FileService::instance();
    files.setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
    files.setWritablePath(writable_.string() + "/");
    app_ = std::make_unique<GameApplication>();
    app_->applicationDidFinishLaunching();
    run(200);
    ASSERT_NE(title(), nullptr);
    title()->pushGame();
    run(2);
    auto* again = dynamic_cast<SmartScene*>(running());
    ASSERT_NE(again, nullptr);
    auto* reopened = dynamic_cast<MapLayer*>(again->getMainLayer());
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->getLocationsMenu()->getItemByName("flag1"), nullptr);
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), 3);
}

}  // namespace
