// Shots: the events of a shot, bullets in line and parabolic flight, hits and misses, the
// bullet leaving the board, borrowed effects, line traps.
#include <gtest/gtest.h>

#include "tests/units/shooting_fixture.h"
#include "units/line_trap.h"

namespace {
// Drives tower shots through a recording board and checks the bullets, damage, notes and traps
// that come out. A test usually describes a bullet with `gunner`, which also hands the tower its
// targets, launches it with `fire`, and steps it with `land` when the number of frames matters or
// `flyOut` when it must leave the board. Results are read from the target's health, the board's
// records and the static note list. The board lasts for a whole test, so loops replace it before
// each case and longer tests empty its lists between shots.
class BulletTest : public ShootingTest {
protected:
    // A tower at the origin whose bullet has the given extra properties, holding `targets`.
    IntrusivePtr<ProbeUnit> gunner(const std::string& bulletProperties, const Unit::Targets& targets,
                                   const std::string& towerProperties = "") {
        // The definition uses the very name that the tower's bullet attribute points to, so it is
        // written before the tower is made. A second `gunner` call in one test redefines that same
        // name.
        define("bullet", kBullet, bulletProperties);
        auto shooter = tower(R"(bullet="ini/units/bullet.xml" )" + towerProperties);
        shooter->capture_targets(targets);
        return shooter;
    }
    // Fires one shot and answers its only bullet.
    Bullet* fire(Unit* shooter) {
        // The newest bullet is answered, or null when the shot launched none, so callers assert on
        // it first. The result is a plain pointer: a test that reads the bullet after it has left
        // the board must hold it in an IntrusivePtr of its own.
        shooter->on_shoot(0);
        auto bullets = board.bullets();
        return bullets.empty() ? nullptr : bullets.back();
    }
    // Frames until the bullet lands (enters its death state); -1 when it never does.
    static int land(Bullet* bullet, float dt, int limit = 100) {
        // Frames count from 1 and the state is checked after the update, so a bullet that lands in
        // its first update answers 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            bullet->update(dt);
            if (bullet->current_state_id() == MachineUnit::kStateDeath) return frame;
        }
        return -1;
    }
};
}  // namespace

// One shot runs several event lists: the plain one, then the one for its index, then index with
// facing, then facing alone. The expected notes fix that order as well as the choice of lists.
TEST_F(BulletTest, AShotRunsItsEventsByIndexAndFacing) {
    define("gun", R"(<unit unittype="tower"><events>
        <list name="on_shoot"><note id="shoot"/></list>
        <list name="on_shoot1"><note id="shoot1"/></list>
        <list name="on_shoot1_byangle90"><note id="shoot1 at 90"/></list>
        <list name="on_shoot_byangle90"><note id="at 90"/></list>
        <list name="on_shoot0_byangle-1"><note id="shoot0 unfaced"/></list>
        <list name="on_shoot_byangle-1"><note id="unfaced"/></list>
    </events></unit>)");
    struct Case {
        int facing;
        unsigned index;
        std::vector<std::string> notes;
    };
    // Facing -1 is matched literally by the byangle-1 lists. Facing 180 with index 2 has no list
    // of its own, so just the plain one runs.
    for (const Case& c : {Case{90, 1, {"shoot", "shoot1", "shoot1 at 90", "at 90"}},
                          Case{-1, 0, {"shoot", "shoot0 unfaced", "unfaced"}}, Case{180, 2, {"shoot"}}}) {
        // The notes are static and would otherwise carry over from the case before.
        ListNoteEvent::notes.clear();
        auto shooter = unit("ini/units/gun.xml");
        shooter->face(c.facing);
        shooter->on_shoot(c.index);
        EXPECT_EQ(notes(), c.notes) << c.facing;
    }
}

