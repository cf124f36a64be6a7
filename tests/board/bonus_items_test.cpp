// Bonus items: kinds and capacities from the items file, the start grant, the selection for
// battle within its slots, and items dropped on the map near a route.
#include <gtest/gtest.h>

#include "board/bonus_items_storage.h"
#include "tests/board/board_fixture.h"
#include "units/unit_desant.h"

namespace {

// Starts from an items file with three kinds and three selection slots. The storage keeps
// selection and capacities and the player data keeps the stock, so the tests change one and read
// the other.
class BonusItemsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The default attribute is the kind's number. The kinds differ on purpose: 1 has a
        // starting capacity, 2 a starting count and 3 neither, so the values used for absent
        // attributes can be checked.
        write("ini/bonusitems.xml", R"(<items>
            <mine default="1" cost="10" initcapacity="5"/>
            <squad default="2" initcount="4"/>
            <bomb default="3"/>
        </items>)");
        Config::shared().set("bonusItemsSlotsCount", "3");
    }
    BonusItemsStorage& storage() { return BonusItemsStorage::shared(); }
    UserData& data() { return UserData::shared(); }
};

TEST_F(BonusItemsTest, SelectionStopsAtTheSlotCountAlsoAfterLoading) {
    for (int kind : {1, 2, 3}) EXPECT_TRUE(storage().selectItem(kind));
    EXPECT_FALSE(storage().selectItem(4));
    EXPECT_EQ(storage().getSelectedItems(), (std::set<int>{1, 2, 3}));
    storage().saveSelectedItems();
    // The list is saved in ascending order with a comma after the last number too.
    EXPECT_EQ(data().get<std::string>("selectedbonusitems"), "1,2,3,");

    EXPECT_TRUE(storage().unselectItem(2));
    EXPECT_EQ(storage().getUnselectedItems(), std::vector<int>{2});
    // Empties the selection first, so what is found after loading comes from the saved text. That
    // text names four kinds, and the fourth must be dropped at the slot limit.
    for (int kind : {1, 3}) storage().unselectItem(kind);
    data().write_string("selectedbonusitems", "1,2,3,4,");
    storage().loadSelectedItems();
    EXPECT_EQ(storage().getSelectedItems(), (std::set<int>{1, 2, 3}));
    EXPECT_FALSE(storage().selectItem(3));

    // Fewer slots than selected kinds: nothing more is taken in.
    Config::shared().set("bonusItemsSlotsCount", "2");
    // Three kinds were selected. Taking out 3 leaves two, which already fills the two slots, so it
    // can't come back.
    storage().unselectItem(3);
    EXPECT_FALSE(storage().selectItem(3));
}

TEST_F(BonusItemsTest, CapacitiesTrimTheStockAndAreSaved) {
    EXPECT_EQ(storage().getCapacity(1), 5);
    // A kind without initcapacity is limited only by the largest int, whereas a kind missing from
    // the items file, like 4 below, has capacity 0.
    EXPECT_EQ(storage().getCapacity(3), 2147483647);
    EXPECT_EQ(storage().getCapacity(4), 0);
    data().bonusitem_add(1, 7);
    data().bonusitem_add(2, 3);
    storage().setCapacity(2, 5);
    // The stock of 7 is cut to the capacity of 5; the stock of 3 is below its capacity and is
    // neither cut nor filled up.
    storage().fitItemsCountToCapacity();
    EXPECT_EQ(data().bonusitem_count(1), 5);
    EXPECT_EQ(data().bonusitem_count(2), 3);

    storage().setCapacity(2, 4);
    // A separate object reads the file from disk, which shows that setCapacity saved the value and
    // did not just keep it in memory.
    UD saved;
    saved.open((root / "xmlfile_pugi.xml").string());
    EXPECT_EQ(saved.value("bonusitemcapacity2"), "4");
}

TEST_F(BonusItemsTest, TheStartGrantComesOnceAndSkipsAKindOutsideTheNumbers) {
    write("ini/bonusitems.xml", R"(<items>
        <mine default="1"/><squad default="2" initcount="4"/><stray default="9"/>
    </items>)");
    checkDefaultBonusesItems();
    // The second call must find the grant already made: otherwise the counts would be 2 and 8
    // instead of 1 and 4. Kind 1 has no initcount and gets one item.
    checkDefaultBonusesItems();
    EXPECT_EQ(data().bonusitem_count(1), 1);
    EXPECT_EQ(data().bonusitem_count(2), 4);
    EXPECT_EQ(data().bonusitem_count(9), 0);
    EXPECT_EQ(storage().getCapacity(9), 0);
    // The second argument is returned when nothing is stored, so false proves that the grant wrote
    // its mark.
    EXPECT_FALSE(data().get<bool>("bonusitemdefaultgetted", true));
}

TEST_F(BonusItemsTest, AnItemIsPlacedOnlyWithinTheDistanceToARouteOfItsLayer) {
    write("ini/skills.xml", R"(<skills><params distance_to_road="40"/></skills>)");
    write("ini/units/mine.xml", R"(<unit type="unit" unittype="other" unitlayer="earth" health="1"/>)");
    write("ini/units/balloon.xml", R"(<unit type="unit" unittype="other" unitlayer="sky" health="1"/>)");
    std::filesystem::remove(root / "images/maps/map1.png");
    Config::shared().set("levelMapSize", "2000x2000");
    writeWaves("");
    GameBoard& b = load(1);
    // The cases depend on this limit: 30 from the main lane at y = 0 is accepted and 50 is
    // refused. The balloon lies right on the route, but it is a sky unit and the level has an
    // earth route only.
    ASSERT_EQ(b.getDistanceToRoad(), 40);
    struct Case {
        const char* name;
        eng::Vec2 point;
        bool placed;
    };
    for (Case c :
         {Case{"mine", {500, 30}, true}, Case{"mine", {500, 50}, false}, Case{"balloon", {500, 0}, false}}) {
        // A refused place gives a null pointer, which the loop skips after checking it.
        IntrusivePtr<Unit> item = b.createBonusItem(c.point, c.name);
        EXPECT_EQ(bool(item), c.placed) << c.name << " " << c.point.y;
        if (!item) continue;
        EXPECT_EQ(item->getPosition(), c.point);
        // The mover holds a position of its own, which must agree with the unit's.
        EXPECT_EQ(item->getMover().getPosition(), c.point);
        EXPECT_EQ(b.getParty(GameBoard::kPartyDefenders).back(), item);
    }
    // A paratrooper item lands as a paratrooper unit.
    write("ini/units/squad.xml", R"(<unit type="unit" unittype="desant" unitlayer="earth" health="1"/>)");
    // The class follows from unittype in the unit's file, which is written here after the level
    // was loaded.
    EXPECT_TRUE(dynamic_cast<UnitDesant*>(b.createBonusItem({500, 0}, "squad").get()));
}

}  // namespace
