// The bonus-item box on a headless board: arming a kind, dropping it near a route, refusals.
#include <gtest/gtest.h>

#include "battle_ui/box_menu.h"
#include "battle_ui/tutorial_manager.h"
#include "board/bonus_items_storage.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"

namespace {

class BoxMenuTest : public BoardTest {
protected:
    // All files and settings are written before load(), and the item counts and selection before
    // the box is created, because the box takes its kinds and labels from them. The player starts
    // with two items of kind 1 and none of kind 2.
    void SetUp() override {
        BoardTest::SetUp();
        // The limit of 40 decides the drops below: a point at y 30 is accepted and one at y 200 is
        // refused.
        write("ini/skills.xml", R"(<skills><params distance_to_road="40"/></skills>)");
        write("ini/bonusitems.xml", R"(<items><mine default="1"/><wall default="2"/></items>)");
        write("ini/units/mine.xml", R"(<unit type="unit" unittype="other" unitlayer="earth" health="1"/>)");
        write("ini/units/wall.xml", R"(<unit type="unit" unittype="other" unitlayer="earth" health="1"/>)");
        Config::shared().set("levelMapSize", "2000x2000");
        Config::shared().set("bonusItemsSlotsCount", "3");
        writeWaves("");
        load(1);
        UserData::shared().write("bonusitem1", 2);
        UserData::shared().write("bonusitem2", 0);
        BonusItemsStorage::shared().selectItem(1);
        BonusItemsStorage::shared().selectItem(2);
        BoxMenu::Hooks hooks;
        // The hooks record instead of drawing: a count of armings and the place handed over at
        // each refusal.
        hooks.onArmed = [this] { ++armings; };
        hooks.onRefused = [this](const eng::Vec2& at) { refusedAt.push_back(at); };
        box = BoxMenu::create(board.get(), "", hooks);
        ASSERT_TRUE(box);
    }
    void TearDown() override {
        // The box was created on the board, so it is released before the base class takes the
        // board down.
        box.reset();
        BoardTest::TearDown();
    }
    static int items(int kind) { return UserData::shared().bonusitem_count(kind); }

    IntrusivePtr<BoxMenu> box;
    int armings = 0;
    std::vector<eng::Vec2> refusedAt;
};

TEST_F(BoxMenuTest, TheBoxShowsTheChosenKindsWithTheirCounts) {
    EXPECT_EQ(box->getKinds(), (std::vector<int>{1, 2}));
    ASSERT_NE(box->getCountLabel(1), nullptr);
    EXPECT_EQ(box->getCountLabel(1)->getString(), "2");
    EXPECT_EQ(box->getCountLabel(2)->getString(), "0");
    // The label does not have to follow the player data by itself; refresh() is what brings 0 + 3
    // into view.
    UserData::shared().bonusitem_add(2, 3);  // loot brought items
    box->refresh();
    EXPECT_EQ(box->getCountLabel(2)->getString(), "3");
}

TEST_F(BoxMenuTest, TheKindsChosenBeforeTheBattleComeFromThePlayerData) {
    BonusItemsStorage::shared().unselectItem(1);
    BonusItemsStorage::shared().unselectItem(2);
    // With the storage emptied the box falls back on this list, where each kind is followed by a
    // comma, so "2," means kind 2 alone.
    UserData::shared().write_string("selectedbonusitems", "2,");
    auto stored = BoxMenu::create(board.get(), "", {});
    EXPECT_EQ(stored->getKinds(), std::vector<int>{2});
}

TEST_F(BoxMenuTest, AnArmedItemIsDroppedNearARouteAndRefusedFarFromIt) {
    box->onClickKind(2);
    EXPECT_FALSE(box->isItemSelected()) << "a kind without items does not arm";
    box->onClickKind(1);
    EXPECT_EQ(box->getArmedKind(), 1);
    EXPECT_EQ(armings, 1);

    const size_t defenders = board->getParty(GameBoard::kPartyDefenders).size();
    // The first point is the place on the board and decides the outcome. The second is passed on
    // unchanged to the refusal hook, which is why (7, 8) is expected there.
    EXPECT_FALSE(box->place({500, 200}, {7, 8}));
    EXPECT_EQ(refusedAt, std::vector<eng::Vec2>{eng::Vec2(7, 8)}) << "the forbidden mark at the finger";
    EXPECT_EQ(box->getArmedKind(), 1) << "still armed after a refusal";
    EXPECT_EQ(items(1), 2);

    // A successful drop does four things together: adds a defender, takes one item (2 becomes 1),
    // disarms the box and updates the label.
    EXPECT_TRUE(box->place({500, 30}, {7, 8}));
    EXPECT_EQ(board->getParty(GameBoard::kPartyDefenders).size(), defenders + 1);
    EXPECT_EQ(items(1), 1);
    EXPECT_FALSE(box->isItemSelected());
    EXPECT_EQ(box->getCountLabel(1)->getString(), "1");
    const auto& events = TutorialManager::shared().dispatchedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "boxmenu_item_did_created"), events.end());

    // The use is saved with the player data.
    UserData::shared().open((root / "xmlfile_pugi.xml").string());
    // The data has just been read again from its file, so a count of 1 shows that the use reached
    // the disk and not only the memory.
    EXPECT_EQ(items(1), 1);
}

TEST_F(BoxMenuTest, ASecondTapOnTheArmedKindOrClosingTheBoxDisarms) {
    box->onClickKind(1);
    box->onClickKind(1);
    EXPECT_FALSE(box->isItemSelected());
    // Armed once more so that close() has something to disarm. The drop that follows would be near
    // enough to the route, so its refusal comes from the missing item, and the count stays at 2.
    box->onClickKind(1);
    box->close();
    EXPECT_FALSE(box->isItemSelected());
    EXPECT_FALSE(box->isOpened());
    EXPECT_FALSE(box->place({500, 30}, {0, 0})) << "nothing armed, nothing dropped";
    EXPECT_EQ(items(1), 2);
}

}  // namespace