// The frame count is the distance over velocity times dt: 100 / (100 x 0.1) = 10 frames, 100 / (40
// x 0.5) = 5. At velocity 1000 one step covers the full 100, and the bullet still stops exactly on
// the target.
TEST_F(BulletTest, ALineBulletFliesAtItsVelocityAndHitsOnArrival) {
    struct Case {
        const char* velocity;
        float dt;
        int frames;
    };
    for (const Case& c :
         {Case{"100", 0.1f, 10}, Case{"100", 0.25f, 4}, Case{"1000", 0.1f, 1}, Case{"40", 0.5f, 5}}) {
        board = ShotBoard();
        auto target = creep({100, 0});
        auto shooter = gunner(std::string("velocity=\"") + c.velocity + "\"", {target});
        Bullet* bullet = fire(shooter.get());
        ASSERT_TRUE(bullet);
        // This must be read before landing, because the hit changes the bullet's type.
        EXPECT_EQ(bullet->getType(), kUnitTypeSkill);
        EXPECT_EQ(land(bullet, c.dt), c.frames) << c.velocity << " " << c.dt;
        EXPECT_EQ(bullet->getPosition(), eng::Vec2(100, 0));
        EXPECT_FLOAT_EQ(target->getCurrentHealth(), 90);
        // The bullet is the attacker and takes its shooter's kind when it hits.
        EXPECT_EQ(target->getCurrentDamager(), bullet);
        EXPECT_EQ(bullet->getType(), kUnitTypeTower);
    }
}

// The height follows a parabola that is 0 at both ends: at a fraction t of the flight it is top x
// 4t(1 - t). A quarter of the way gives 0.75 of the top, so 150 for the default height of 200 and
// 37.5 for 50.
TEST_F(BulletTest, AParabolicBulletArcsOverTheMiddleOfItsFlight) {
    struct Case {
        const char* height;
        float top;
    };
    for (const Case& c : {Case{"", 200}, Case{R"(parabolicheight="50")", 50}}) {
        board = ShotBoard();
        auto target = creep({100, 0});
        auto shooter = gunner(std::string(R"(trajectory="parabolic" )") + c.height, {target});
        Bullet* bullet = fire(shooter.get());
        ASSERT_TRUE(bullet);
        // No duration is set here, so the test accepts a value from 0.3 to 0.7 and steps by
        // fractions of whatever it reads.
        float duration = bullet->getDuration();
        EXPECT_GE(duration, 0.3f);
        EXPECT_LE(duration, 0.7f);
        bullet->update(duration / 4);
        EXPECT_NEAR(bullet->getPosition().x, 25, 1e-3);
        EXPECT_NEAR(bullet->getPosition().y, c.top * 0.75f, 1e-3);
        bullet->update(duration / 4);
        EXPECT_NEAR(bullet->getPosition().x, 50, 1e-3);
        EXPECT_NEAR(bullet->getPosition().y, c.top, 1e-3);
        // Halfway the bullet must still be in flight; the remaining half then brings it to its
        // death state.
        EXPECT_EQ(bullet->current_state_id(), MachineUnit::kStateReadyFire);
        bullet->update(duration / 2);
        EXPECT_EQ(bullet->current_state_id(), MachineUnit::kStateDeath);
        EXPECT_NEAR(bullet->getPosition().y, 0, 1e-3);
        EXPECT_FLOAT_EQ(target->getCurrentHealth(), 90);
    }
}

