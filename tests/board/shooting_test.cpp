// The board's side of shooting: bullets leave their party when they are done, sector
// damage strikes the shooter's enemies, units are found by radius.
#include <gtest/gtest.h>

#include "tests/board/board_fixture.h"
#include "units/bullet.h"
#include "units/target_rules.h"

namespace {
class BoardShootingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The bullet needs no target to be in its firing state, and its death lasts 0.1 s before
        // it goes to sleep, so a few frames suffice to see it end.
        write("ini/units/bullet.xml", R"(<unit velocity="200" radius="5">
            <machine_unit start_state="readyfire">
                <transitions><readyfire die="death"/><death stop="sleep"/></transitions>
                <params><state_readyfire havetarget="no"/><state_death duration="0.1"/></params>
            </machine_unit></unit>)");
        // A map of 1000 x 800 without a background to measure.
        std::filesystem::remove(root / "images/maps/map1.png");
        // With the picture removed, the size of the map has to come from this setting, and it must
        // be set before load().
        Config::shared().set("levelMapSize", "1000x800");
        load();
    }
    // The position is set before the unit joins the board. The returned handle is the test's own,
    // so the unit can still be examined after the board has dropped it.
    IntrusivePtr<Unit> placed(const std::string& file, eng::Vec2 position) {
        auto unit = Unit::create(board.get(), "ini/units", file);
        unit->setPosition(position);
        board->addUnit(unit);
        return unit;
    }
    // A tower that shoots bullets of 10 damage at what it is given.
    void writeGun() {
        // The 10 damage here is what the loop test divides the lost health by to count hits. The
        // first piece is made a std::string because two plain literals cannot be joined with +.
        write("ini/units/gun.xml",
              std::string(R"(<unit unittype="tower" radius="300" bullet="ini/units/bullet.xml">
            <machine_unit start_state="sleep">)") +
                  kTowerTransitions + R"(
                <params><state_readyfire charge_volume="2" delay="0.3"/><state_cocking duration="0.2"/>
                    <state_charging duration="0.5"/></params>
            </machine_unit>
            <effects><positive damage="10"/></effects>
        </unit>)");
    }
    // Compares addresses, so another unit built from the same file does not count.
    bool inParty(GameBoard::UnitParty party, const Unit* unit) {
        for (const auto& held : board->getParty(party))
            if (held.get() == unit) return true;
        return false;
    }
};
}  // namespace

TEST_F(BoardShootingTest, ABulletLeavesItsPartyWhenItsDeathEndsHitOrMiss) {
    // With 0 the creep stays where the bullet was aimed; with 80 it steps away after the shot, so
    // the bullet misses.
    for (float walk : {0.0f, 80.0f}) {
        auto creep = placed("creep.xml", {300, 300});
        auto tower = placed("tower.xml", {200, 300});
        auto bullet =
            Bullet::create(board.get(), "ini/units/bullet.xml", tower.get(), creep.get(), 0, {200, 300});
        ASSERT_TRUE(bullet);
        // The reference count lives in the unit itself, so a second handle made from the raw
        // pointer shares it with the first.
        board->addUnit(IntrusivePtr<Unit>(bullet.get()));
        ASSERT_TRUE(inParty(GameBoard::kPartyDefenders, bullet.get()));
        creep->setPosition({300 + walk, 300});
        // Only the bullet is updated, so neither creep nor tower acts. Three seconds are ample:
        // even 180 points at 200 a second take 0.9 s, plus 0.1 s of dying.
        for (int frame = 0; frame < 30; ++frame) bullet->update(0.1f);
        EXPECT_FALSE(inParty(GameBoard::kPartyDefenders, bullet.get())) << walk;
        EXPECT_EQ(bullet->getParent(), nullptr) << walk;
        // A bullet that leaves must not cost a life as a creep that gets through would.
        EXPECT_EQ(board->getHealth(), 20) << walk;
    }
}

TEST_F(BoardShootingTest, SectorDamageStrikesTheShootersEnemiesAndUnitsAreFoundByRadius) {
    auto creep = placed("creep.xml", {300, 300});
    auto tower = placed("tower.xml", {250, 300});
    auto shooter = placed("tower.xml", {200, 300});
    shooter->setProperty("damagebysector", "yes");
    shooter->setProperty("sectorangle", "180");
    shooter->setProperty("damage", "4");
    shooter->setRadius(200);
    board->applyDamageBySector(shooter.get());
    // The creep falls from 10 to 6. The other tower stands nearer, 50 away, and keeps its 5, so
    // the party decides who is struck and not the distance.
    EXPECT_FLOAT_EQ(creep->getCurrentHealth(), 6);
    EXPECT_FLOAT_EQ(tower->getCurrentHealth(), 5);

    // A creep's enemies are the defenders.
    creep->setProperty("damagebysector", "yes");
    creep->setProperty("sectorangle", "180");
    creep->setProperty("damage", "1");
    creep->setProperty("extraTargetType", "tower");
    creep->setRadius(200);
    board->applyDamageBySector(creep.get());
    // Both towers lose 1 from their 5, and the creep does not strike itself.
    EXPECT_FLOAT_EQ(tower->getCurrentHealth(), 4);
    EXPECT_FLOAT_EQ(shooter->getCurrentHealth(), 4);
    EXPECT_FLOAT_EQ(creep->getCurrentHealth(), 6);

    std::vector<IntrusivePtr<Unit>> found;
    // From (260, 300) the creep is 40 away, the tower 10 and the shooter 60, so a radius of 45
    // takes the first two. The nearer tower comes second, so the result is not sorted by distance.
    board->getTargetsByRadius(nullptr, found, {260, 300}, 45);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], creep);  // creeps first, then the others
    EXPECT_EQ(found[1], tower);
    // Each of the two holds the other as its damager.
    creep->clear();
    shooter->clear();
}

