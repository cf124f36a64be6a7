// The definitions a level uses are read with the level: once it has loaded, building,
// upgrading, spawning and shooting read no file, so none of them stalls a frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/score_counter.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"
#include "units/bullet.h"

namespace {
// A tower shooting `bullet` at what comes in range (or laying `trap`); level 1 names the last
// level.
std::string gunLevel(const std::string& bullet, const std::string& trap = "", int maxLevel = 2) {
    // A level carries one kind of shot: an empty bullet name switches the attribute to linetrap,
    // so the same text builds both the gun and the spikes.
    std::string shot = bullet.empty() ? "linetrap=\"" + trap + "\"" : "bullet=\"" + bullet + "\"";
    // The radius of 300 matters for the battle test. The gun at (300, 500) is about 224 from the
    // lane's start at (100, 400), so a fresh creep is already in range.
    return R"(<unit type="unit" unittype="tower" maxlevel=")" + std::to_string(maxLevel) +
           R"(" radius="300" )" + shot + R"(>
        <machine_unit start_state="sleep">)" +
           kTowerTransitions + R"(
            <params><state_readyfire charge_volume="1" delay="0.2"/><state_cocking duration="0.1"/>
                <state_charging duration="0.3"/><state_waittarget duration="1"/></params>
        </machine_unit>
        <effects><positive damage="10"/></effects></unit>)";
}

// The radius of 20 doubles as a fingerprint: the battle test recognises a shell built from this
// text by that value. The death state lasts 0.1, so a spent shell does not stay long.
const char* const kShell = R"(<unit velocity="400" radius="20" health="1">
    <machine_unit start_state="readyfire">
        <transitions><readyfire die="death"/><death stop="sleep"/></transitions>
        <params><state_readyfire havetarget="no"/><state_death duration="0.1"/></params>
    </machine_unit></unit>)";

class LevelDefinitionsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The gun lists two costs because it has two levels, while the spikes have one of each.
        // The first cost, 10, is what the battle test sees deducted.
        write("ini/towers.xml",
              R"(<towers><tower name="gun"><cost value="10,10"/><sell value="0.5"/></tower>
            <tower name="spikes"><cost value="10"/><sell value="0.5"/></tower></towers>)");
        write("ini/units/gun1.xml", gunLevel("ini/units/shell1.xml"));
        write("ini/units/gun2.xml", gunLevel("ini/units/shell2.xml"));
        // With a maximum level of 1 the spikes have no second file, and the expected path list
        // accordingly holds no spikes2.xml.
        write("ini/units/spikes1.xml", gunLevel("", "ini/units/spike.xml", 1));
        write("ini/units/spike.xml", kShell);
        write("ini/units/shell1.xml", kShell);
        write("ini/units/shell2.xml", kShell);
        write("ini/units/walker.xml", R"(<unit type="unit" unittype="creep" velocity="20" health="500">
            <machine_unit start_state="sleep">
                <transitions><sleep move="move"/><sleep die="death"/><move stop="stop"/><move die="death"/>
                    <stop move="move"/><stop die="death"/><death stop="sleep"/></transitions>
                <params><state_death duration="0.3"/></params>
            </machine_unit></unit>)");
        // The player's stored upgrade level for the gun is raised before the load, as the battle
        // test later takes the gun from level 1 to level 2.
        UserData::shared().tower_upgradeLevel("gun", 2);
        Config::shared().set("levelMapSize", "2000x800");
        // The starting score of 100 is the purse for the battle, and the single wave names walker,
        // the one creep definition the load has to fetch. The three lanes run 10 apart, so the gun
        // reaches the creep's start on whichever one it takes.
        writeWaves(R"(<normal startscore="100" healths="20"/>
            <towerplaces><place x="300" y="500" active="yes"/></towerplaces>
            <waves><wave count="1" defaultname="walker" defaulthealthrate="1"/></waves>)",
                   R"(<r name="0"><main><p x="100" y="400"/><p x="1900" y="400"/></main>
            <left><p x="100" y="410"/><p x="1900" y="410"/></left>
            <right><p x="100" y="390"/><p x="1900" y="390"/></right></r>)");
    }
};
}  // namespace

