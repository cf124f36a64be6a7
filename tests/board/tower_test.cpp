// Building, upgrading and selling towers on a catalog of known prices: a gun of three levels
// costing 100, 80 and 120 that sells for half, a pebble costing 70 and a lamp costing 75.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/score_counter.h"
#include "engine/audio.h"
#include "markup/macros.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"
#include "units/ml_towers_info.h"

namespace {
int gold() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
}
}  // namespace

// Each test starts from the catalog, unit files, sounds and level that SetUp writes, but no board
// exists until the test calls loadTowers(). That gap is what lets a test rewrite the level or
// lower the laboratory's level first.
class TowerTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The last two entries are there to fail: "broken" has a price and no unit file at all,
        // "half" has two prices and a file for level 1 alone. The digging cost of 40 applies to
        // place 2, which starts inactive.
        write("ini/towers.xml", R"(<towers digcost="40">
            <tower name="gun"><cost value="100,80,120"/><sell value="0.5"/></tower>
            <tower name="pebble"><cost value="70"/><sell value="0.5"/></tower>
            <tower name="lamp"><cost value="75"/><sell value="0.5"/></tower>
            <tower name="broken"><cost value="50"/><sell value="0.5"/></tower>
            <tower name="half"><cost value="10,10"/><sell value="0.5"/></tower></towers>)");
        // The files do not name their units: the board names them.
        for (int level = 1; level <= 3; ++level)
            write("ini/units/gun" + std::to_string(level) + ".xml",
                  R"(<unit type="unit" unittype="tower" maxlevel="3" health="5">
                <machine_unit start_state="sleep">
                    <transitions><sleep die="death"/><death stop="sleep"/></transitions>
                    <params><state_death duration="0.3"/></params>
                </machine_unit></unit>)");
        write("ini/units/pebble1.xml", R"(<unit type="unit" unittype="tower" maxlevel="1"/>)");
        write("ini/units/lamp1.xml", R"(<unit type="unit" unittype="tower" maxlevel="1"/>)");
        write("ini/units/half1.xml", R"(<unit type="unit" unittype="tower" maxlevel="2"/>)");
        // The sound files need a path rather than real audio: the macro "sound_" + name points to
        // that path, and sounds() later counts plays by it.
        for (const char* sound : {"towerbuy", "towerbuycancel", "towerupgrade", "towerplaceactivate"}) {
            write(std::string("sounds/") + sound + ".ogg", "x");
            macros::set(std::string("sound_") + sound, std::string("sounds/") + sound + ".ogg");
        }
        // The laboratory's level for the gun is set to its top, so it does not get in the way of
        // upgrades. The test about that limit sets it to 2 instead.
        UserData::shared().tower_upgradeLevel("gun", 3);
        writeLevel(500);
    }

    // Level 5: places 0 and 1 bought, place 2 still to dig.
    void writeLevel(int startGold) {
        // The wave section is empty, so no creep arrives to earn gold or damage a tower, and the
        // balances below follow from the test's own calls.
        write("ini/maps/map5.xml", "<level><normal startscore=\"" + std::to_string(startGold) +
                                       R"(" healths="20"/><towerplaces>
            <place x="100" y="100" active="yes"/><place x="300" y="100" active="yes"/>
            <place x="500" y="100"/></towerplaces><waves/></level>)");
    }
    GameBoard& loadTowers() { return load(5, kGameModeNormal, HeadlessLayer::WaveCall::kManual); }

    TowerPlace* place(int index) { return layer->findTowerPlace(index); }
    // createTower(name, pay) is given no position, so the place has to be selected first. The
    // result is null when nothing was built.
    IntrusivePtr<Unit> build(const std::string& name, int placeIndex, bool pay = true) {
        layer->selectTowerPlace(place(placeIndex));
        return board->createTower(name, pay);
    }
    // Counts plays since the records were last cleared. A test that loads several boards must
    // clear them in between, or it counts the earlier boards' sounds too.
    int sounds(const std::string& name) {
        const auto& records = eng::AudioPlayer::instance().records();
        return int(std::count_if(records.begin(), records.end(), [&](const auto& r) {
            return r.kind == eng::AudioPlayer::Record::Kind::Play && r.path == "sounds/" + name + ".ogg";
        }));
    }
    int goldInTowers() { return board->getFinishParams().goldInTowers; }
    // Keeps the order in which the events were reported, so a test can compare the whole history
    // of a tower at once.
    std::vector<std::string> towerEvents() {
        std::vector<std::string> found;
        for (const std::string& e : reports.events)
            if (e.rfind("Turret", 0) == 0) found.push_back(e);
        return found;
    }
};

