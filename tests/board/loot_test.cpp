// Loot: the weighted table, drops from dying creeps, the awards it credits, and the picker
// that collects it along a route.
#include <gtest/gtest.h>

#include "board/awards.h"
#include "board/board_registration.h"
#include "board/loot_drop_manager.h"
#include "board/score_counter.h"
#include "tests/board/board_fixture.h"
#include "units/bullet.h"

namespace {

// The weights add up to 100, which lets a roll be read as a percentage: 70 for nothing, 20 for
// coins and 10 for items.
const char* kTable = R"(<awards>
    <nothing type="none" probability="70"/>
    <coins type="awardscore" score="gold" count="5" probability="20" color="yellow"/>
    <items type="awardbonus" index="2" count="1" probability="10" color="blue"/>
</awards>)";

class LootTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The board's event types have to be registered before a level loads, because loading is
        // what builds the drop manager and its table.
        registerBoardEvents();
        write("ini/units/walker.xml", kWalkerUnit);
        // The flight action is a plain wait of 1 second, so a test can tell the moment a piece is
        // picked up from the moment its gold is credited.
        write("ini/gamescene/lootdrop/loot.xml", R"(<loot><children>
                <icon type="node" name="icon"/><gold type="node" name="gold" visible="false"/>
            </children><actions><action name="fly_gold" value="DelayTime[1]"/></actions></loot>)");
        // The reach of 30 and the speed of 500 set the numbers in the picker test: loot 10 from
        // the lane is collected, loot 300 away is not, and the 1000 long lane takes 2 seconds.
        write("ini/gamescene/lootdrop/picker.xml",
              R"(<unit type="unit" unittype="other" velocity="500" radius="30" health="1">
            <machine_unit start_state="sleep">
                <transitions><sleep move="move"/><move stop="stop"/><stop move="move"/></transitions>
            </machine_unit></unit>)");
        // Without the image the map takes its size from the configuration, which is set large
        // enough for the positions used here.
        std::filesystem::remove(root / "images/maps/map1.png");
        Config::shared().set("levelMapSize", "2000x2000");
        // The tutorial is marked as seen by default; tests that need every death to drop set this
        // back to 0 before loading.
        UserData::shared().write("tutoriallootdrop", 1);
    }
    // Level 1 with one earth route from (0, 0) to (1000, 0) and no wave due for a long time.
    LootDropManager* loadWithTable(const std::string& table) {
        // An empty table writes nothing and leaves the folder as it is, which is how a test loads
        // a level with no awards file at all.
        if (!table.empty()) write("ini/gamescene/lootdrop/awards.xml", table);
        std::string wave = R"(<wave defaultname="walker" defaulthealthrate="1" delay="1000"><c/></wave>)";
        write("ini/maps/map1.xml",
              R"(<level healths="20"><routes><r name="0"><main><p x="0" y="0"/><p x="1000" y="0"/></main></r>
              </routes><waves>)" +
                  wave + "</waves><waves_hard>" + wave + "</waves_hard></level>");
        load(1, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
        return layer->getLootDropManager();
    }
    IntrusivePtr<Unit> walker(eng::Vec2 position) {
        return board->createCreep("walker", std::vector<eng::Vec2>{{0, 0}, {1000, 0}}, position);
    }
    int money(unsigned key) { return ScoreCounter::shared().getMoney(key); }
};

TEST_F(LootTest, TheTableWeighsNothingAgainstTheAwardsOnceTheTutorialIsSeen) {
    LootDropManager* loot = loadWithTable(kTable);
    ASSERT_TRUE(loot);
    EXPECT_EQ(loot->getNoneProbability(), 70);
    EXPECT_EQ(loot->getTotalProbability(), 100);
    ASSERT_EQ(loot->getLootTypes().size(), 2u);
    for (int roll = 0; roll < 100; ++roll) {
        // The comparison is strict, so rolls 0 to 70 drop nothing and 71 to 99 drop. With the
        // second argument false the roll is ignored and loot always falls.
        EXPECT_EQ(loot->dropsOnRoll(roll, true), roll > 70) << roll;
        EXPECT_TRUE(loot->dropsOnRoll(roll, false)) << roll;
    }
    int counts[2] = {0, 0};
    for (int i = 0; i < 3000; ++i) ++counts[loot->getRandomLootType()];
    // Coins weigh 20 and items 10, so 3000 draws should split about 2000 to 1000, and the wide
    // tolerance absorbs the spread of random draws.
    EXPECT_NEAR(double(counts[0]) / counts[1], 2.0, 0.2);
}