// A bullet without steering goes to where the target stood when it was fired: 4 away still counts
// as a hit, 60 away does not. Steering follows the target in both kinds of flight. The
// trigger_radius case expects no damage although its target never moves.
TEST_F(BulletTest, ABulletHitsWhereItLandsAndLeavesTheBoardHitOrMiss) {
    struct Case {
        const char* properties;
        float moved;  // how far the target walks away once the bullet is fired
        bool hit;
    };
    for (const Case& c : {Case{"", 0, true}, Case{"", 4, true}, Case{"", 60, false},
                          Case{R"(steering="yes")", 60, true}, Case{R"(trajectory="parabolic")", 60, false},
                          Case{R"(trajectory="parabolic" steering="yes")", 60, true},
                          Case{R"(trigger_radius="20")", 0, false}}) {
        board = ShotBoard();
        ListNoteEvent::notes.clear();
        auto target = creep({100, 0});
        auto shooter = gunner(c.properties, {target});
        // This reference keeps the bullet alive after the board drops it, so that its cleared
        // members can be read at the end of the case.
        IntrusivePtr<Bullet> bullet(fire(shooter.get()));
        ASSERT_TRUE(bullet);
        // The move comes after the shot; done earlier, the bullet would simply be aimed at the new
        // place.
        target->setPosition({100 + c.moved, 0});
        // A refresh may hand a bullet targets while it is on the board.
        bullet->capture_targets({target});
        flyOut(bullet.get());
        std::string label = std::string(c.properties) + " moved " + std::to_string(c.moved);
        EXPECT_FLOAT_EQ(target->getCurrentHealth(), c.hit ? 90 : 100) << label;
        EXPECT_EQ(board.count("damage " + floatToStr(10)), c.hit ? 1 : 0) << label;
        // The bullet's death note belongs to a hit: a miss leaves the board without running it.
        EXPECT_EQ(notes(), c.hit ? std::vector<std::string>{"bullet died"} : std::vector<std::string>{})
            << label;
        // Whatever happened, the bullet is off the board once its death state is over,
        // without passing through the board's death stage.
        EXPECT_EQ(board.count("removeBullet"), 1) << label;
        EXPECT_EQ(board.count("death"), 0) << label;
        EXPECT_TRUE(board.bullets().empty()) << label;
        // Gone, it holds no unit: a target whose damager it is would otherwise keep both.
        EXPECT_EQ(bullet->getShooter(), nullptr);
        EXPECT_EQ(bullet->getTarget(), nullptr);
        EXPECT_TRUE(bullet->targets().empty());
        EXPECT_EQ(bullet->getCurrentDamager(), nullptr);
    }
}

// With zero or negative speed, or a negative duration, the flight time has no usable value. The
// bullet then arrives in the first update and still deals its damage.
TEST_F(BulletTest, AFlightThatCouldNeverEndLandsInOneFrame) {
    for (const char* properties :
         {R"(velocity="0")", R"(velocity="-50")", R"(trajectory="parabolic" parabolic_duration="-1")"}) {
        board = ShotBoard();
        auto target = creep({100, 0});
        auto shooter = gunner(properties, {target});
        Bullet* bullet = fire(shooter.get());
        ASSERT_TRUE(bullet);
        EXPECT_EQ(land(bullet, 0.1f), 1) << properties;
        EXPECT_FLOAT_EQ(target->getCurrentHealth(), 90) << properties;
    }
    // The log is not emptied between cases, so this total means one message for each of the three.
    EXPECT_EQ(logged("lands in one frame"), 3);
}

// Rage 2 doubles the direct hit from 10 to 20, leaving 80 of 100 health. The same rage leaves a
// bullet's damage at 10, so that target keeps 90.
TEST_F(BulletTest, RageMultipliesDirectHitsButNotABulletsDamage) {
    auto direct = creep({100, 0});
    auto shooter = tower("");
    shooter->rage(2);
    shooter->capture_targets({direct});
    // This tower names no bullet, so the damage is dealt inside the call and no flight is needed.
    shooter->on_shoot(0);
    EXPECT_FLOAT_EQ(direct->getCurrentHealth(), 80);
    // The shooter holds its target and the target its damager: the board breaks that at
    // the target's death, the test by hand.
    shooter->capture_targets({});

    auto shot = creep({100, 0});
    auto gun = gunner("", {shot});
    gun->rage(2);
    flyOut(fire(gun.get()));
    EXPECT_FLOAT_EQ(shot->getCurrentHealth(), 90);
}