// The balance runs 500 - 100 = 400, - 80 = 320, - 120 = 200, and the sale adds 120 x 0.5 = 60 to
// make 260. The gold held in towers mirrors it: 100, 180, 300, then 300 - 60 = 240.
TEST_F(TowerTest, BuildingUpgradingAndSellingPayTheCatalogsPrices) {
    loadTowers();
    ASSERT_EQ(gold(), 500);
    IntrusivePtr<Unit> tower = build("gun", 1);
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->getName(), "gun");
    EXPECT_EQ(tower->getPosition(), eng::Vec2(300, 100));
    EXPECT_EQ(tower->getCurrentHealth(), 100);
    EXPECT_EQ(gold(), 400);
    EXPECT_EQ(goldInTowers(), 100);
    EXPECT_EQ(place(1), nullptr) << "the place goes while the tower stands";
    EXPECT_EQ(sounds("towerbuy"), 1);

    // An upgrade returns a new unit in place of the old one, so the handle has to be reassigned.
    // Going on with the old handle would upgrade a unit that has left the board.
    tower = board->upgradeTower(tower, false, true);
    ASSERT_TRUE(tower);
    EXPECT_EQ(gold(), 320);
    EXPECT_EQ(goldInTowers(), 180);
    tower = board->upgradeTower(tower, false, true);
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->getLevel(), 3u);
    EXPECT_EQ(gold(), 200);
    EXPECT_EQ(goldInTowers(), 300);
    EXPECT_EQ(sounds("towerupgrade"), 2);
    // Passing true as the second argument lifts the laboratory's limit, so this refusal can come
    // only from the tower's own top level.
    EXPECT_FALSE(board->upgradeTower(tower, true, true)) << "level 3 is the top";

    board->removeTower(tower, true, false);
    // The sale refunds the level-3 price x 0.5, not half of everything paid.
    EXPECT_EQ(gold(), 260);
    // Selling takes off just the refund of 60, not the 300 paid for the tower, so the 240 lost in
    // the deal stays on the count.
    EXPECT_EQ(goldInTowers(), 240);
    EXPECT_TRUE(board->getParty(GameBoard::kPartyDefenders).empty());
    ASSERT_NE(place(1), nullptr) << "the place comes back with its number";
    EXPECT_TRUE(place(1)->getActive());
    EXPECT_EQ(place(1)->getPosition(), eng::Vec2(300, 100));
    EXPECT_EQ(layer->getTowerPlaceIndex({300, 100}) >= 0, true);

    std::vector<std::string> spent, collected;
    for (const std::string& a : reports.achievements) {
        if (a.rfind("spend_gold", 0) == 0) spent.push_back(a);
        if (a.rfind("collect_gold", 0) == 0) collected.push_back(a);
    }
    // Only the build counts as spending here; the upgrades for 80 and 120 add no "spend_gold"
    // entry. The sale's refund does count as collected gold.
    EXPECT_EQ(spent, (std::vector<std::string>{"spend_gold 100"}));
    EXPECT_EQ(collected, (std::vector<std::string>{"collect_gold 60"}));
    EXPECT_NE(std::find(reports.achievements.begin(), reports.achievements.end(), "tower_upgrade_gun1 1"),
              reports.achievements.end());
    EXPECT_NE(std::find(reports.achievements.begin(), reports.achievements.end(), "upgrade_towermax 1"),
              reports.achievements.end());
    // An upgrade reports the level it leaves.
    EXPECT_EQ(towerEvents(), (std::vector<std::string>{
                                 "TurretAtPlace 1 level=1 mode=normal", "TurretUpgrade 1 level=1 mode=normal",
                                 "TurretUpgrade 1 level=2 mode=normal", "TurretSell 1 level=3 mode=normal"}));
}

// The lamp's odd price is what makes this case: half of 75 is 37.5, and rounding up would leave
// 463 instead of 462.
TEST_F(TowerTest, ASaleRefundsTheSellPriceTruncated) {
    loadTowers();
    IntrusivePtr<Unit> lamp = build("lamp", 0);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(gold(), 425);
    board->removeTower(lamp, true, false);
    EXPECT_EQ(gold(), 462);  // 75 x 0.5 = 37
}

