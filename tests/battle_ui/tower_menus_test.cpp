// The build, tower and dig menus on the fixture catalog of tower_menus_fixture.h: what they
// show for the gold at hand, their confirm step, and what the confirm does to the board.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_ui/range_circle.h"
#include "markup/config.h"
#include "tests/battle_ui/tower_menus_fixture.h"

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TEST_F(TowerMenusTest, EachTowerShowsItsButtonWhileTheGoldCoversItsPriceAndItsTwinOtherwise) {
    play();
    openOn(kPlace);
    ASSERT_FALSE(build().isClosed());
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

TEST_F(TowerMenusTest, APriceOfFourDigitsReads999AndTheWholePriceIsCharged) {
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
    EXPECT_FLOAT_EQ(circle->getScaleX(), r / 100);
    EXPECT_FLOAT_EQ(circle->getScaleY(), r / 50 / 0.5f);
}

TEST_F(TowerMenusTest, TheConfirmBuildsLevelOneOnThePlaceAndClosesTheMenu) {
    play();
    setGold(500);
    openOn(kPlace);
    tap(centre(build().getTowerButton("T")));
    tap(centre(build().getConfirmButton()));
    EXPECT_EQ(gold(), 400);
    ASSERT_EQ(board().getParty(GameBoard::kPartyDefenders).size(), 1u);
    Unit* tower = board().getParty(GameBoard::kPartyDefenders).front().get();
    EXPECT_EQ(tower->getName(), "T");
    EXPECT_EQ(tower->getLevel(), 1u);
    EXPECT_EQ(layer().getTowerPlaces().size(), 2u);
    EXPECT_TRUE(build().isClosed());
    EXPECT_TRUE(radiusTowerIsHidden());
    EXPECT_TRUE(contains(notes(), "onconfirm"));
    EXPECT_TRUE(contains(tutorialEvents(), "level7_buildtower"));
}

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
    EXPECT_EQ(build().getConfirmButton()->getPosition(), twin->getPosition());
    tap(centre(build().getConfirmButton()));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(board().getParty(GameBoard::kPartyDefenders).size(), 1u);
}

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
        layer().resetSelectedPlace();
    }
    EXPECT_FALSE(build().isBlocked("T"));
    EXPECT_EQ(build().getTowerButton("T")->getImageNormal(), "images/button.png");
}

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
    tower = board().getParty(GameBoard::kPartyDefenders).front();
    EXPECT_EQ(tower->getLevel(), 2u);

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
    EXPECT_FALSE(placeAt(kDigPlace)->getActive());
    EXPECT_TRUE(visible(dig().getMenuItemByName("confirm")));
}
