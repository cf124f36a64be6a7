// A whole battle of the demo's first level headless, from the loading screen over the map:
// won, restarted from the statistics window, lost, closed, and the loading screen gone.
#include <gtest/gtest.h>

#include "tests/app/demo_fixture.h"

#include "app/first_screen.h"
#include "app/load_level_scene.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/level_statistic_layer.h"
#include "board/game_board.h"
#include "board/score_counter.h"
#include "engine/director.h"

namespace {

class BattleResultFlow : public DemoPackTest {
protected:
    static eng::Scene* running() { return eng::Director::instance().getRunningScene(); }
    static int fuel() { return ScoreCounter::shared().getMoney(ScoreCounter::kFuel); }
    // Runs the callback a button of that description would get, without a tap. A failed ASSERT
    // leaves only this helper, so the test itself goes on after it.
    static void press(LayerExt* window, const std::string& description) {
        MenuCallback callback = window->get_callback_by_description(description);
        ASSERT_TRUE(callback) << description;
        callback(window);
    }
};

// One battle scene serves both results, so each stage starts from the state the one before it
// left.
TEST_F(BattleResultFlow, WinRestartFromTheStatisticsLoseAndCloseThenTheLoadingScreenLeaves) {
    run(200);
    ASSERT_TRUE(openLevelOverMap(0, kGameModeNormal));
    run(2);
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    run(180);
    auto* battle = dynamic_cast<GameScene*>(running());
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getGameLayer(), nullptr);

    // A win with one life lost.
    GameBoard* first = battle->getGameLayer()->getGameBoard();
    // Read before the life is taken, to compare with the new board after the restart.
    const int lives = first->getHealth();
    first->subHealth(1);
    first->finishGame();
    run(30);
    // Held by an owning pointer, because the window's parent is still checked after the restart
    // has removed it from the scene.
    IntrusivePtr<LevelStatisticLayer> won(battle->getStatisticLayer());
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->getResult(), 1) << "a victory";

    // Both figures are taken after the win, so the difference is the restart's alone: from 9 fuel,
    // 8 must remain.
    const int restarts = battle->getRestartCounter();
    const int fuelBefore = fuel();
    press(won.get(), "restart");
    run(2);
    EXPECT_EQ(battle->getRestartCounter(), restarts + 1);
    ASSERT_NE(battle->getGameLayer(), nullptr);
    EXPECT_EQ(battle->getGameLayer()->getGameBoard()->getHealth(), lives) << "a new board, every life back";
    EXPECT_EQ(fuel(), fuelBefore - 1) << "the restart costs its fuel";
    EXPECT_EQ(won->getParent(), nullptr) << "the window is gone";
    EXPECT_EQ(battle->getStatisticLayer(), nullptr);
    EXPECT_EQ(battle->getChildByName("scorelayer"), nullptr) << "with its currency bar";

    // A defeat: every life lost.
    GameBoard* board = battle->getGameLayer()->getGameBoard();
    // Taking exactly the remaining health brings it to zero, and the defeat must follow without a
    // call to finishGame.
    board->subHealth(board->getHealth());
    run(30);
    IntrusivePtr<LevelStatisticLayer> lost(battle->getStatisticLayer());
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getResult(), 0) << "a defeat";

    // Kept from before the close, to show that the same loading scene comes back and not a new
    // one. It is compared only by address.
    auto* loading = LoadLevelScene::getInstance();
    press(lost.get(), "close");
    run(60);
    EXPECT_EQ(running(), loading) << "the loading screen beneath the closed battle";
    // Two seconds at sixty frames each. The check above has to come first, while the loading scene
    // is still the running one.
    run(60 * 2);
    EXPECT_EQ(LoadLevelScene::getInstance(), nullptr) << "it pops itself two seconds later";
    auto* mapScene = dynamic_cast<SmartScene*>(running());
    ASSERT_NE(mapScene, nullptr);
    EXPECT_EQ(mapScene->getName(), "MapScene");
}

}  // namespace