// With the laboratory at 2, the upgrade from level 1 to 2 passes and the one to 3 is refused
// without touching the gold. The same call with true as its second argument then reaches level 3.
TEST_F(TowerTest, TheLaboratorysLevelStopsTheMenuButNotAnIgnoringUpgrade) {
    UserData::shared().tower_upgradeLevel("gun", 2);
    loadTowers();
    IntrusivePtr<Unit> tower = board->upgradeTower(build("gun", 0), false, true);
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->getMaxLevelForLevel(), 2u);
    int before = gold();
    EXPECT_FALSE(board->upgradeTower(tower, false, true));
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(sounds("towerupgrade"), 1) << "a refused upgrade plays nothing";
    IntrusivePtr<Unit> top = board->upgradeTower(tower, true, true);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getLevel(), 3u);
}

// The two cases sit on either side of the pebble's price of 70: 69 is one short, and 70 is enough
// even though it leaves nothing.
TEST_F(TowerTest, APurchaseTheGoldDoesNotCoverChangesNothing) {
    struct Case {
        int gold;
        bool builds;
    };
    for (Case c : {Case{69, false}, Case{70, true}}) {
        SCOPED_TRACE(c.gold);
        writeLevel(c.gold);
        loadTowers();
        // The refused purchase of the first case plays "towerbuycancel". Without this reset the
        // second case would still count that play and fail its expectation of 0.
        eng::AudioPlayer::instance().clearRecords();
        IntrusivePtr<Unit> tower = build("pebble", 0);
        EXPECT_EQ(bool(tower), c.builds);
        EXPECT_EQ(gold(), c.builds ? 0 : c.gold);
        EXPECT_EQ(place(0) != nullptr, !c.builds);
        EXPECT_EQ(sounds("towerbuycancel"), c.builds ? 0 : 1);
        EXPECT_EQ(goldInTowers(), c.builds ? 70 : 0);
    }
}

// Starting with no gold shows that an unpaid build skips the price check as well as the payment.
// Nothing is added to the gold in towers either, since nothing was paid.
TEST_F(TowerTest, AnUnpaidBuildTakesNoGoldAndCountsNoSpending) {
    writeLevel(0);
    loadTowers();
    ASSERT_TRUE(build("gun", 0, false));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(goldInTowers(), 0);
    EXPECT_TRUE(reports.achievements.empty());
}

TEST_F(TowerTest, AnUpgradedTowerGoesToTheBackKeepingItsId) {
    loadTowers();
    IntrusivePtr<Unit> t1 = build("gun", 0), t2 = build("gun", 1);
    ASSERT_TRUE(board->activateTowerPlace(place(2)));
    // This overload takes a position instead of the selected place. The point lies 5 away from
    // place 2 at (500, 100), so the place is found by nearness, not by an exact match.
    IntrusivePtr<Unit> t3 = board->createTower("gun", eng::Vec2(505, 100), false);
    ASSERT_TRUE(t3) << "building on a place found by a tap";
    IntrusivePtr<Unit> next = board->upgradeTower(t1, false, true);
    ASSERT_TRUE(next);
    const GameBoard::UnitList& party = board->getParty(GameBoard::kPartyDefenders);
    ASSERT_EQ(party.size(), 3u);
    // The old unit leaves the list and the new one is appended, so t1, t2, t3 becomes t2, t3,
    // next. Code that walks the party must not expect an upgraded tower to keep its slot.
    EXPECT_EQ(party[0], t2);
    EXPECT_EQ(party[1], t3);
    EXPECT_EQ(party[2], next);
    // The local handle t1 keeps the replaced unit alive, which is why its id and position can
    // still be compared after it has lost its parent.
    EXPECT_EQ(next->getId(), t1->getId());
    EXPECT_EQ(next->getLocalZOrder(), 20);
    EXPECT_EQ(next->getPosition(), t1->getPosition());
    EXPECT_EQ(t1->getParent(), nullptr);
    EXPECT_EQ(board->getTowerPlaceIndex(next.get()), 0);
}

// The limit is strict: a tap 9.9 away finds the tower, a tap exactly 10 away does not.
TEST_F(TowerTest, ATowerAnswersATapCloserThanTen) {
    loadTowers();
    ASSERT_TRUE(build("gun", 0));  // at (100, 100)
    EXPECT_TRUE(board->getTowerInLocation({109.9f, 100}));
    EXPECT_FALSE(board->getTowerInLocation({110, 100}));
}

