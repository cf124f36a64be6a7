/*
 * Checks how tower places are found by a tap, added to the level, drawn and offered to the build
 * menu. The search squeezes the vertical distance by the isometric value and takes the nearest
 * place in reach; the layer uses such a search for taps and also to refuse a new place where one
 * already answers. The look is tested on places made directly, without a started battle.
 */
#include <gtest/gtest.h>

#include "battle_ui/menu_create_tower.h"
#include "battle_ui/tower_place.h"
#include "tests/battle_ui/battle_fixture.h"

// Places A (300, 300) and B (340, 300) overlap: a tap finds the nearer.
TEST_F(BattleTest, ATapFindsTheNearestPlaceInsideTheSqueezedCircle) {
    // (325, 300) is 25 from A and 15 from B, so B wins. Straight above A, 49 is inside and 51 is
    // outside, which puts the limit around 50.
    struct Case {
        eng::Vec2 at;
        const char* iso;
        int place;  // 0 for A, 1 for B, -1 for none
    } cases[] = {
        {{325, 300}, "1", 1}, {{320, 300}, "1", 0},  // as near to both: the earlier place
        {{300, 349}, "1", 0}, {{300, 351}, "1", -1}, {{300, 326}, "2", -1},  // 26 up is 52 squeezed
    };
    std::vector<IntrusivePtr<TowerPlace>> places;
    for (float x : {300.f, 340.f}) {
        TowerPlaseDef def;
        def.position = eng::Vec2(x, 300);
        places.push_back(TowerPlaceView::create(def));
    }
    for (const Case& c : cases) {
        Config::shared().set("isometricValue", c.iso);
        // The search works with a loaded value, so it is read again after each change of the
        // setting.
        reloadIsometricValue();
        EXPECT_EQ(nearestTowerPlace(places, c.at), c.place) << c.at.x << "," << c.at.y << " iso " << c.iso;
    }
}

TEST_F(BattleTest, ThePlacesOfTheLevelAreNamedAndAPlaceWhereOneAnswersIsRefused) {
    start();
    ASSERT_EQ(layer().getTowerPlaces().size(), 2u);
    EXPECT_EQ(layer().getTowerPlace("towerplace1"), layer().getTowerPlace(1));
    EXPECT_EQ(layer().getTowerPlace(1)->getParent(), layer().getObjectsNode());
    EXPECT_EQ(layer().getTowerPlace(1)->getLocalZOrder(), -500);
    EXPECT_EQ(layer().getTowerPlaceInLocation({320, 300}), layer().getTowerPlace(0));
    EXPECT_EQ(layer().getTowerPlaceIndex({500, 400}), -1);
    TowerPlaseDef def;
    def.position = eng::Vec2(340, 300);
    // (340, 300) is already answered by a place, so nothing is added and the caller gets null.
    EXPECT_EQ(layer().addTowerPlace(def), nullptr);
    EXPECT_EQ(layer().getTowerPlaces().size(), 2u);
}

TEST_F(BattleTest, AnActivePlacePulsesAndAnInactiveOneShowsOneFrame) {
    std::string folder = (root / "images/gamescene").string();
    std::filesystem::create_directories(folder + "/active_slot");
    eng::test::writePng(folder, "unactive_slot.png", 40, 20);
    for (int i = 1; i <= 15; ++i)
        eng::test::writePng(folder + "/active_slot",
                            "active_slot_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png", 60,
                            30);
    TowerPlaseDef def;
    def.active = false;
    auto place = TowerPlaceView::create(def);
    ASSERT_TRUE(place && place->getView());
    // The pictures differ in width, 40 against 60, which tells them apart without their paths.
    EXPECT_EQ(place->getView()->getContentSize().width, 40);
    EXPECT_EQ(place->getView()->getNumberOfRunningActions(), 0u);
    place->setActive(true);
    EXPECT_EQ(place->getView()->getContentSize().width, 60);
    EXPECT_EQ(place->getView()->getNumberOfRunningActions(), 1u);
}

TEST_F(BattleTest, ExcludedTowersReachTheBuildMenu) {
    start();
    layer().excludeTower("gun");
    // The second call must not add the name again: the list still holds one "gun".
    layer().excludeTower("gun");
    EXPECT_EQ(layer().getMenuCreateTower()->getExcludedTowers(), std::vector<std::string>{"gun"});
}
