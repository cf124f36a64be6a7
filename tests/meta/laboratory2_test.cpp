// The second laboratory: its cards, the description window and buying a level.
#include <gtest/gtest.h>

#include "markup/macros.h"
#include "markup/scroll_menu.h"
#include "meta/laboratory2.h"
#include "meta/tower_description_layer.h"
#include "tests/meta/laboratory_fixture.h"

namespace {

// The fixture keeps the laboratory alive after it leaves the scene, which lets labOpen() judge by
// its parent alone.
class Laboratory2Test : public LaboratoryTest {
protected:
    IntrusivePtr<Laboratory2> open() { return lab = pushLaboratory<Laboratory2>(); }
    // The result is null when the menu has no item of that name or the item is not a tower card.
    LaboratoryTowerItem* card(const std::string& tower) {
        return dynamic_cast<LaboratoryTowerItem*>(lab->getScrollMenu()->getItemByName(tower));
    }
    bool labOpen() const { return lab->getParent() != nullptr; }

    IntrusivePtr<Laboratory2> lab;
};

}  // namespace

TEST_F(Laboratory2Test, EveryTowerWithACardGetsOneInCatalogOrder) {
    open();
    ScrollMenu* menu = lab->getScrollMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getItemsCount(), 4);
    const char* order[] = {"gun", "rocket", "cannon", "ice"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(menu->getItem(i)->getName(), order[i]);
    // The tower without a card file is skipped and logged once, and the other four keep their
    // order.
    EXPECT_EQ(logged("ini/laboratory2/items/tesla.xml: no laboratory card for the tower tesla"), 1);
}