// Digging costs 40, so 39 leaves both the place and the gold as they were, while 40 activates the
// place and leaves 0.
TEST_F(TowerTest, DiggingAPlaceNeedsItsWholeCost) {
    for (int startGold : {39, 40}) {
        SCOPED_TRACE(startGold);
        writeLevel(startGold);
        loadTowers();
        ASSERT_NE(place(2), nullptr);
        EXPECT_FALSE(place(2)->getActive());
        bool dug = board->activateTowerPlace(place(2));
        EXPECT_EQ(dug, startGold >= 40);
        EXPECT_EQ(place(2)->getActive(), dug);
        EXPECT_EQ(gold(), dug ? 0 : startGold);
        EXPECT_FALSE(board->activateTowerPlace(place(0))) << "a bought place is not dug again";
    }
}

TEST_F(TowerTest, ATowerGoneIsInNoTargetList) {
    loadTowers();
    IntrusivePtr<Unit> sold = build("gun", 0), upgraded = build("gun", 1);
    IntrusivePtr<Unit> creep = makePlainUnit();
    board->addUnit(creep);
    creep->capture_targets({sold, upgraded});
    ASSERT_EQ(creep->get_target(), sold.get());
    board->removeTower(sold, true, false);
    // Removing one tower empties the creep's whole list, so the tower still standing is dropped
    // from it too until targets are captured again.
    EXPECT_TRUE(creep->targets().empty()) << "the next refresh hands out targets again";
    EXPECT_EQ(creep->get_target(), nullptr);
    creep->capture_targets({upgraded});
    // An upgrade replaces the unit, so for a creep aiming at it the old tower is gone just as
    // after a sale.
    ASSERT_TRUE(board->upgradeTower(upgraded, false, true));
    EXPECT_TRUE(creep->targets().empty());
    EXPECT_EQ(creep->get_target(), nullptr);
}

TEST_F(TowerTest, ATowerFileThatBuildsNoUnitRefundsThePrice) {
    loadTowers();
    EXPECT_FALSE(build("broken", 0));
    // The full price of 50 comes back, not the half that a sale would pay.
    EXPECT_EQ(gold(), 500);
    EXPECT_EQ(goldInTowers(), 0);
    EXPECT_NE(place(0), nullptr);
    EXPECT_EQ(logged("broken1.xml builds no unit"), 1);
    EXPECT_TRUE(board->getParty(GameBoard::kPartyDefenders).empty());

    // Level 2 of the half tower has a price and no file.
    IntrusivePtr<Unit> tower = build("half", 0);
    ASSERT_TRUE(tower);
    // With the laboratory's limit lifted, the missing file for level 2 is what stops the upgrade.
    // The balance stays at 500 - 10 = 490, so the second price of 10 is not kept.
    EXPECT_FALSE(board->upgradeTower(tower, true, true));
    EXPECT_EQ(gold(), 490);
    EXPECT_EQ(goldInTowers(), 10);
    EXPECT_EQ(board->getParty(GameBoard::kPartyDefenders), GameBoard::UnitList{tower})
        << "the old tower stays";
}

TEST_F(TowerTest, ATowerDestroyedInBattleGivesItsPlaceBackUnpaid) {
    loadTowers();
    IntrusivePtr<Unit> tower = build("gun", 1);
    ASSERT_TRUE(tower);
    tower->setCurrentHealth(0);
    // Waits for the dying unit to go and for the place to return. The test on the place makes the
    // loop run even if the dying list is still empty at first, and the cap of 100 frames ends it
    // if neither happens.
    for (int i = 0; i < 100 && (!board->getDyingUnits().empty() || place(1) == nullptr); ++i)
        layer->update(0.1f);
    EXPECT_TRUE(board->getDyingUnits().empty());
    EXPECT_TRUE(board->getParty(GameBoard::kPartyDefenders).empty());
    ASSERT_NE(place(1), nullptr);
    EXPECT_TRUE(place(1)->getActive());
    EXPECT_EQ(gold(), 400);
    // A destroyed tower refunds nothing and its price stays in the count, unlike a sale, which
    // subtracts the refund.
    EXPECT_EQ(goldInTowers(), 100);
}
