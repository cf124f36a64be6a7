// The first laboratory: cards, the upgrade and its confirmation, the purchase of towers and
// the choice of the towers taken into battle.
#include <gtest/gtest.h>

#include "engine/menu.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "meta/laboratory.h"
#include "meta/tower_description_layer.h"
#include "tests/engine/texture_test_support.h"
#include "tests/meta/laboratory_fixture.h"

namespace {

// Opens the first laboratory over the test's catalog and reads its cards. The helpers below open()
// use the laboratory it stores, so a test calls it first; levels, gold and settings the cards
// should start with are set before that.
class Laboratory1Test : public LaboratoryTest {
protected:
    IntrusivePtr<Laboratory> open() { return lab = pushLaboratory<Laboratory>(); }
    eng::Node* card(const std::string& tower) const { return lab->getCard(tower); }
    // The cards' inner node is spelled "conteiner" in the paths, and the lookups depend on that
    // spelling.
    std::string body(const std::string& path) const { return "conteiner/" + path; }
    // Marks 1 to 5 of the gun card's indicator as "11100".
    std::string marks() const {
        std::string out;
        for (int mark = 1; mark <= 5; ++mark)
            out += visibleAt(card("gun"), body("main/indicator/" + std::to_string(mark))) ? '1' : '0';
        return out;
    }
    // Also false when the layout has no such menu item.
    bool closeEnabled() const {
        auto* close = dynamic_cast<eng::MenuItem*>(lab->getChildByPath("menu/close"));
        return close && close->isEnabled();
    }
    // The fixture's own reference keeps the laboratory alive after it leaves the scene, so its
    // parent can still be asked.
    bool labOpen() const { return lab->getParent() != nullptr; }

    IntrusivePtr<Laboratory> lab;
};

}  // namespace

// From level 2 the next price is the third, 300, and 250 gold falls short. The card goes back to
// its buttons and no shop is expected.
TEST_F(Laboratory1Test, ConfirmingWithTooLittleGoldOnlyReturnsTheCard) {
    setLevel("gun", 2);
    setGold(250);
    open();
    lab->cb_upgrade("gun");
    EXPECT_TRUE(visibleAt(card("gun"), body("main/menu_confirm")));
    lab->cb_confirm("gun");
    EXPECT_EQ(level("gun"), 2);
    EXPECT_EQ(gold(), 250);
    // setLevel() changed the level in memory only, so an empty answer shows that the refused
    // upgrade saved nothing.
    EXPECT_EQ(saved("tower_upgrade_levelgun"), "");
    EXPECT_TRUE(reports.achievements.empty());
    EXPECT_EQ(dispatched("lab_clickupgrade"), 1);
    EXPECT_EQ(dispatched("lab_clickconfirm"), 1);
    EXPECT_FALSE(visibleAt(card("gun"), body("main/menu_confirm")));
    EXPECT_TRUE(visibleAt(card("gun"), body("main/menu")));
    EXPECT_EQ(marks(), "11000");
}

// Gold equal to the price is enough: 300 - 300 leaves 0.
TEST_F(Laboratory1Test, ConfirmingWithEnoughGoldBuysTheLevel) {
    setLevel("gun", 2);
    setGold(300);
    open();
    EXPECT_EQ(textAt(card("gun"), body("main/menu/gun/normal/cost")), "300");
    lab->cb_upgrade("gun");
    lab->cb_confirm("gun");
    EXPECT_EQ(level("gun"), 3);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(saved("tower_upgrade_levelgun"), "3");
    EXPECT_EQ(reports.achievements, std::vector<std::string>{"lab_buyupgrade +1"});
    EXPECT_EQ(upgradesReported(), std::vector<std::string>{"gun 3"});
    EXPECT_EQ(dispatched("lab_clickconfirm"), 1);
    EXPECT_EQ(marks(), "11100");
    EXPECT_EQ(textAt(card("gun"), body("main/menu/gun/normal/cost")), "400");
    // The button and the confirmation both move on to the price of level 4.
    EXPECT_EQ(textAt(card("gun"), body("main/menu_confirm/cost")), "400");
}

// The confirmation is still reachable from the description window although the card hides
// its buttons; at the maximum it buys nothing and charges nothing.
TEST_F(Laboratory1Test, AFullyResearchedTowerBuysNothingFromItsDescription) {
    setLevel("gun", 5);
    setGold(5000);
    open();
    EXPECT_FALSE(visibleAt(card("gun"), body("main/menu")));
    EXPECT_FALSE(visibleAt(card("gun"), body("main/menu_confirm")));
    EXPECT_EQ(marks(), "11111");
    lab->cb_info("gun");
    step(0.1f, 5);
    ASSERT_NE(description(), nullptr);
    // The next level is held at the maximum, 5, and does not become 6.
    EXPECT_EQ(macros::get("tower_levelnext"), "5");
    // The steps after the press give a delayed purchase time to happen before the gold is checked.
    description()->cb_upgrade();
    step(0.1f, 5);
    EXPECT_EQ(level("gun"), 5);
    EXPECT_EQ(gold(), 5000);
    EXPECT_TRUE(upgradesReported().empty());
    EXPECT_FALSE(visibleAt(card("gun"), body("main/menu")));
    // This call skips the confirmation, so upgradeTower() must refuse at the maximum by itself.
    lab->upgradeTower("gun");
    EXPECT_EQ(gold(), 5000) << "nor when asked directly";
}

