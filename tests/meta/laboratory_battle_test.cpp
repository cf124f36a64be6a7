// A level bought in the laboratory is the level the battle lets a tower reach.
#include <gtest/gtest.h>

#include "board/score_counter.h"
#include "markup/launch_macros.h"
#include "meta/laboratory2.h"
#include "tests/board/board_fixture.h"
#include "units/ml_towers_info.h"

namespace {

class LaboratoryBattleTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        applyConfigurationDefaults();
        write("ini/towers.xml", R"(<towers><tower name="gun"><cost value="70,60,90"/>
            <costlab value="100,200,300"/><minlevel value="99"/></tower></towers>)");
        // Units exist up to level 3, so an upgrade refused below that is stopped by the researched
        // level and not by a missing unit.
        for (int level = 1; level <= 3; ++level)
            write("ini/units/gun" + std::to_string(level) + ".xml",
                  R"(<unit type="unit" unittype="tower" maxlevel="3"/>)");
        // Building and both upgrades cost 70 + 60 + 90 = 220, well within the 500 at the start, so
        // money cannot cause the refusal.
        write("ini/maps/map5.xml", R"(<level><normal startscore="500" healths="20"/><towerplaces>
            <place x="100" y="100" active="yes"/></towerplaces><waves/></level>)");
    }
};

}  // namespace

// The next battle builds the tower and upgrades it up to the level researched, no further.
TEST_F(LaboratoryBattleTest, ALevelBoughtInTheLaboratoryIsAsFarAsTheBattleUpgrades) {
    ASSERT_EQ(UserData::shared().tower_upgradeLevel("gun"), 0);
    // Research carries over between passes: each buys one level, taking the tower from 0 to 1 and
    // then to 2.
    for (unsigned bought : {1u, 2u}) {
        SCOPED_TRACE(bought);
        ScoreCounter::shared().setMoney(ScoreCounter::kGold, 1000, false);
        auto lab = Laboratory2::create();
        ASSERT_TRUE(lab->upgradeTower("gun"));
        EXPECT_EQ(UserData::shared().tower_upgradeLevel("gun"), int(bought));

        load(5, kGameModeNormal, HeadlessLayer::WaveCall::kManual);
        // createTower() is given no place, so one is selected first.
        layer->selectTowerPlace(layer->findTowerPlace(0));
        IntrusivePtr<Unit> tower = board->createTower("gun", true);
        ASSERT_TRUE(tower) << "a researched tower builds";
        EXPECT_EQ(tower->getMaxLevelForLevel(), bought);
        // With one level bought this loop does not run, and the very first upgrade must be
        // refused.
        for (unsigned level = 2; level <= bought; ++level) {
            // The upgrade returns the tower to go on with, so the pointer is replaced each time.
            tower = board->upgradeTower(tower, false, true);
            ASSERT_TRUE(tower);
            EXPECT_EQ(tower->getLevel(), level);
        }
        EXPECT_FALSE(board->upgradeTower(tower, false, true)) << "no further than the laboratory's level";
    }
}