TEST_F(BulletTest, ABulletHitsWithItsShootersEffectAtImpactUnlessItWasLent) {
    auto target = creep({100, 0});
    auto shooter = gunner("", {target});
    Bullet* bullet = fire(shooter.get());
    // Changed while the bullet is in the air: 100 - 30 = 70 shows that the effect is read at
    // impact, not copied at launch.
    shooter->getEffect().damage = 30;
    flyOut(bullet);
    EXPECT_FLOAT_EQ(target->getCurrentHealth(), 70);

    // A forced shot lends its effect for the shot only; its bullet keeps it to the end.
    shooter->getEffect().damage = 10;
    mlEffect lent;
    lent.damage = 50;
    auto sniped = creep({100, 0});
    board.calls.clear();
    // The last argument chooses the way of hitting: false launches a bullet, true strikes at once.
    // Afterwards the shooter must have its own effect and its own target back.
    shooter->forceShoot(sniped.get(), lent, false);
    EXPECT_FLOAT_EQ(shooter->getEffect().damage, 10);
    EXPECT_EQ(shooter->targets().size(), 1u);
    EXPECT_EQ(shooter->targets()[0], target);
    ASSERT_EQ(board.bullets().size(), 1u);
    flyOut(board.bullets()[0]);
    // The lent 50 is dealt although the shooter's own effect is back at 10 by the time the bullet
    // lands.
    EXPECT_FLOAT_EQ(sniped->getCurrentHealth(), 50);

    auto direct = creep({100, 0});
    shooter->forceShoot(direct.get(), lent, true);
    EXPECT_FLOAT_EQ(direct->getCurrentHealth(), 50);
    EXPECT_TRUE(board.bullets().empty());
}

// Entries of bullet_params are separated by a bar. In the first one, 45 is the bullet's rotation
// and 10x20 its start relative to the tower, which stands at the origin.
TEST_F(BulletTest, AShotLaunchesABulletPerTargetFromTheTablesOffset) {
    auto a = creep({100, 0});
    auto b = creep({0, 100});
    // The bullet's bodypart names this parameter, which shifts the aim from (100, 0) to (100, 30).
    // The second target has no such parameter and is aimed at its own position.
    a->getParamCollection().set("head", "0x30");
    auto shooter = gunner(R"(bodypart="head" turn_on_appear="yes")", {a, b},
                          R"(maxtargets="2" bullet_params="0,45,10x20|90,30,0x0")");
    shooter->on_shoot(0);
    auto bullets = board.bullets();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0]->getStartPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(bullets[0]->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(bullets[0]->getTarget(), a.get());
    EXPECT_EQ(bullets[0]->getTargetPoint(), eng::Vec2(100, 30));
    EXPECT_EQ(bullets[1]->getTargetPoint(), eng::Vec2(0, 100));
    // Turned on appearing: toward (90, 10) from its start, clockwise with y up.
    EXPECT_NEAR(bullets[0]->getRotation(), -6.34f, 0.01f);

    // Emptying the list leaves the next shot's bullet as the only one to be counted.
    board.added.clear();
    auto unturned = gunner("", {a}, R"(bullet_params="0,45,10x20")");
    unturned->on_shoot(0);
    ASSERT_EQ(board.bullets().size(), 1u);
    // Without turn_on_appear the rotation stays as the table gives it.
    EXPECT_FLOAT_EQ(board.bullets()[0]->getRotation(), 45);

    // A sector shooter deals its sector once per shot: one bullet, however many targets.
    board.added.clear();
    auto sector = gunner("", {a, b}, R"(maxtargets="2" damagebysector="yes")");
    sector->on_shoot(0);
    ASSERT_EQ(board.bullets().size(), 1u);
    EXPECT_TRUE(board.bullets()[0]->getDamageBySector());
    flyOut(board.bullets()[0]);
    EXPECT_EQ(board.count("sector"), 1);
}