// A preview counts one level more, up to the maximum: level 3 lights four marks, level 5 still
// five. Level 0 without a preview has no marks and an empty caption.
TEST_F(Laboratory1Test, TheIndicatorPreviewsTheNextLevel) {
    struct Case {
        int level;
        bool preview;
        const char* marks;
        std::string caption;
    };
    const Case cases[] = {
        {3, true, "11110", "laboratory_tower_level4"},
        {3, false, "11100", "laboratory_tower_level3"},
        {0, false, "00000", ""},
        {5, true, "11111", "laboratory_tower_level5"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " preview " << c.preview);
        setLevel("gun", c.level);
        // The new level is drawn by this call, so one open laboratory serves all the cases.
        lab->setIndicator("gun", c.preview);
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(textAt(card("gun"), body("main/indicator/caption")), c.caption);
    }
}

// A maximum above the five marks of the layout shows the marks there are.
TEST_F(Laboratory1Test, AMaximumAboveFiveShowsTheMarksTheCardHas) {
    // Set before the laboratory opens. At level 6 of 7 the upgrade is still on offer although all
    // five marks are lit; at 7 the buttons go.
    Config::shared().set("maxTowersLevel", "7");
    setLevel("gun", 6);
    open();
    EXPECT_EQ(marks(), "11111");
    EXPECT_EQ(textAt(card("gun"), body("main/indicator/caption")), "laboratory_tower_level6");
    EXPECT_TRUE(visibleAt(card("gun"), body("main/menu")));
    setGold(5000);
    lab->cb_upgrade("gun");
    lab->cb_confirm("gun");
    EXPECT_EQ(level("gun"), 7);
    EXPECT_FALSE(visibleAt(card("gun"), body("main/menu")));
}

// Unlike the marks, the picture has no state for level 0: it shows the first one, with or without
// the preview. Level 2 previews gun3.png, and level 5 stays at gun5.png.
TEST_F(Laboratory1Test, TheLevelPictureStaysBetweenOneAndTheMaximum) {
    struct Case {
        int level;
        bool preview;
        const char* picture;
    };
    const Case cases[] = {
        {0, false, "images/laboratory/icons/gun1.png"},
        {0, true, "images/laboratory/icons/gun1.png"},
        {2, true, "images/laboratory/icons/gun3.png"},
        {5, true, "images/laboratory/icons/gun5.png"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " preview " << c.preview);
        setLevel("gun", c.level);
        lab->setIcon("gun", c.preview);
        EXPECT_EQ(pictureAt(card("gun"), body("icon")), c.picture);
    }
}

TEST_F(Laboratory1Test, TheBarsShowTheLevelOrThePreview) {
    setLevel("gun", 2);
    open();
    EXPECT_EQ(textAt(card("gun"), body("main/dmg")), "laboratory_tower_attack3");
    // Asking for the upgrade already shows level 3 before anything is bought: 40 damage of 100
    // gives 5, and 4 s of 10 gives 5.
    lab->cb_upgrade("gun");
    EXPECT_EQ(textAt(card("gun"), body("main/dmg")), "laboratory_tower_attack5");
    EXPECT_EQ(textAt(card("gun"), body("main/spd")), "laboratory_tower_speed5");
}

TEST_F(Laboratory1Test, ALockedTowerHasADisabledCard) {
    open();
    eng::Node* tesla = card("tesla");
    ASSERT_NE(tesla, nullptr);
    EXPECT_EQ(level("tesla"), 0);
    EXPECT_FALSE(dynamic_cast<eng::MenuItem*>(tesla)->isEnabled());
    EXPECT_EQ(tesla->getOpacity(), 128);
    EXPECT_TRUE(visibleAt(tesla, body("icon_locked")));
    EXPECT_FALSE(visibleAt(tesla, body("main")));
    // The upgrade menu inside the card is disabled on its own, besides being hidden with its
    // parent.
    EXPECT_FALSE(dynamic_cast<eng::Menu*>(getNodeByPath(tesla, body("main/menu")))->isEnabled());
    EXPECT_FALSE(visibleAt(card("gun"), body("icon_locked")));
}

