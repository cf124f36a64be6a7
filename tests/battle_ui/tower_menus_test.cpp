// The build, tower and dig menus on the fixture catalog of tower_menus_fixture.h: what they
// show for the gold at hand, their confirm step, and what the confirm does to the board.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_ui/range_circle.h"
#include "markup/config.h"
#include "tests/battle_ui/tower_menus_fixture.h"

namespace {

// Compares whole strings, so "onclick" does not match "onclickby_T". It says nothing about order
// or repeats, which is enough for looking one entry up in the lists of notes and tutorial events.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// The menu is opened once and the gold changes while it stays open, so the button and its twin
// have to swap on the change of gold itself, not on the next opening.
TEST_F(TowerMenusTest, EachTowerShowsItsButtonWhileTheGoldCoversItsPriceAndItsTwinOtherwise) {
    play();
    openOn(kPlace);
    ASSERT_FALSE(build().isClosed());
    // 100 is the price of T, so 100 and 99 are the two sides of the limit. Going up to 150 and
    // down to 0 makes the pair swap in both directions.
    for (int money : {100, 99, 150, 0}) {
        setGold(money);
        bool affordable = money >= 100;
        EXPECT_EQ(visible(build().getTowerButton("T")), affordable) << money;
        EXPECT_EQ(visible(build().getUnaffordableButton("T")), !affordable) << money;
    }
    EXPECT_EQ(cost(build().getTowerButton("T")), "100");
    EXPECT_EQ(cost(build().getUnaffordableButton("T")), "100");
    // The fourth slot (the seventh item) names no tower: it stays out of sight.
    ASSERT_EQ(build().getItemsCount(), 9);
    EXPECT_EQ(build().getItem(6)->getName(), "tower_name_4");
    EXPECT_FALSE(visible(build().getItem(6)));
}

// The label is capped while the charge is not: 1200 is shown as 999, and the purchase takes 1500 -
// 1200 = 300.
TEST_F(TowerMenusTest, APriceOfFourDigitsReads999AndTheWholePriceIsCharged) {
    // The prices are replaced before play(), so the battle starts with them. The cost list holds
    // one price per level: 1200 to build and 150 for the upgrade to level 2.
    write("ini/towers.xml",
          R"(<towers><tower name="T"><cost value="1200,150"/><sell value="0.5"/></tower></towers>)");
    play();
    setGold(1500);
    openOn(kPlace);
    EXPECT_EQ(cost(build().getTowerButton("T")), "999");
    tap(centre(build().getTowerButton("T")));
    tap(centre(build().getConfirmButton()));
    EXPECT_EQ(gold(), 300);
    EXPECT_EQ(board().getParty(GameBoard::kPartyDefenders).size(), 1u);
}

// Follows the first of the two taps. It selects the tower, puts the confirm over the tapped
// button, fills in the description and shows the range, but spends nothing.
TEST_F(TowerMenusTest, TheFirstTapShowsTheConfirmAtTheButtonWithTheDescriptionAndTheRange) {
    play();
    setGold(500);
    openOn(kPlace);
    mlMenuItem* t = build().getTowerButton("T");
    tap(centre(t));
    mlMenuItem* confirm = build().getConfirmButton();
    EXPECT_TRUE(visible(confirm));
    EXPECT_EQ(confirm->getPosition(), t->getPosition());
    EXPECT_FALSE(visible(build().getUnaffordableConfirmButton()));
    EXPECT_EQ(build().getSelectedTowerName(), "T");
    EXPECT_TRUE(contains(notes(), "onclick"));
    EXPECT_TRUE(contains(notes(), "onclickby_T"));
    // Nothing is built before the confirm.
    EXPECT_EQ(gold(), 500);
    eng::Node* desc = build().getChildByName("desc");
    // The name has to belong to a label directly under "desc", because the result of the cast is
    // used at once.
    auto text = [desc](const char* name) {
        return dynamic_cast<eng::Label*>(desc->getChildByName(name))->getString();
    };
    const mlTowersInfo& info = mlTowersInfo::shared();
    EXPECT_EQ(text("dmg"), std::to_string(info.get_dmg("T", 1)));
    EXPECT_EQ(text("rng"), std::to_string(info.get_rng("T", 1)));
    EXPECT_EQ(text("spd"), std::to_string(info.get_spd("T", 1)));
    EXPECT_EQ(text("name"), "T_name");
    // The circle of 200 x 100 covers the reach on a map tilted by 0.5.
    float r = info.radiusInPixels("T", 1);
    ASSERT_GT(r, 0);
    eng::Node* circle = radiusCircle();
    EXPECT_EQ(circle->getParent(), layer().getObjectsNode());
    EXPECT_EQ(circle->getLocalZOrder(), 99999);
    EXPECT_EQ(circle->getPosition(), placeAt(kPlace)->getPosition());
    // Half the picture's width is 100 and half its height is 50. With r = 100 the scale is 1
    // across and 100 / 50 / 0.5 = 4 upwards, which gives a half height of 200: a tilt of 0.5
    // doubles the reach along y.
    EXPECT_FLOAT_EQ(circle->getScaleX(), r / 100);
    EXPECT_FLOAT_EQ(circle->getScaleY(), r / 50 / 0.5f);
}

// The second tap completes the purchase: 500 - 100 = 400 gold, one defender at level 1, the menu
// closed and the range circle gone.
TEST_F(TowerMenusTest, TheConfirmBuildsLevelOneOnThePlaceAndClosesTheMenu) {
    play();
    setGold(500);
    openOn(kPlace);
    tap(centre(build().getTowerButton("T")));
    tap(centre(build().getConfirmButton()));
    EXPECT_EQ(gold(), 400);
    ASSERT_EQ(board().getParty(GameBoard::kPartyDefenders).size(), 1u);
    // A plain pointer is enough here, since the board keeps the tower alive and nothing removes it
    // before the test ends.
    Unit* tower = board().getParty(GameBoard::kPartyDefenders).front().get();
    EXPECT_EQ(tower->getName(), "T");
    EXPECT_EQ(tower->getLevel(), 1u);
    // The tower uses up its place, so the list of places gets shorter by one. Selling gives the
    // place back, as the test with taps alone shows.
    EXPECT_EQ(layer().getTowerPlaces().size(), 2u);
    EXPECT_TRUE(build().isClosed());
    EXPECT_TRUE(radiusTowerIsHidden());
    EXPECT_TRUE(contains(notes(), "onconfirm"));
    EXPECT_TRUE(contains(tutorialEvents(), "level7_buildtower"));
}

// With 99 gold the twin button leads to the short confirm. The gold then rises to 100 with the
// menu still open, and the real confirm has to take over without another tap on the tower's
// button.
TEST_F(TowerMenusTest, TheShortConfirmNeverBuildsAndBecomesTheRealOneInPlaceWhenGoldArrives) {
    play();
    setGold(99);
    openOn(kPlace);
    mlMenuItem* twin = build().getUnaffordableButton("T");
    tap(centre(twin));
    mlMenuItem* shortConfirm = build().getUnaffordableConfirmButton();
    ASSERT_TRUE(visible(shortConfirm));
    EXPECT_EQ(shortConfirm->getPosition(), twin->getPosition());
    // A tap on it only tells the hints; without a hint taking it the menu stays.
    tap(centre(shortConfirm));
    EXPECT_TRUE(contains(tutorialEvents(), "level_haventgear_build"));
    EXPECT_EQ(gold(), 99);
    EXPECT_TRUE(board().getParty(GameBoard::kPartyDefenders).empty());
    EXPECT_FALSE(build().isClosed());

    setGold(100);
    EXPECT_FALSE(visible(shortConfirm));
    ASSERT_TRUE(visible(build().getConfirmButton()));
    // The twin is hidden by now, but its position still marks the slot, so it shows that the real
    // confirm appeared where the short one was.
    EXPECT_EQ(build().getConfirmButton()->getPosition(), twin->getPosition());
    tap(centre(build().getConfirmButton()));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(board().getParty(GameBoard::kPartyDefenders).size(), 1u);
}

// Two different reasons lock a tower. U is on the list of excluded towers while V is not, and
// still both show the lock on the button and on its twin, and neither can be bought even with 500
// gold.
TEST_F(TowerMenusTest, ExcludedAndUnboughtTowersAreLockedAndATapOnThemOnlyCloses) {
    play();
    setGold(500);
    const std::string lock = "images/gamescene/menucreatetower/menu_lock2.png";
    EXPECT_EQ(build().getExcludedTowers(), std::vector<std::string>{"U"});
    for (const char* tower : {"U", "V"}) {
        openOn(kPlace);
        ASSERT_FALSE(build().isClosed()) << tower;
        EXPECT_TRUE(build().isBlocked(tower));
        EXPECT_EQ(build().getTowerButton(tower)->getImageNormal(), lock) << tower;
        EXPECT_EQ(build().getUnaffordableButton(tower)->getImageNormal(), lock) << tower;
        tap(centre(build().getTowerButton(tower)));
        EXPECT_TRUE(build().isClosed()) << tower;
        EXPECT_FALSE(visible(build().getConfirmButton())) << tower;
        EXPECT_EQ(gold(), 500);
        EXPECT_TRUE(board().getParty(GameBoard::kPartyDefenders).empty());
        // The place stays selected: the next tap on it unmarks it.
        EXPECT_EQ(layer().getSelectedTowerPlaces(), placeAt(kPlace)) << tower;
        // Without this the second round would tap a place that is still selected, which unmarks it
        // instead of opening the menu for V.
        layer().resetSelectedPlace();
    }
    // T is the counterpart: in the same menu, a tower that is not locked keeps its own picture.
    EXPECT_FALSE(build().isBlocked("T"));
    EXPECT_EQ(build().getTowerButton("T")->getImageNormal(), "images/button.png");
}

// With "instanttowerbuild" set, building, upgrading and selling each take one tap. The gold goes
// 500 - 100 = 400, then 400 - 150 = 250, then 250 + 75 = 325. Digging is left out of the setting
// and still asks.
TEST_F(TowerMenusTest, InstantBuildingActsOnTheFirstTapButDiggingKeepsItsConfirm) {
    Config::shared().set("instanttowerbuild", "yes");
    play();
    setGold(500);
    openOn(kPlace);
    tap(centre(build().getTowerButton("T")));
    ASSERT_EQ(board().getParty(GameBoard::kPartyDefenders).size(), 1u);
    EXPECT_EQ(gold(), 400);
    IntrusivePtr<Unit> tower = board().getParty(GameBoard::kPartyDefenders).front();

    openOn(tower.get());
    tap(centre(towerMenu().getMenuItemByName("upgrade")));
    EXPECT_EQ(gold(), 250);
    // The unit is read from the board again, because an upgrade may put another unit in the place
    // of the one held so far.
    tower = board().getParty(GameBoard::kPartyDefenders).front();
    EXPECT_EQ(tower->getLevel(), 2u);

    // This click skips the helper to check two moments: the menu is open as soon as the call
    // returns, and it is still open after the next frame.
    layer().onClickByObject(tower.get());
    ASSERT_FALSE(towerMenu().isClosed()) << "at once";
    step();
    ASSERT_FALSE(towerMenu().isClosed());
    ASSERT_TRUE(visible(towerMenu().getMenuItemByName("sell")));
    tap(centre(towerMenu().getMenuItemByName("sell")));
    EXPECT_TRUE(board().getParty(GameBoard::kPartyDefenders).empty());
    EXPECT_EQ(gold(), 325);

    openOn(kDigPlace);
    ASSERT_FALSE(dig().isClosed());
    tap(centre(dig().getMenuItemByName("dig")));
    // One tap on "dig" has changed nothing on the board; it has just brought up the confirm.
    EXPECT_FALSE(placeAt(kDigPlace)->getActive());
    EXPECT_TRUE(visible(dig().getMenuItemByName("confirm")));
}

// The sale price follows the level the tower has now: 50 at level 1, half of the 100 paid to
// build, and 75 at level 2, half of the 150 for the upgrade.
TEST_F(TowerMenusTest, TheTowerMenuShowsItsPricesUpgradesAndSellsTheCurrentLevel) {
    play();
    setGold(500);
    // buildOn() puts the tower up free of charge: the gold is still 500 when it is checked before
    // the confirm.
    IntrusivePtr<Unit> tower = buildOn(kPlace, "T");
    openOn(tower.get());
    ASSERT_FALSE(towerMenu().isClosed());
    mlMenuItem* upgrade = towerMenu().getMenuItemByName("upgrade");
    EXPECT_EQ(cost(upgrade), "150");
    EXPECT_EQ(cost(towerMenu().getMenuItemByName("upgrade_un")), "150");
    EXPECT_EQ(cost(towerMenu().getMenuItemByName("sell")), "50");
    EXPECT_EQ(radiusCircle()->getPosition(), kPlace);

    tap(centre(upgrade));
    EXPECT_TRUE(towerMenu().isUpgradeMode());
    mlMenuItem* confirm = towerMenu().getMenuItemByName("confirm");
    ASSERT_TRUE(visible(confirm));
    EXPECT_EQ(confirm->getPosition(), upgrade->getPosition());
    EXPECT_EQ(gold(), 500);
    // The confirm charges the price of the next level: 500 - 150 = 350.
    tap(centre(confirm));
    EXPECT_EQ(gold(), 350);
    ASSERT_TRUE(onlyTower());
    EXPECT_EQ(onlyTower()->getLevel(), 2u);
    EXPECT_TRUE(towerMenu().isClosed());

    // The menu is opened again on the unit that the board holds after the upgrade, not on the one
    // from before it.
    tower = onlyTower();
    openOn(tower.get());
    mlMenuItem* sell = towerMenu().getMenuItemByName("sell");
    EXPECT_EQ(cost(sell), "75");
    tap(centre(sell));
    EXPECT_TRUE(towerMenu().isSellMode());
    EXPECT_TRUE(radiusTowerIsHidden());
    // This is the same confirm item as in the upgrade. The menu moves it to the tapped button, and
    // its mode decides what the confirm does.
    ASSERT_TRUE(visible(confirm));
    EXPECT_EQ(confirm->getPosition(), sell->getPosition());
    tap(centre(confirm));
    // The sale adds 75 to the 350 left after the upgrade. The place where the tower stood can then
    // be found again.
    EXPECT_EQ(gold(), 425);
    EXPECT_FALSE(onlyTower());
    EXPECT_TRUE(placeAt(kPlace));
}

// Keeps two limits apart. The level's own cap stops a tower that could still grow and shows the
// lock; at the last level there is nothing to unlock, so neither the lock nor an upgrade is shown.
TEST_F(TowerMenusTest, TheLockShowsAtTheLevelsCapAndNothingShowsAtTheTop) {
    play();
    setGold(500);
    struct Case {
        unsigned level, cap;
        // The rows give level, cap, lock and upgrade. Level 1 under a cap of 3 may grow, level 2
        // under a cap of 2 is locked, and level 3 is the top, so there the cap being reached must
        // not bring up the lock.
        bool lock, upgrade;
    } const cases[] = {{1, 3, false, true}, {2, 2, true, false}, {3, 3, false, false}};
    for (const Case& c : cases) {
        IntrusivePtr<Unit> tower = buildOn(kPlace, "T");
        // A new tower has level 1, so the loop runs level - 1 times, twice for level 3. The result
        // is stored back each time, because the next upgrade and the cap must go to the unit that
        // upgradeTower() returned.
        for (unsigned level = 1; level < c.level; ++level) tower = board().upgradeTower(tower, true, false);
        ASSERT_EQ(tower->getLevel(), c.level);
        tower->setMaxLevelForLevel(c.cap);
        openOn(tower.get());
        EXPECT_EQ(visible(towerMenu().getMenuItemByName("lock")), c.lock) << c.level;
        EXPECT_EQ(visible(towerMenu().getMenuItemByName("upgrade")), c.upgrade) << c.level;
        EXPECT_FALSE(visible(towerMenu().getMenuItemByName("upgrade_un"))) << c.level;
        // A tap on the lock closes the menu and leaves the level as it was.
        if (c.lock) {
            tap(centre(towerMenu().getMenuItemByName("lock")));
            EXPECT_TRUE(towerMenu().isClosed());
            EXPECT_EQ(onlyTower()->getLevel(), c.level);
        }
        // Clears the menu, the selection and the tower, so the next row can build on the same
        // place. In the locked row the menu is closed already.
        layer().closeMenuTower();
        layer().selectUnit(nullptr);
        board().removeTower(tower, false, false);
    }
    // The direct calls to the board neither charged for the upgrades nor paid for the removals,
    // and no tap bought anything, so the gold has not moved.
    EXPECT_EQ(gold(), 500);
}

// 149 is one short of the price of 150, so the menu offers the twin button and, after it, the
// short confirm.
TEST_F(TowerMenusTest, TheShortUpgradeConfirmClosesAndTellsTheHintsWithoutUpgrading) {
    play();
    setGold(149);
    IntrusivePtr<Unit> tower = buildOn(kPlace, "T");
    openOn(tower.get());
    mlMenuItem* upgradeUn = towerMenu().getMenuItemByName("upgrade_un");
    ASSERT_TRUE(visible(upgradeUn));
    EXPECT_FALSE(visible(towerMenu().getMenuItemByName("upgrade")));
    tap(centre(upgradeUn));
    mlMenuItem* shortConfirm = towerMenu().getMenuItemByName("confirm_un");
    ASSERT_TRUE(visible(shortConfirm));
    EXPECT_FALSE(visible(towerMenu().getMenuItemByName("confirm")));
    // Even a board that would take the gold is not asked: the menu's own rule.
    setGold(149);
    tap(centre(shortConfirm));
    // Here the tap closes the menu, unlike the short confirm of the build menu, which stays open
    // when no hint takes the event.
    EXPECT_TRUE(towerMenu().isClosed());
    EXPECT_EQ(onlyTower()->getLevel(), 1u);
    EXPECT_EQ(gold(), 149);
    EXPECT_TRUE(contains(tutorialEvents(), "level_haventgear_upgrade"));
}

// An undug place opens the dig menu and leaves the build menu closed. The cost is 30, so 30 gold
// is just enough and leaves 0, while 29 is refused and stays 29.
TEST_F(TowerMenusTest, DiggingAPlaceTakesTheDigCostOnlyWhenTheGoldCoversIt) {
    play();
    struct Case {
        int gold;
        bool dug;
    } const cases[] = {{30, true}, {29, false}};
    for (const Case& c : cases) {
        setGold(c.gold);
        openOn(kDigPlace);
        ASSERT_FALSE(dig().isClosed()) << c.gold;
        EXPECT_TRUE(build().isClosed());
        // The row's result picks the pair of items: the plain button and confirm when the gold
        // covers the cost, their "_un" twins when it does not.
        const char* button = c.dug ? "dig" : "dig_un";
        const char* confirm = c.dug ? "confirm" : "confirm_un";
        ASSERT_TRUE(visible(dig().getMenuItemByName(button))) << c.gold;
        EXPECT_EQ(cost(dig().getMenuItemByName(button)), "30");
        tap(centre(dig().getMenuItemByName(button)));
        ASSERT_TRUE(visible(dig().getMenuItemByName(confirm))) << c.gold;
        EXPECT_EQ(dig().getMenuItemByName(confirm)->getPosition(),
                  dig().getMenuItemByName(button)->getPosition());
        tap(centre(dig().getMenuItemByName(confirm)));
        EXPECT_TRUE(dig().isClosed());
        EXPECT_EQ(placeAt(kDigPlace)->getActive(), c.dug) << c.gold;
        EXPECT_EQ(gold(), c.dug ? 0 : 29);
        // The paid row comes first on purpose of this check: no refused dig has sent the event
        // yet. With the rows swapped, an event from the earlier round could still be in the list.
        EXPECT_EQ(contains(tutorialEvents(), "level_haventgear_dig"), !c.dug);
        if (c.dug) {
            EXPECT_FALSE(layer().getSelectedTowerPlaces());
        }
        // Makes the place undug and unselected again, since a dug one would no longer open the dig
        // menu in the next round.
        placeAt(kDigPlace)->setActive(false);
        layer().resetSelectedPlace();
    }
}

// The menu moves up as a whole until its lowest button is 10 above the bottom of the screen, while
// the preview moves back by the same amount and stays on the place.
TEST_F(TowerMenusTest, AMenuAtTheBottomEdgeIsRaisedSoEveryButtonStaysTenInsideWithThePreviewOnThePlace) {
    play();
    setGold(500);
    openOn(kBottomPlace);
    ASSERT_FALSE(build().isClosed());
    // How far the menu was raised: without a correction it would stand exactly at the place.
    float shift = build().getPositionY() - kBottomPlace.y;
    EXPECT_GT(shift, 0);
    for (const char* tower : {"T", "U", "V"}) {
        mlMenuItem* b = build().getTowerButton(tower);
        // A bounding box is given in the space of the button's parent, so it goes through the
        // parent's transform to be compared with the screen's edge.
        eng::Rect box = b->getParent()->nodeToWorldTransform().apply(b->getBoundingBox());
        EXPECT_GE(box.minY(), 10 - 0.001f) << tower;
    }
    // The lowest button decides, not the first that needs a shift: T, first by name, would
    // leave V below the edge.
    mlMenuItem* v = build().getTowerButton("V");
    // V ends at 10 and not higher, so the menu is raised by the least amount that is enough.
    EXPECT_NEAR(v->getParent()->nodeToWorldTransform().apply(v->getBoundingBox()).minY(), 10, 0.001f);
    eng::Node* preview = build().getChildByName("preview");
    // The preview's position is relative to the menu, so the menu has to convert it. In world
    // terms the preview is level with the place although the menu is not.
    EXPECT_NEAR(build().convertToWorldSpace(preview->getPosition()).y, kBottomPlace.y, 0.001f);
}

// For a place on the left the description opens to the right, and the other way round, so it has
// the wider part of the screen to itself.
TEST_F(TowerMenusTest, TheDescriptionSitsOnTheSideFacingTheMiddleOfTheScreen) {
    play();
    setGold(500);
    struct Case {
        eng::Vec2 place;
        bool left;
    } const cases[] = {{kPlace, false}, {kBottomPlace, true}};
    for (const Case& c : cases) {
        openOn(c.place);
        ASSERT_FALSE(build().isClosed());
        eng::Node* desc = build().getChildByName("desc");
        EXPECT_EQ(desc->getPositionX(), c.left ? -100 : 100) << c.place.x;
        // The anchor is the edge nearest the menu: 0 at x = 100 makes the text grow to the right,
        // 1 at x = -100 makes it grow to the left. The 0.5 centres it in height.
        EXPECT_EQ(desc->getAnchorPoint(), eng::Vec2(c.left ? 1 : 0, 0.5f)) << c.place.x;
        layer().closeMenuCreateTower();
        layer().resetSelectedPlace();
    }
}

// Opening adds one observer of the battle gold and closing takes it away. An entry left behind
// would let a closed menu go on reacting to the gold.
TEST_F(TowerMenusTest, MenusWatchTheGoldOnlyWhileOpen) {
    play();
    setGold(500);
    auto& observers = ScoreCounter::shared().observer(ScoreCounter::kBattleGold);
    // Counted after play(), so observers that the battle itself added do not disturb the
    // comparison.
    size_t before = observers.size();
    openOn(kPlace);
    EXPECT_EQ(observers.size(), before + 1);
    layer().closeMenuCreateTower();
    EXPECT_EQ(observers.size(), before);
    // A layout without a "disappearance" list is hidden by the menu itself.
    EXPECT_FALSE(dig().isVisible());
}

// Zero would make the division impossible and a negative value would flip the picture, so for
// these the tilt is left out: 50 / 100 = 0.5 across and 50 / 50 = 1 upwards.
TEST_F(TowerMenusTest, AnIsometricValueOfZeroOrLessLeavesTheCircleRound) {
    play();
    for (const char* iso : {"0", "-1"}) {
        // Set after play(), so showRadius() has to take the new value at the call. With a tilt of
        // 0.5 the vertical scale would come out as 50 / 50 / 0.5 = 2.
        Config::shared().set("isometricValue", iso);
        showRadius(layer().getObjectsNode(), kPlace, 50);
        EXPECT_FLOAT_EQ(radiusCircle()->getScaleX(), 0.5f) << iso;
        EXPECT_FLOAT_EQ(radiusCircle()->getScaleY(), 1) << iso;
        hideRadius(layer().getObjectsNode());
        EXPECT_TRUE(radiusTowerIsHidden());
    }
}

// The player's taps, as the mouse gives them, from the place to the sale.
TEST_F(TowerMenusTest, ATowerIsBuiltUpgradedAndSoldWithTapsAlone) {
    play();
    setGold(500);
    const size_t places = layer().getTowerPlaces().size();
    // Gives 0 when no tower stands, so one number tells both whether there is a tower and its
    // level. It asks the board anew at each call, which keeps it right after an upgrade.
    auto level = [this] { return onlyTower() ? int(onlyTower()->getLevel()) : 0; };
    // Checks that the item can be seen before giving its centre, so a press on a hidden button is
    // reported by name.
    auto visibleButton = [](BattleMenu& menu, const char* name) {
        mlMenuItem* item = menu.getMenuItemByName(name);
        EXPECT_TRUE(visible(item)) << name;
        return centre(item);
    };

    press(kPlace);
    ASSERT_FALSE(build().isClosed());
    press(centre(build().getTowerButton("T")));
    press(centre(build().getConfirmButton()));
    EXPECT_EQ(gold(), 400);
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(layer().getTowerPlaces().size(), places - 1);

    // The same point now opens the tower menu, because a tower stands where the place was.
    press(kPlace);
    ASSERT_FALSE(towerMenu().isClosed());
    press(visibleButton(towerMenu(), "upgrade"));
    press(visibleButton(towerMenu(), "confirm"));
    EXPECT_EQ(gold(), 250);
    EXPECT_EQ(level(), 2);
    // An upgrade leaves the places alone; the one under the tower comes back with the sale.
    EXPECT_EQ(layer().getTowerPlaces().size(), places - 1);

    press(kPlace);
    ASSERT_FALSE(towerMenu().isClosed());
    press(visibleButton(towerMenu(), "sell"));
    press(visibleButton(towerMenu(), "confirm"));
    EXPECT_EQ(gold(), 325);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(layer().getTowerPlaces().size(), places);
    EXPECT_TRUE(towerMenu().isClosed());
}

// The zoom of 2 is carried over to the preview once. Applied again at the second opening, it would
// give 4.
TEST_F(TowerMenusTest, TheFirstOpeningScalesTheTowersPreviewsWithTheMapsZoom) {
    play();
    setGold(500);
    layer().getScroller()->setScale(2);
    eng::Node* preview = build().getChildByPath("T_preview");
    ASSERT_TRUE(preview);
    openOn(kPlace);
    EXPECT_FLOAT_EQ(preview->getScaleX(), 2);
    layer().closeMenuCreateTower();
    layer().resetSelectedPlace();
    openOn(kPlace);
    EXPECT_FLOAT_EQ(preview->getScaleX(), 2) << "only the first opening scales";
}

// The circle is shared through the objects node, so something else can take it away while the menu
// is open. The menu notices on its next frame and shows it again at the tower.
TEST_F(TowerMenusTest, TheTowerMenuShowsItsRangeAgainWhenSomethingElseTookIt) {
    play();
    IntrusivePtr<Unit> tower = buildOn(kPlace, "T");
    openOn(tower.get());
    ASSERT_FALSE(radiusTowerIsHidden());
    // Stands for the other user of the circle: it hides the range without telling the menu.
    hideRadius(layer().getObjectsNode());
    step();
    EXPECT_FALSE(radiusTowerIsHidden());
    EXPECT_EQ(radiusCircle()->getPosition(), kPlace);
    EXPECT_FLOAT_EQ(radiusCircle()->getScaleX(), tower->getRadius() / 100);
}