TEST_F(LootTest, BeforeTheTutorialEveryCreepDeathDropsAndABulletNeverDoes) {
    UserData::shared().write("tutoriallootdrop", 0);
    LootDropManager* loot = loadWithTable(kTable);
    ASSERT_TRUE(loot);
    // The creeps stand 10 apart from x = 100, so the fourth, index 3, leaves its loot at 130.
    // Names count up from loot0 in the same order.
    for (int i = 0; i < 5; ++i) loot->dropLoot(walker({100.f + 10 * i, 0}).get());
    ASSERT_EQ(loot->getLootObjects().size(), 5u);
    EXPECT_EQ(loot->getLootObjects()[3]->getName(), "loot3");
    EXPECT_EQ(loot->getLootObjects()[3]->getPosition(), eng::Vec2(130, 0));
    EXPECT_EQ(std::count(layer->notes().begin(), layer->notes().end(), "tutorial lootdrop"), 5);

    // A creep's bullet takes its shooter's type when it hits; it still leaves nothing.
    IntrusivePtr<Bullet> bullet = eng::make<Bullet>();
    // The type alone would pass for a creep, so this shows that the manager looks at what the
    // object is and not just at its type. The tower below covers the opposite case, a real unit of
    // the wrong type.
    bullet->setType(kUnitTypeCreep);
    loot->dropLoot(bullet.get());
    IntrusivePtr<Unit> tower = makePlainUnit();
    tower->setType(kUnitTypeTower);
    loot->dropLoot(tower.get());
    EXPECT_EQ(loot->getLootObjects().size(), 5u);

    // A creep killed in the board's loop drops through the layer.
    IntrusivePtr<Unit> dying = walker({500, 0});
    // Here dropLoot is not called directly: the health is set to 0 and a single frame lets the
    // board find the death and pass it on.
    dying->setCurrentHealth(0);
    frames(1);
    EXPECT_EQ(loot->getLootObjects().size(), 6u);
}

TEST_F(LootTest, TablesThatWeighNothingOrAreMissingDropNothing) {
    UserData::shared().write("tutoriallootdrop", 0);
    struct Case {
        const char* table;
        int total;
    };
    // The total counts the weight of each entry read, even one whose award type cannot be built,
    // such as the last with 30. Such a table has no kind of loot to choose from, so a sure drop
    // must still leave the list empty.
    for (Case c : {Case{R"(<awards><nothing type="none" probability="70"/></awards>)", 70},
                   Case{R"(<awards><coins type="awardscore" score="gold" probability="0"/></awards>)", 0},
                   Case{R"(<awards><odd type="awardnobodyknows" probability="30"/></awards>)", 30}}) {
        LootDropManager* loot = loadWithTable(c.table);
        ASSERT_TRUE(loot) << c.table;
        EXPECT_EQ(loot->getTotalProbability(), c.total);
        loot->dropLoot(walker({100, 0}).get());
        EXPECT_TRUE(loot->getLootObjects().empty()) << c.table;
    }
    std::filesystem::remove(root / "ini/gamescene/lootdrop/awards.xml");
    // A table that gives nothing still yields a manager, but a missing file yields none, so
    // callers have to allow for a null pointer.
    EXPECT_EQ(loadWithTable(""), nullptr);
}

TEST_F(LootTest, AnEntryLockedUntilALaterLevelIsLeftOutWithItsWeight) {
    LootDropManager* loot = loadWithTable(R"(<awards>
        <nothing type="none" probability="70"/>
        <coins type="awardscore" score="gold" count="5" probability="20"/>
        <later type="awardbonus" index="2" count="1" probability="10" levelAfterUnlock="2"/>
    </awards>)");
    ASSERT_TRUE(loot);
    // Level 1 is loaded and the bonus unlocks at 2, so its 10 is dropped from the sum: 70 + 20 =
    // 90. The remaining entries thus become relatively more likely.
    EXPECT_EQ(loot->getTotalProbability(), 90);
    EXPECT_EQ(loot->getLootTypes().size(), 1u);
}