// One card is chosen at full opacity, the others faint; the empty name chooses them all.
TEST_F(Laboratory1Test, SelectingACardFadesTheOthers) {
    open();
    lab->cb_select("rocket");
    // While one card is chosen the others drop to 64; a locked card returns to 128, not to 255,
    // when the choice is lifted.
    EXPECT_EQ(card("rocket")->getOpacity(), 255);
    EXPECT_EQ(card("gun")->getOpacity(), 64);
    lab->selectTower("");
    EXPECT_EQ(card("gun")->getOpacity(), 255);
    EXPECT_EQ(card("tesla")->getOpacity(), 128) << "a locked card stays faint";
}

TEST_F(Laboratory1Test, ATowerWithAGoldPriceIsBoughtFirst) {
    // One gold short of the price of 500: the press leads to the shop and leaves both the gold and
    // the saved purchase alone.
    setGold(499);
    open();
    eng::Node* cannon = card("cannon");
    EXPECT_TRUE(visibleAt(cannon, body("menu_purchase")));
    EXPECT_FALSE(visibleAt(cannon, body("main")));
    EXPECT_EQ(textAt(cannon, body("menu_purchase/text")), "500");
    lab->cb_purchase("cannon");
    EXPECT_EQ(shop.calls, std::vector<std::string>{"shop"});
    EXPECT_EQ(gold(), 499);
    EXPECT_EQ(saved("tower_purchased_cannon"), "");

    setGold(500);
    lab->cb_purchase("cannon");
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(saved("tower_purchased_cannon"), "yes");
    // "0" and not an empty answer: the spent gold is written to the file together with the
    // purchase.
    EXPECT_EQ(saved("scores_1"), "0");
    EXPECT_TRUE(dynamic_cast<eng::MenuItem*>(cannon)->isEnabled());
    EXPECT_TRUE(visibleAt(cannon, body("main")));
    EXPECT_FALSE(visibleAt(cannon, body("menu_purchase")));
}

TEST_F(Laboratory1Test, TheLaboratoryIsLeftOnlyWithEveryPlayableTowerChosen) {
    // Taken out before opening, the ice tower leaves three of four chosen, and the laboratory
    // starts with the choosing buttons instead of the upgrade ones.
    mlTowersInfo::shared().set_playable("ice", false);
    open();
    EXPECT_EQ(textAt(lab.get(), "menu_select/playable_count_text"), "3/4");
    EXPECT_FALSE(closeEnabled());
    EXPECT_TRUE(visibleAt(card("gun"), body("main/menu_playable")));
    EXPECT_FALSE(visibleAt(card("gun"), body("main/menu")));
    lab->cb_close();
    back();
    // Ten steps are longer than a closing takes, so a laboratory still in place means that both
    // the button and the back key were refused.
    step(0.1f, 10);
    EXPECT_TRUE(labOpen());

    // The tesla tower is at level 0, so it cannot fill the open place; the ice tower can.
    lab->cb_playable("tesla", true);
    EXPECT_EQ(textAt(lab.get(), "menu_select/playable_count_text"), "3/4") << "a level-0 tower is refused";
    lab->cb_playable("ice", true);
    EXPECT_EQ(textAt(lab.get(), "menu_select/playable_count_text"), "4/4");
    EXPECT_TRUE(closeEnabled());
    EXPECT_TRUE(visibleAt(card("ice"), body("playable")));
    back();
    step(0.1f, 10);
    EXPECT_FALSE(labOpen());
}

TEST_F(Laboratory1Test, ModesSwitchEveryCardBetweenChoosingAndUpgrading) {
    // The gun at its maximum is the exception to the mode: upgrading shows the rocket's buttons
    // but not the gun's.
    setLevel("gun", 5);
    open();
    lab->cb_mode("select");
    EXPECT_TRUE(visibleAt(card("rocket"), body("main/menu_playable")));
    EXPECT_FALSE(visibleAt(card("rocket"), body("main/menu")));
    lab->cb_mode("upgrade");
    EXPECT_FALSE(visibleAt(card("rocket"), body("main/menu_playable")));
    EXPECT_TRUE(visibleAt(card("rocket"), body("main/menu")));
    EXPECT_FALSE(visibleAt(card("gun"), body("main/menu"))) << "a fully researched tower offers nothing";
}

TEST_F(Laboratory1Test, WithoutPopUpsTheInfoButtonTogglesTheInfoBox) {
    Config::shared().set("lab_usepopup", "no");
    // Without gold the info button appears in its other form, info_no_money.
    setGold(0);
    open();
    EXPECT_FALSE(visibleAt(card("gun"), body("menu_info/info")));
    EXPECT_TRUE(visibleAt(card("gun"), body("menu_info/info_no_money")));
    lab->cb_info("gun");
    EXPECT_EQ(description(), nullptr);
    EXPECT_TRUE(visibleAt(card("gun"), body("info")));
    // The info box and the card's main part take turns: each press shows one and hides the other.
    EXPECT_FALSE(visibleAt(card("gun"), body("main")));
    lab->cb_info("gun");
    EXPECT_FALSE(visibleAt(card("gun"), body("info")));
    EXPECT_TRUE(visibleAt(card("gun"), body("main")));
}