TEST_F(BoardShootingTest, ATowerShootingInTheBoardLoopLeavesNoSpentBulletsBehind) {
    writeGun();
    auto creep = placed("creep.xml", {400, 300});
    // Enough health to outlast the whole run, so the gun keeps its target and the hits can be
    // counted from the health lost.
    creep->setProperty("health", "1000");
    auto gun = placed("gun.xml", {200, 300});
    TargetAssignment assignment;
    // In the tower's party or among the dying.
    auto bulletsOnBoard = [this] {
        auto isBullet = [](const auto& unit) { return dynamic_cast<Bullet*>(unit.get()) != nullptr; };
        const auto& party = board->getParty(GameBoard::kPartyDefenders);
        const auto& dying = board->getDyingUnits();
        // A bullet in its death state can be among the dying instead of in the party, so counting
        // one list alone could miss bullets that pile up.
        return std::count_if(party.begin(), party.end(), isBullet) +
               std::count_if(dying.begin(), dying.end(), isBullet);
    };
    long most = 0;
    for (int frame = 0; frame < 100; ++frame) {
        // Targets are handed out before each board update, so the gun acts on the current state of
        // both parties.
        assignment.assign(board->getParty(GameBoard::kPartyDefenders),
                          board->getParty(GameBoard::kPartyCreeps), board->getTargetRules());
        board->update(0.1f);
        most = std::max(most, long(bulletsOnBoard()));
    }
    float hits = (1000 - creep->getCurrentHealth()) / 10;
    EXPECT_GE(hits, 10);
    // Spent bullets leave: only the few in the air are on the board.
    EXPECT_LE(most, 4);
    // The lower bound proves that the count sees bullets at all; without it the upper bound would
    // hold even if none were found.
    EXPECT_GE(most, 1);
}

TEST_F(BoardShootingTest, ABattleWithATowerShootingLeavesNoUnitAliveOnceItsBoardIsGone) {
    writeGun();
    auto creep = placed("creep.xml", {400, 300});
    creep->setProperty("health", "1000");
    auto gun = placed("gun.xml", {200, 300});
    TargetAssignment assignment;
    for (int frame = 0; frame < 30; ++frame) {
        assignment.assign(board->getParty(GameBoard::kPartyDefenders),
                          board->getParty(GameBoard::kPartyCreeps), board->getTargetRules());
        board->update(0.1f);
    }
    // The tower holds the creep as its target, the creep its damager.
    ASSERT_FALSE(gun->targets().empty());
    // These two checks make sure that the units really refer to each other, since without that
    // cycle the counts below would prove nothing.
    ASSERT_NE(creep->getCurrentDamager(), nullptr);
    // The fixture holds the layer and the board by separate handles, and both must go for the
    // battle to be torn down.
    layer.reset();
    board.reset();
    // Only the test's own handles are left: no cycle keeps either unit alive.
    EXPECT_EQ(creep->referenceCount(), 1);
    // The assignment object is still alive here, so a count of 1 also shows that it keeps no
    // handle of its own.
    EXPECT_EQ(gun->referenceCount(), 1);
}

TEST_F(BoardShootingTest, AClearedBoardLetsGoOfTheUnitsItsUnitsHeld) {
    writeGun();
    auto creep = placed("creep.xml", {400, 300});
    creep->setProperty("health", "1000");
    auto gun = placed("gun.xml", {200, 300});
    TargetAssignment assignment;
    // One assignment is enough to give the gun its target; no update runs, so no shot is involved.
    assignment.assign(board->getParty(GameBoard::kPartyDefenders), board->getParty(GameBoard::kPartyCreeps),
                      board->getTargetRules());
    ASSERT_FALSE(gun->targets().empty());
    board->clear();
    // The local handle keeps the gun alive past clear(), so an empty target list means the board
    // made it let go, not that the gun was destroyed.
    EXPECT_TRUE(gun->targets().empty());
}
