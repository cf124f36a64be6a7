/*
 * Sends touches into a running battle and checks which tower place is selected, which menu opens
 * and what the interface still remembers of the fingers. The interface keeps a count of fingers
 * that are down and a separate record for those that began on a place; both must be back at
 * nothing once the touches end. Selection and menu go together: marking a place opens its menu,
 * and unmarking or erasing it closes that menu.
 */
#include <gtest/gtest.h>

#include "battle_ui/menu_create_tower.h"
#include "battle_ui/menu_dig.h"
#include "tests/battle_ui/battle_fixture.h"

namespace {
// The battle's first place, the one getTowerPlace(0) answers.
const eng::Vec2 kPlaceA(300, 300);
}

TEST_F(BattleTest, ATapOnAPlaceMarksItAndOpensTheBuildMenuAndASecondTapUnmarksIt) {
    start();
    tap(kPlaceA);
    EXPECT_EQ(layer().getSelectedTowerPlaces(), layer().getTowerPlace(0));
    EXPECT_FALSE(layer().getMenuCreateTower()->isClosed());
    EXPECT_EQ(layer().getMenuCreateTower()->getClickPoint(), kPlaceA);
    EXPECT_TRUE(interface().isTapHandled());
    EXPECT_EQ(dispatched("level0_selectplace"), 1);

    tap(kPlaceA);
    EXPECT_EQ(layer().getSelectedTowerPlaces(), nullptr);
    EXPECT_TRUE(layer().getMenuCreateTower()->isClosed());
    EXPECT_EQ(interface().getTouchCount(), 0);
    EXPECT_TRUE(interface().getTouchInfos().empty());
}

TEST_F(BattleTest, AnInactivePlaceOpensTheDigMenu) {
    start();
    tap({700, 500});
    EXPECT_FALSE(layer().getMenuDig()->isClosed());
    EXPECT_EQ(layer().getMenuDig()->getClickPoint(), eng::Vec2(700, 500));
    EXPECT_TRUE(layer().getMenuCreateTower()->isClosed());
}

// A touch selects only when it ends less than 50 from where it began. A touch that began on
// nothing keeps no record: its start is the engine's, and it began on no node.
TEST_F(BattleTest, OnlyATouchEndingNearItsStartIsATap) {
    struct Case {
        const char* what;
        eng::Vec2 from, to;
        bool marked;
    } cases[] = {
        {"began on A, ended 50 away", kPlaceA, {300, 350}, false},
        {"began on A, ended 49 away", kPlaceA, {300, 349}, true},
        {"began on nothing far off, ended on A", {600, 600}, kPlaceA, false},
        {"began on nothing 45 off, ended on A", {300, 355}, {300, 310}, true},
    };
    for (const Case& c : cases) {
        // Each case begins a battle of its own, because the place marked by the 49 case would
        // otherwise still be marked in the next one.
        start();
        touch(c.from, c.to);
        EXPECT_EQ(layer().getSelectedTowerPlaces() != nullptr, c.marked) << c.what;
        EXPECT_TRUE(interface().getTouchInfos().empty()) << c.what;
        EXPECT_EQ(interface().getTouchCount(), 0) << c.what;
    }
}

TEST_F(BattleTest, TouchesAreCountedPerFingerAndIgnoredWhileTheInterfaceIsDisabled) {
    start();
    auto& events = director().eventDispatcher();
    events.injectTouchBegan(1, kPlaceA);
    events.injectTouchBegan(2, {700, 700});
    EXPECT_EQ(interface().getTouchCount(), 2);
    // Finger 2 began on nothing, so it is counted but leaves no record.
    EXPECT_EQ(interface().getTouchInfos().size(), 1u) << "only the finger on a place is kept";
    events.injectTouchEnded(2, {700, 700});
    EXPECT_EQ(interface().getTouchCount(), 1);
    events.injectTouchEnded(1, kPlaceA);
    EXPECT_EQ(interface().getTouchCount(), 0);
    EXPECT_EQ(layer().getSelectedTowerPlaces(), layer().getTowerPlace(0));

    // The place is already marked, so a tap that got through would unmark it, as a second tap
    // does. Its staying selected proves the tap was ignored.
    interface().setEnabled(false);
    tap(kPlaceA);
    EXPECT_EQ(layer().getSelectedTowerPlaces(), layer().getTowerPlace(0))
        << "a disabled interface takes no tap";
}

TEST_F(BattleTest, AnErasedPlaceLeavesNoSelectionBehind) {
    start();
    tap(kPlaceA);
    TowerPlace* place = layer().getTowerPlace(0);
    // The place is erased while it is selected and its menu is open. Both refer to it, so erasing
    // must clear the one and close the other.
    layer().eraseTowerPlace(place);
    EXPECT_EQ(layer().getSelectedTowerPlaces(), nullptr);
    EXPECT_TRUE(layer().getMenuCreateTower()->isClosed());
    EXPECT_EQ(layer().getTowerPlaces().size(), 1u);
}