TEST_F(Laboratory1Test, ClosingRemovesTheLaboratoryOnce) {
    open();
    lab->cb_close();
    // The second call comes while the first closing is under way and must change nothing.
    lab->cb_close();
    EXPECT_TRUE(lab->isClosing());
    // After 0.3 s the laboratory is still in the scene, after 0.8 s it is gone. Tests that wait
    // for a closing depend on this delay.
    step(0.1f, 3);
    EXPECT_TRUE(labOpen());
    step(0.1f, 5);
    EXPECT_FALSE(labOpen());
    EXPECT_EQ(scene->getGroupCount(), 1u);
}

// ---------------------------------------------------------------- a layout of the test's own

namespace {

// The same fixture under its own suite name, for tests that replace the copied lab.xml before
// open() reads it.
class LaboratoryPanelTest : public Laboratory1Test {};

}  // namespace

TEST_F(LaboratoryPanelTest, ThePanelIsScaledToTheVisibleWidthFromItsBackground) {
    write("ini/laboratory/lab.xml", R"(<lab>
        <children>
            <node type="node" name="bg" size="1000x500" pos="0x50"/>
            <node type="menu" name="menu"><children><node type="menuitem" name="close" callback="close"/></children></node>
        </children>
    </lab>)");
    open();
    // The visible width over the background's width: 1136 / 1000.
    EXPECT_FLOAT_EQ(lab->getPanelScale(), 1.136f);
    EXPECT_FLOAT_EQ(lab->getChildByName("bg")->getScaleX(), 1.136f);
    EXPECT_FLOAT_EQ(lab->getPanelPosition().x, 568);
    EXPECT_FLOAT_EQ(lab->getPanelPosition().y, 302.4f);
    EXPECT_FLOAT_EQ(lab->getPositionY(), 302.4f) << "the entrance ends at the panel";
    eng::Node* close = lab->getChildByPath("menu/close");
    EXPECT_FLOAT_EQ(close->getPositionX(), 533);
    EXPECT_FLOAT_EQ(close->getPositionY(), 0);
    EXPECT_EQ(lab->getContainer(), lab.get()) << "without a container the cards form the laboratory's row";
    // One card for each tower of the catalog, the locked tesla included.
    EXPECT_EQ(lab->getItemsCount(), 5);
}

// Five cards 180 wide at the scale 1.136 make a row narrower than the screen: it is centred
// in a window the screen's width and 465 x 1.136 high, and only the cards are in it.
TEST_F(LaboratoryPanelTest, WithoutAContainerTheCardsFormACentredRowInAWindow) {
    // Gives the cards the size that the positions below count on.
    eng::test::writePng((root / "images/ui").string(), "card.png", 180, 230);
    write("ini/laboratory/lab.xml", R"(<lab><children>
        <node type="node" name="bg" size="1000x500" pos="0x50"/>
        <node type="menu" name="menu"><children><node type="menuitem" name="close" callback="close"/></children></node>
    </children></lab>)");
    open();
    const eng::Rect& window = lab->getScissorRect();
    EXPECT_FLOAT_EQ(window.size.width, 1136);
    EXPECT_FLOAT_EQ(window.size.height, 465 * 1.136f);
    EXPECT_TRUE(lab->isScissorEnabled());
    // A card is 204.48 wide, so five take 1022.4 of the 1136. Positions are card centres around
    // zero: the first at -408.96, the last at 408.96.
    float cardWidth = 180 * 1.136f;
    EXPECT_FLOAT_EQ(lab->getItem(0)->getPositionX(), -2.5f * cardWidth + cardWidth / 2);
    EXPECT_FLOAT_EQ(lab->getItem(4)->getPositionX(), 2.5f * cardWidth - cardWidth / 2);
    EXPECT_EQ(lab->getContent()->getChildrenCount(), 5u) << "the panel stays outside the row";
    EXPECT_NE(lab->getChildByName("bg"), nullptr);
    // Changing the tower information alone is not enough for this check; setPlayable() brings the
    // card and the close button up to date. The button is still found under the laboratory itself,
    // because only the cards moved into the row.
    mlTowersInfo::shared().set_playable("ice", false);
    lab->setPlayable("ice");
    EXPECT_FALSE(dynamic_cast<eng::MenuItem*>(lab->getChildByPath("menu/close"))->isEnabled());
}