// The load must follow references, not just list towers: from each gun level to its own shell,
// from the spikes to their trap, and from the wave to its creep. A missing path here would mean a
// file read in the middle of the battle.
TEST_F(LevelDefinitionsTest, TheLevelLoadReadsEveryTowerLevelItsBulletsAndTrapsAndTheWavesCreeps) {
    load(1, kGameModeNormal, HeadlessLayer::WaveCall::kNow);
    std::vector<std::string> paths = board->getDefinitions().getPaths();
    // Sorting frees the test from the order in which the definitions were collected, so only the
    // set of paths counts.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"ini/units/gun1.xml", "ini/units/gun2.xml", "ini/units/shell1.xml",
                                        "ini/units/shell2.xml", "ini/units/spike.xml",
                                        "ini/units/spikes1.xml", "ini/units/walker.xml"}));
}

// The files are gone from disk once the level has loaded: whatever the battle builds comes
// from what the load read.
TEST_F(LevelDefinitionsTest, BuildingUpgradingSpawningAndShootingReadNoFileAfterTheLoad) {
    load(1, kGameModeNormal, HeadlessLayer::WaveCall::kNow);
    // Deleting the files after the load turns a late read into a failure that shows, either as a
    // missing unit or as a log line naming the folder.
    std::filesystem::remove_all(root / "ini/units");
    std::filesystem::remove(root / "ini/towers.xml");

    // The place has to be selected before the tower is created, since createTower takes a name and
    // no position.
    layer->selectTowerPlace(layer->findTowerPlace(0));
    IntrusivePtr<Unit> gun = board->createTower("gun", true);
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->getBulletName(), "ini/units/shell1.xml");
    // 100 from startscore less the first cost of 10 leaves 90, which shows that the price survived
    // the removal of towers.xml.
    EXPECT_EQ(ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold), 90) << "the catalog's price";
    bool shot = false;
    // Forty steps of 0.1 make 4 seconds, time enough for the wave's creep to appear and for the
    // gun to pass through its delay, cocking and charging states and hit. At velocity 20 the
    // walker covers at most 80 meanwhile and stays in range.
    for (int frame = 0; frame < 40; ++frame) {
        layer->update(0.1f);
        // Shells share the defenders' party with the gun and may be gone by the last frame, so the
        // party is searched after every step and the flag keeps its value once set.
        for (const auto& unit : board->getParty(GameBoard::kPartyDefenders))
            if (auto* bullet = dynamic_cast<Bullet*>(unit.get())) shot |= bullet->getRadius() == 20;
    }
    ASSERT_EQ(creeps(), 1u);
    // This is a reference into the board's own list, so it is used before the upgrade and with no
    // further frame run in between.
    const IntrusivePtr<Unit>& walker = board->getParty(GameBoard::kPartyCreeps).front();
    EXPECT_FLOAT_EQ(walker->getHealth(), 500) << "the creep's own definition";
    EXPECT_TRUE(shot);
    EXPECT_LT(walker->getCurrentHealth(), 500) << "the shells hit";

    // The upgrade returns a new unit, which must carry the second level's shell. That proves
    // gun2.xml was read ahead, though no level 2 gun existed when the level loaded.
    IntrusivePtr<Unit> upgraded = board->upgradeTower(gun, false, true);
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->getLevel(), 2u);
    EXPECT_EQ(upgraded->getBulletName(), "ini/units/shell2.xml");
    // A failed attempt to open a definition would have named its path in the log, so zero matches
    // covers the whole battle, including the upgrade.
    EXPECT_EQ(logged("ini/units"), 0);
}
