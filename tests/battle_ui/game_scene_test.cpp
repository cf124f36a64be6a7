/*
 * Checks what the scene and its layer do around the fighting itself: charging for a restart and
 * swapping in a new layer, opening the gift window on schedule, and showing a tower's menu on a
 * tap. Money, user data and the window factories are shared objects, so each test sets the ones it
 * relies on before start() or before each case.
 */
#include <gtest/gtest.h>

#include "battle_ui/battle_windows.h"
#include "battle_ui/menu_tower.h"
#include "tests/battle_ui/battle_fixture.h"
#include "units/unit.h"

TEST_F(BattleTest, ARestartIsPaidWithTheLevelsPriceAndPlaysTheLevelOnANewLayer) {
    // With fuel off, the level is paid for in gold.
    Config::shared().set("useFuel", "no");
    write("ini/levels.xml", R"(<levels><level_1 gold="50"/></levels>)");
    // Starting takes 50 of the 60. The 10 left cannot pay for a restart, which must then be
    // refused with the old layer kept.
    ScoreCounter::shared().setMoney(ScoreCounter::kGold, 60, false);
    start();
    EXPECT_EQ(ScoreCounter::shared().getMoney(ScoreCounter::kGold), 10) << "the level's entry price";
    // Ids are compared instead of addresses, since a new layer may be allocated where the old one
    // was.
    uint64_t first = layer().objectId();
    EXPECT_FALSE(scene->tryRestartLevel(nullptr));
    EXPECT_EQ(layer().objectId(), first);

    ScoreCounter::shared().setMoney(ScoreCounter::kGold, 100, false);
    EXPECT_TRUE(scene->tryRestartLevel(nullptr));
    EXPECT_NE(layer().objectId(), first);
    // The old layer is replaced, not covered by the new one.
    EXPECT_EQ(scene->getGameLayers().size(), 1u);
    EXPECT_EQ(scene->getRestartCounter(), 1);
    EXPECT_EQ(scene->getMainLayer(), &layer());
    EXPECT_EQ(layer().getTowerPlaces().size(), 2u);
    frames(2);
    EXPECT_TRUE(interface().getEnabled());
}

TEST_F(BattleTest, TheGiftWindowOpensAtTheWaveItsScheduleNames) {
    int opened = 0;
    // The shared factory captures a local variable by reference, so it has to be cleared before
    // this test returns.
    BattleWindows::shared().userGifts = [&opened](GameScene*) {
        ++opened;
        return IntrusivePtr<eng::Layer>(LayerExt::create());
    };
    struct Case {
        const char* schedule;
        int counter;
        int opened;
    } cases[] = {
        {R"(<gifts><levels/></gifts>)", 0, 1},  // no schedule: at wave 0 of every level
        {R"(<gifts><levels><l level="0" wave="0"/></levels></gifts>)", 0, 1},
        {R"(<gifts><levels><l level="0" wave="0"/></levels></gifts>)", 1, 0},  // given already
        {R"(<gifts><levels><l level="3" wave="0"/></levels></gifts>)", 0, 0},
    };
    for (const Case& c : cases) {
        write("ini/usersgift.xml", c.schedule);
        // A counter of 1 marks the gift as given, so the matching schedule in the third case opens
        // nothing.
        UserData::shared().write("gift_counter", c.counter);
        opened = 0;
        start();
        frames(10);
        EXPECT_EQ(opened, c.opened) << c.schedule << " counter " << c.counter;
    }
    BattleWindows::shared().userGifts = nullptr;
}

TEST_F(BattleTest, ATapOnATowerOpensItsMenuAndASecondTapClosesIt) {
    write("ini/units/tower.xml", R"(<unit type="unit" unittype="tower" health="5"/>)");
    write("ini/units/quiet.xml",
          R"(<unit type="unit" unittype="tower" health="5"><paramcollection showmenu="no"/></unit>)");
    start();
    GameBoard* board = layer().getGameBoard();
    auto tower = Unit::create(board, "ini/units", "tower.xml");
    auto quiet = Unit::create(board, "ini/units", "quiet.xml");
    ASSERT_TRUE(tower && quiet);
    tower->setPosition(600, 650);
    quiet->setPosition(900, 650);
    layer().addObject(tower.get(), 0);
    layer().addObject(quiet.get(), 0);

    // The tap lands 5 points beside the tower's position and must still select it.
    tap({605, 650});
    EXPECT_EQ(layer().getSelectedUnit(), tower.get());
    EXPECT_FALSE(layer().getMenuTower()->isClosed());
    EXPECT_EQ(layer().getMenuTower()->getUnit(), tower.get());
    EXPECT_TRUE(interface().isTapHandled());
    // The same point again: selection and menu are both dropped.
    tap({605, 650});
    EXPECT_EQ(layer().getSelectedUnit(), nullptr);
    EXPECT_TRUE(layer().getMenuTower()->isClosed());

    tap({900, 650});
    EXPECT_EQ(layer().getSelectedUnit(), nullptr) << "a tower that shows no menu";
    EXPECT_TRUE(layer().getMenuTower()->isClosed());
}