TEST_F(LootTest, AwardsCreditTheirCounterTowerHeroPointsAndItems) {
    // Builds an award the way a table would, by type name through the factory and then from
    // attributes, so the credit can be tested without a level or a drop.
    auto award = [](const char* type, const char* attributes) {
        pugi::xml_document doc;
        doc.load_string((std::string("<a ") + attributes + "/>").c_str());
        IntrusivePtr<Award> made = Factory::shared().build<Award>(type);
        made->load(doc.document_element());
        return made;
    };
    award("awardscore", R"(score="gold" count="5")")->get();
    EXPECT_EQ(money(ScoreCounter::kGold), 5);
    // The award reaches the saved player data as well as the counter, so it is kept beyond the
    // current battle.
    EXPECT_EQ(UserData::shared().get<int>(ScoreCounter::saveKey(ScoreCounter::kGold)), 5);
    award("awardscore", R"(score="bogus" count="3")")->get();
    // A score name that is not recognised is credited to battle gold, not discarded.
    EXPECT_EQ(money(ScoreCounter::kBattleGold), 3);

    struct Case {
        int before, after;
    };
    // The upgrade adds one level, 2 to 3, and stops at 5, where a further award changes nothing.
    for (Case c : {Case{2, 3}, Case{5, 5}}) {
        UserData::shared().tower_upgradeLevel("cannon", c.before);
        award("awardtowerupgrade", R"(tower="cannon")")->get();
        EXPECT_EQ(UserData::shared().tower_upgradeLevel("cannon"), c.after) << c.before;
    }
    award("awardheropoint", R"(points="4")")->get();
    award("awardheropoint", R"(points="4")")->get();
    // Hero points accumulate over awards, 4 + 4 = 8, where a plain write would have left 4.
    EXPECT_EQ(UserData::shared().get<int>("heropoints_gift"), 8);
    award("awardbonus", R"(index="2" count="3")")->get();
    EXPECT_EQ(UserData::shared().bonusitem_count(2), 3);
}

TEST_F(LootTest, ThePickerCollectsLootInItsReachAndGoldIsCreditedWhenItsFlightEnds) {
    UserData::shared().write("tutoriallootdrop", 0);
    LootDropManager* loot = loadWithTable(R"(<awards>
        <coins type="awardscore" score="gold" count="5" probability="1"/></awards>)");
    ASSERT_TRUE(loot);
    loot->dropLoot(walker({500, 10}).get());
    loot->dropLoot(walker({500, 300}).get());
    ASSERT_EQ(loot->getLootObjects().size(), 2u);

    // A tap far from the lane is refused and leaves no picker behind, while one 20 from it is
    // accepted.
    EXPECT_FALSE(loot->createPicker({500, 500}));
    EXPECT_FALSE(loot->getPicker());
    ASSERT_TRUE(loot->createPicker({100, 20}));
    // It starts from the far end of the route and walks back.
    EXPECT_EQ(loot->getPicker()->getPosition(), eng::Vec2(1000, 0));
    int gold = money(ScoreCounter::kGold);
    // After 1.2 s at 500 the picker has come 600 from x = 1000 and is at about 400, so it has
    // passed the piece at 500. The gold is unchanged because the 1 second flight is still running.
    frames(12);  // 1.2 s: past the near piece, which starts its flight
    EXPECT_EQ(layer->notes().back(), "moveToInterface loot0");
    EXPECT_EQ(money(ScoreCounter::kGold), gold);
    // Ten more frames bring the time to 2.2 s. The flight began at about 1 s, so it has ended and
    // the 5 gold are credited; the far piece remains in the list.
    frames(10);
    EXPECT_EQ(money(ScoreCounter::kGold), gold + 5);
    ASSERT_EQ(loot->getLootObjects().size(), 1u);
    EXPECT_EQ(loot->getLootObjects()[0]->getPosition(), eng::Vec2(500, 300));
    EXPECT_EQ(loot->getCollectedCount(), 1);
    // At the end of the route the picker leaves.
    frames(10);
    EXPECT_FALSE(loot->getPicker());
}

TEST_F(LootTest, APickerSentWhileAnotherIsOnItsWayReplacesIt) {
    LootDropManager* loot = loadWithTable(kTable);
    ASSERT_TRUE(loot);
    ASSERT_TRUE(loot->createPicker({100, 20}));
    // Holding a reference keeps the first picker alive after it is replaced, so the address
    // comparison and the parent check below work on a valid object.
    IntrusivePtr<LootPicker> first(loot->getPicker());
    ASSERT_TRUE(loot->createPicker({200, 20}));
    EXPECT_NE(loot->getPicker(), first.get());
    // Having no parent shows that the old picker was taken out of the scene, not just forgotten by
    // the manager.
    EXPECT_EQ(first->getParent(), nullptr);
}

}  // namespace