// Three targets are held and three allowed, yet one sector is dealt, and it is dealt during the
// shot itself because there is no bullet to wait for.
TEST_F(BulletTest, ASectorShooterWithoutBulletsDealsTheSectorOncePerShot) {
    auto shooter = tower(R"(damagebysector="yes" maxtargets="3")");
    shooter->capture_targets({creep({10, 0}), creep({20, 0}), creep({30, 0})});
    shooter->on_shoot(0);
    EXPECT_EQ(board.count("sector"), 1);
}

// A stuck bullet becomes a child of the target, or of the target's child named bullet_node if
// there is one. Its position is then relative to that parent: landing at the target's origin reads
// (0, -40) under a holder placed at (0, 40).
TEST_F(BulletTest, AStuckBulletHangsOnItsTarget) {
    auto plain = creep({100, 0});
    auto dressed = creep({100, 0});
    auto holder = eng::make<eng::Node>();
    holder->setName("bullet_node");
    holder->setPosition({0, 40});
    dressed->addChild(holder.get());
    for (Unit* target : {plain.get(), dressed.get()}) {
        board = ShotBoard();
        auto shooter = gunner(R"(stuck="yes")", {IntrusivePtr<Unit>(target)});
        IntrusivePtr<Bullet> bullet(fire(shooter.get()));
        land(bullet.get(), 0.5f);
        eng::Node* expected = target == plain.get() ? static_cast<eng::Node*>(target) : holder.get();
        EXPECT_EQ(bullet->getParent(), expected);
        EXPECT_EQ(bullet->getLocalZOrder(), -10);
        EXPECT_EQ(bullet->getPosition(), target == plain.get() ? eng::Vec2(0, 0) : eng::Vec2(0, -40));
    }
}

// With segments of 30 the points lie at y 30, 60 and 90, and sometimes at the radius of 100. The
// route filter keeps the first two.
TEST_F(BulletTest, TrapsLieAlongTheLineTowardTheTargetOnTheRoute) {
    define("trap", R"(<unit unittype="skill" radius="15"/>)");
    auto target = creep({0, 100});
    auto shooter = tower(R"(linetrap="ini/units/trap.xml" linetrap_segment_size="30" radius="100")");
    shooter->capture_targets({target});
    // Only points below y 70 lie on the route.
    board.onRoute = [](const eng::Vec2& point) { return point.y < 70; };
    shooter->on_shoot(0);
    ASSERT_EQ(board.added.size(), 2u);
    EXPECT_NEAR(board.added[0]->getPosition().y, 30, 1e-3);
    EXPECT_NEAR(board.added[0]->getPosition().x, 0, 1e-3);
    EXPECT_NEAR(board.added[1]->getPosition().y, 60, 1e-3);
    auto* trap = dynamic_cast<Linetrap*>(board.added[0].get());
    ASSERT_TRUE(trap);
    // The damage comes from the shooter, while the radius is the trap's own from its file.
    EXPECT_FLOAT_EQ(trap->getEffect().damage, 10);
    EXPECT_FLOAT_EQ(trap->getRadius(), 15);

    // The random start decides only whether the last point, at the radius, is laid.
    board.onRoute = [](const eng::Vec2&) { return true; };
    std::vector<eng::Vec2> points;
    int three = 0, four = 0;
    // One draw shows a single outcome, so the loop repeats until both lengths can be expected to
    // have appeared.
    for (int i = 0; i < 50; ++i) {
        points.clear();
        Linetrap::computePositions(*shooter, *target, points, 30);
        (points.size() == 3 ? three : four) += 1;
        EXPECT_TRUE(points.size() == 3 || points.size() == 4);
    }
    EXPECT_GT(three, 0);
    EXPECT_GT(four, 0);

    // A segment of 0 would walk for ever: nothing is laid.
    points.clear();
    Linetrap::computePositions(*shooter, *target, points, 0);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(logged("lays no traps"), 1);
}