// The card's picture is its "levelimage" + max(L, 1), its text the level, the upgrade mark
// needs a level between 1 and the maximum and the gold, the buy mark level 0.
TEST_F(Laboratory2Test, CardsShowTheLevelAndTheirMarks) {
    struct Case {
        int level, gold;
        const char* picture;
        bool upgrade, buy;
    };
    // Level 0 still shows picture 1, since max(0, 1) is 1. The step from level 2 costs 300, so 300
    // gold shows the upgrade mark and 299 does not. Level 5 is the maximum and shows neither mark,
    // however much gold there is.
    const Case cases[] = {
        {0, 5000, "images/laboratory/icons/gun1.png", false, true},
        {2, 300, "images/laboratory/icons/gun2.png", true, false},
        {2, 299, "images/laboratory/icons/gun2.png", false, false},
        {5, 5000, "images/laboratory/icons/gun5.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " gold " << c.gold);
        setLevel("gun", c.level);
        setGold(c.gold);
        open();
        LaboratoryTowerItem* gun = card("gun");
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(pictureAt(gun, "icon"), c.picture);
        EXPECT_EQ(textAt(gun, "level"), std::to_string(c.level));
        EXPECT_EQ(visibleAt(gun, "upgrade"), c.upgrade);
        EXPECT_EQ(visibleAt(gun, "lock"), c.buy);
        lab->removeFromParent();
    }
}

TEST_F(Laboratory2Test, BuyingALevelChargesSavesReportsAndRefreshesOnlyThatCard) {
    setLevel("gun", 2);
    // Exactly the price of level 3, so a correct charge leaves 0.
    setGold(300);
    open();
    lab->showDescription("gun");
    step(0.1f, 5);
    ASSERT_NE(description(), nullptr);
    // Opening the description is what dispatches this event, before anything is bought.
    EXPECT_EQ(dispatched("lab_clickupgrade"), 1);
    // The count is taken before the purchase, so that a needless refresh of another card would
    // show up as a difference.
    int rocketFetches = card("rocket")->getFetchCount();
    description()->cb_upgrade();
    // The card is refreshed within the callback itself; only the closing of the description needs
    // time to run.
    EXPECT_EQ(textAt(card("gun"), "level"), "3");
    EXPECT_EQ(card("rocket")->getFetchCount(), rocketFetches);
    step(0.1f, 5);
    EXPECT_EQ(level("gun"), 3);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(saved("tower_upgrade_levelgun"), "3");
    EXPECT_EQ(saved("scores_1"), "0");
    EXPECT_EQ(reports.achievements, std::vector<std::string>{"lab_buyupgrade +1"});
    EXPECT_EQ(upgradesReported(), std::vector<std::string>{"gun 3"});
    EXPECT_EQ(description(), nullptr) << "the description closes after a purchase";
}

// Past the end of the laboratory list a level costs 999.
TEST_F(Laboratory2Test, ALevelPastThePriceListCosts999) {
    setLevel("rocket", 2);
    // One short of 999, so nothing is bought. The answer is true all the same, because it tells
    // the description to close, not that a level was gained; level and gold are therefore checked
    // separately.
    setGold(998);
    open();
    EXPECT_TRUE(lab->upgradeTower("rocket")) << "outside dialog mode the laboratory leaves for the shop";
    EXPECT_EQ(level("rocket"), 2);
    EXPECT_EQ(gold(), 998);
    setGold(999);
    // The refused attempt sent the first laboratory away, so a new one is opened.
    open();
    EXPECT_TRUE(lab->upgradeTower("rocket"));
    EXPECT_EQ(level("rocket"), 3);
    EXPECT_EQ(gold(), 0);
}

TEST_F(Laboratory2Test, AFullyResearchedTowerBuysNothing) {
    setLevel("gun", 5);
    setGold(5000);
    open();
    lab->showDescription("gun");
    step(0.1f, 5);
    ASSERT_NE(description(), nullptr);
    // At the maximum the purchase is refused even with plenty of gold: nothing is charged or
    // reported, and both windows stay open.
    description()->cb_upgrade();
    step(0.1f, 5);
    EXPECT_EQ(level("gun"), 5);
    EXPECT_EQ(gold(), 5000);
    EXPECT_TRUE(upgradesReported().empty());
    EXPECT_NE(description(), nullptr) << "nothing bought, the description stays";
    EXPECT_TRUE(labOpen());
}

// In dialog mode the question names the first level's or a later level's dialog and the
// description stays; outside it the map is asked for its shop and the laboratory leaves.
TEST_F(Laboratory2Test, ShortOfGoldTheLaboratoryAsksOrLeaves) {
    struct Case {
        bool dialogs;
        int level;
        const char* call;
        bool answer, stays;
    };
    // 50 gold is too little in all three rows. In dialog mode the answer is false, which keeps the
    // windows open; otherwise it is true and the laboratory goes.
    const Case cases[] = {
        {true, 0, "dialog ini/dialogs/towerunlock.xml", false, true},
        {true, 1, "dialog ini/dialogs/towerupgrade.xml", false, true},
        {false, 1, "shopFromLaboratory", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialogs " << c.dialogs << " level " << c.level);
        // The mode is set before open(), so the laboratory of this case starts with it.
        Config::shared().set("useDialogs", c.dialogs ? "yes" : "no");
        // Calls from the previous case are dropped, so the list must hold exactly one entry.
        shop.calls.clear();
        setLevel("gun", c.level);
        setGold(50);
        open();
        EXPECT_EQ(lab->getUseDialogs(), c.dialogs);
        EXPECT_EQ(lab->upgradeTower("gun"), c.answer);
        step(0.1f, 10);
        EXPECT_EQ(shop.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(level("gun"), c.level);
        EXPECT_EQ(gold(), 50);
        EXPECT_EQ(labOpen(), c.stays);
        lab->removeFromParent();
    }
}

// Outside dialog mode the upgrade answers true, so the description closes with the
// laboratory beneath it and the map is back.
TEST_F(Laboratory2Test, SentToTheShopTheDescriptionAndTheLaboratoryBothClose) {
    setLevel("gun", 1);
    setGold(50);
    open();
    lab->showDescription("gun");
    step(0.1f, 5);
    ASSERT_NE(description(), nullptr);
    description()->cb_upgrade();
    // Enough steps for both windows to finish closing, one after the other.
    step(0.1f, 10);
    EXPECT_EQ(shop.calls, std::vector<std::string>{"shopFromLaboratory"});
    EXPECT_FALSE(labOpen());
    EXPECT_EQ(scene->getGroupCount(), 1u);
}

TEST_F(Laboratory2Test, TheBackKeyClosesTheLaboratory) {
    open();
    back();
    step(0.1f, 10);
    EXPECT_FALSE(labOpen());
}

// ---------------------------------------------------------------- the description window

namespace {

class TowerDescriptionTest : public LaboratoryTest {
protected:
    // The window is built without a laboratory; the callback takes the place of the purchase and
    // always answers true.
    IntrusivePtr<TowerDescriptionLayer> describe(const std::string& tower) {
        return TowerDescriptionLayer::create(
            tower, [] { return true; }, Laboratory2::kDescription);
    }
};

}  // namespace

TEST_F(TowerDescriptionTest, BarsRiseOnlyWhereTheNextLevelIsHigher) {
    setLevel("gun", 2);
    setGold(0);
    auto window = describe("gun");
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* bar;
        const char* text;
        bool visible;
    };
    // From level 2 to 3 only the damage grows, by 2. A value that does not rise gets an empty text
    // and its label is hidden.
    const Case cases[] = {{"dmg", "+2", true}, {"rng", "", false}, {"rte", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(textAt(window.get(), std::string("panel/") + c.bar + "_inc"), c.text);
        EXPECT_EQ(visibleAt(window.get(), std::string("panel/") + c.bar + "_inc"), c.visible);
    }
    EXPECT_EQ(textAt(window.get(), "panel/price/text"), "300");
    // The upgrade button is offered even with 0 gold, so its visibility does not mean that the
    // level can be paid for.
    EXPECT_TRUE(visibleAt(window.get(), "panel/menu/upgrade"));
    // The price macro serves only the load and is gone afterwards, while the next level and the
    // localised name stay defined for later readers.
    EXPECT_FALSE(macros::isDefined("tower_price")) << "the load's macros are erased";
    EXPECT_EQ(macros::get("tower_levelnext"), "3");
    EXPECT_EQ(macros::get("tower_name_localised"), "gun_name");
}

TEST_F(TowerDescriptionTest, AtTheMaximumTheNextLevelIsTheSameAndNothingIsOffered) {
    setLevel("gun", 5);
    setGold(5000);
    // Those macros are erased after the load, so this layout copies them into labels, which keep
    // the text. The brackets make an empty increase visible as "[]".
    write("ini/probe.xml", R"(<d><children>
        <node type="label" name="available" text="##upgrade_availabled##"/>
        <node type="label" name="price" text="##tower_price##"/>
        <node type="label" name="money" text="##enough_money##"/>
        <node type="label" name="inc" text="[##tower_dmg_inc##]"/>
    </children></d>)");
    auto window = TowerDescriptionLayer::create(
        "gun", [] { return true; }, "ini/probe.xml");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textAt(window.get(), "available"), "no");
    // The next level is held at 5, so the price shown is still that of level 5, and no increase is
    // left to show.
    EXPECT_EQ(textAt(window.get(), "price"), "500");
    EXPECT_EQ(textAt(window.get(), "money"), "yes");
    EXPECT_EQ(textAt(window.get(), "inc"), "[]");
    EXPECT_EQ(macros::get("tower_levelnext"), "5");
}

TEST_F(TowerDescriptionTest, ThereIsNoWindowWhilePopUpsAreOff) {
    Config::shared().set("lab_usepopup", "no");
    // Creation returns null in this mode, so a caller must check the result before using the
    // window.
    EXPECT_EQ(describe("gun"), nullptr);
}
