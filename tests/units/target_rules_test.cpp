// Who may attack whom: the ellipse, the map margin, layers, types, the sector, and the
// assignment that keeps held targets first and fills up in list order.
#include <gtest/gtest.h>

#include "tests/units/shooting_fixture.h"
#include "units/sector_damage.h"
#include "units/target_rules.h"

namespace {
// The tests ask single rules directly, or let TargetAssignment apply them to lists of shooters and
// units. Where assign is called again for the same shooter, the targets it still holds from the
// round before affect the result. The map is 1000 by 800, and the factor of 1 makes the attack
// area a circle.
class TargetRulesTest : public ShootingTest {
protected:
    TargetRules rules{eng::Size(1000, 800), 1};
    TargetAssignment assignment;
};

// A paratrooper also wants its targets near its post.
class PostedUnit : public ProbeUnit {
public:
    // The limit is strict: 299 passes and 300 does not. It lets the last test reject a creep that
    // lies well inside the unit's radius.
    bool checkTargetByRadius(const eng::Node* node) const override { return node->getPosition().x < 300; }
};
}  // namespace

TEST_F(TargetRulesTest, TheAttackEllipseIsSqueezedVertically) {
    struct Case {
        float iso;
        eng::Vec2 offset;
        bool inside;
    };
    // The vertical reach is the radius of 100 divided by iso: 50 at iso 2 and 200 at 0.5, the edge
    // itself being inside. At iso 1 an offset of 70,70 is about 99 away and in, while 71,71 is
    // about 100.4 away and out.
    for (const Case& c : {Case{2, {100, 0}, true}, Case{2, {0, 60}, false}, Case{2, {0, 50}, true},
                          Case{2, {0, -50}, true}, Case{1, {70, 70}, true}, Case{1, {71, 71}, false},
                          Case{0.5f, {0, 200}, true}, Case{0.5f, {0, 201}, false}}) {
        eng::Vec2 center(400, 400);
        EXPECT_EQ(checkRadiusByEllipse(center, center + c.offset, 100, c.iso), c.inside)
            << c.iso << " " << c.offset.x << "," << c.offset.y;
        // The fixture's rules are fixed at a factor of 1, so each case needs its own object to
        // check that the unit-based test agrees with the plain function.
        TargetRules squeezed(eng::Size(1000, 800), c.iso);
        auto target = creep(center + c.offset);
        EXPECT_EQ(squeezed.checkTargetByRadius(*target, center, 100), c.inside);
    }
}

TEST_F(TargetRulesTest, ATargetWithinThirtyPointsOfABorderIsOutOfTheArea) {
    struct Case {
        eng::Vec2 position;
        bool inside;
    };
    // The margin line itself is outside: x must lie strictly between 30 and 970, and y between 30
    // and 770. Each pair steps one point across one side while the other coordinate stays well
    // inside.
    for (const Case& c :
         {Case{{31, 400}, true}, Case{{30, 400}, false}, Case{{969, 400}, true}, Case{{970, 400}, false},
          Case{{500, 30}, false}, Case{{500, 31}, true}, Case{{500, 769}, true}, Case{{500, 770}, false}}) {
        auto target = creep(c.position);
        EXPECT_EQ(rules.checkTargetByArea(*target), c.inside) << c.position.x << "," << c.position.y;
    }
    // Acquisition follows: a shooter with the border creep in range does not take it.
    auto shooter = tower("", {60, 400});
    auto edge = creep({20, 400});
    assignment.assign({shooter}, {edge}, rules);
    EXPECT_TRUE(shooter->targets().empty());
}

TEST_F(TargetRulesTest, ShootersAttackTheirLayersAndTheirKindsOfUnits) {
    struct Case {
        int shooterType;
        const char* extra;
        int targetType;
        bool allowed;
    };
    // An extra type adds to the default kinds and does not replace them: a tower given hero still
    // attacks creeps. A creep attacks paratroopers and heroes by default, but towers only when
    // they are named.
    for (const Case& c : {
             Case{kUnitTypeTower, "", kUnitTypeCreep, true},
             Case{kUnitTypeTower, "", kUnitTypeHero, false},
             Case{kUnitTypeTower, "hero", kUnitTypeHero, true},
             Case{kUnitTypeTower, "hero", kUnitTypeCreep, true},
             Case{kUnitTypeHero, "", kUnitTypeCreep, true},
             Case{kUnitTypeDesant, "", kUnitTypeTower, false},
             Case{kUnitTypeCreep, "", kUnitTypeDesant, true},
             Case{kUnitTypeCreep, "", kUnitTypeHero, true},
             Case{kUnitTypeCreep, "", kUnitTypeTower, false},
             Case{kUnitTypeCreep, "", kUnitTypeCreep, false},
             Case{kUnitTypeCreep, "tower", kUnitTypeTower, true},
             Case{kUnitTypeOther, "", kUnitTypeOther, true},
             Case{kUnitTypeOther, "", kUnitTypeCreep, false},
         }) {
        auto shooter = unit();
        shooter->setType(c.shooterType);
        // With an empty extra the property is not set at all, so those rows test the defaults.
        if (*c.extra) shooter->setProperty("extraTargetType", c.extra);
        auto target = unit();
        target->setType(c.targetType);
        EXPECT_EQ(TargetRules::checkTargetByUnitType(*target, *shooter), c.allowed)
            << c.shooterType << " " << c.extra << " " << c.targetType;
    }
    struct Layers {
        const char* allow;
        int layer;
        bool allowed;
    };
    // The allowed layers form a comma-separated list in which one match is enough, and any accepts
    // a layer without naming it.
    for (const Layers& c : {Layers{"earth", kUnitLayerEarth, true}, Layers{"earth", kUnitLayerSky, false},
                            Layers{"earth,sky", kUnitLayerSky, true}, Layers{"sea", kUnitLayerSky, false},
                            Layers{"any", kUnitLayerSea, true}}) {
        auto shooter = unit();
        shooter->setProperty("allowtargets", c.allow);
        auto target = unit();
        target->setUnitLayer(c.layer);
        EXPECT_EQ(TargetRules::checkTargetByUnitLayer(*target, *shooter), c.allowed)
            << c.allow << " " << c.layer;
    }
}

TEST_F(TargetRulesTest, AnAvailableTargetIsAnotherLivingUnitThatIsNotEntering) {
    auto shooter = tower("", {500, 400});
    auto alive = creep({520, 400});
    EXPECT_TRUE(rules.checkAvailableTarget(alive.get(), shooter.get()));
    EXPECT_FALSE(rules.checkAvailableTarget(nullptr, shooter.get()));
    EXPECT_FALSE(rules.checkAvailableTarget(alive.get(), nullptr));
    // As a creep that may attack creeps, the shooter is a permitted kind for itself, so it is
    // refused for being its own target. The creeps checked below stay permitted too, which leaves
    // zero health and the enter state as the reasons.
    shooter->setType(kUnitTypeCreep);
    shooter->setProperty("extraTargetType", "creep");
    EXPECT_FALSE(rules.checkAvailableTarget(shooter.get(), shooter.get()));
    alive->setCurrentHealth(0);
    EXPECT_FALSE(rules.checkAvailableTarget(alive.get(), shooter.get()));
    auto entering = creep({520, 400});
    entering->start(MachineUnit::kStateEnter);
    EXPECT_FALSE(rules.checkAvailableTarget(entering.get(), shooter.get()));
}

TEST_F(TargetRulesTest, TheSectorFoldsTheAngleIntoHalfATurn) {
    struct Case {
        float facing;
        float direction;
        float between;
    };
    // The difference is first reduced by full turns and then folded, so 180 is the largest result:
    // 170 to -175 differ by 345, which is 15 the other way round, and 720 is two turns, hence 0.
    for (const Case& c : {Case{0, 20, 20}, Case{0, -40, 40}, Case{0, 320, 40}, Case{170, -175, 15},
                          Case{-1, 179, 180}, Case{90, -90, 180}, Case{350, 10, 20}, Case{0, 720, 0}})
        EXPECT_FLOAT_EQ(TargetRule::angleBetween(c.facing, c.direction), c.between)
            << c.facing << " " << c.direction;

    // Facing 0 with a sector of 30: a creep at direction 20 is in it, one at -40 is not.
    // Directions run clockwise with y up, so -40 lies above the x axis.
    auto shooter = tower(R"(damagebysector="yes" sectorangle="30")", {500, 400});
    // The tangent of 20 degrees is about 0.364 and that of 40 about 0.839, which gives the y
    // offsets for 100 along x. Since 20 is accepted, the 30 counts to each side of the facing and
    // is not split into 15 and 15.
    auto in = creep(shooter->getPosition() + eng::Vec2(100, -36.4f));  // direction 20
    auto out = creep(shooter->getPosition() + eng::Vec2(100, 83.9f));  // direction -40
    EXPECT_TRUE(TargetRules::checkTargetBySector(*in, *shooter));
    EXPECT_FALSE(TargetRules::checkTargetBySector(*out, *shooter));
    shooter->setDamageBySector(false);
    EXPECT_TRUE(TargetRules::checkTargetBySector(*out, *shooter));
}

TEST_F(TargetRulesTest, SectorDamageHitsEveryEnemyInFrontWhateverItsHealth) {
    auto shooter =
        tower(R"(damagebysector="yes" sectorangle="30" radius="200" effect_on_shoot="blast")", {500, 400});
    auto ahead = creep({600, 400});
    auto dying = creep({650, 390});
    // checkAvailableTarget refuses a unit without health, but sector damage does not ask for it,
    // so this creep goes from -5 to -15.
    dying->setCurrentHealth(-5);
    auto beside = creep({500, 300});  // direction 90
    auto far = creep({750, 400});
    auto edge = creep({690, 400});
    auto flyer = creep({600, 410});
    flyer->setUnitLayer(kUnitLayerSky);
    shooter->setProperty("allowtargets", "earth");
    auto tower2 = unit(std::string(), {600, 400});
    tower2->setType(kUnitTypeTower);
    tower2->setProperty("health", "100");
    // Each unit left at 100 is spared for one reason: beside by its direction, far by being 250
    // away against a radius of 200, flyer by its layer and tower2 by its kind. The creep at 690 is
    // 190 away and still hit.
    applyDamageBySector(*shooter, {ahead, dying, beside, far, edge, flyer, tower2}, rules);
    EXPECT_FLOAT_EQ(ahead->getCurrentHealth(), 90);
    EXPECT_FLOAT_EQ(dying->getCurrentHealth(), -15);
    EXPECT_FLOAT_EQ(edge->getCurrentHealth(), 90);
    EXPECT_FLOAT_EQ(beside->getCurrentHealth(), 100);
    EXPECT_FLOAT_EQ(far->getCurrentHealth(), 100);
    EXPECT_FLOAT_EQ(flyer->getCurrentHealth(), 100);
    EXPECT_FLOAT_EQ(tower2->getCurrentHealth(), 100);
    EXPECT_EQ(board.count("effect blast"), 3);
}

TEST_F(TargetRulesTest, HeldTargetsStayFirstAndNewOnesComeInListOrder) {
    auto shooter = tower(R"(maxtargets="2")", {500, 400});
    auto a = creep({520, 400});
    auto b = creep({540, 400});
    auto c = creep({510, 400});
    // The third creep is the nearest, at 10 points against 20 and 40, so a choice by distance
    // would show. Each round gets this same list, leaving health and the targets already held as
    // the only differences.
    TargetAssignment::UnitList creeps{a, b, c};
    assignment.assign({shooter}, creeps, rules);
    ASSERT_EQ(shooter->targets().size(), 2u);
    EXPECT_EQ(shooter->targets()[0], a);  // the earliest added, not the nearest
    EXPECT_EQ(shooter->targets()[1], b);
    EXPECT_EQ(shooter->get_target(), a.get());

    // When the first dies, the survivor moves to the front and the third fills up.
    a->setCurrentHealth(0);
    assignment.assign({shooter}, creeps, rules);
    ASSERT_EQ(shooter->targets().size(), 2u);
    EXPECT_EQ(shooter->targets()[0], b);
    EXPECT_EQ(shooter->targets()[1], c);

    // A held target keeps its place ahead of earlier units that come back into reach.
    a->setCurrentHealth(100);
    assignment.assign({shooter}, creeps, rules);
    EXPECT_EQ(shooter->targets()[0], b);
    EXPECT_EQ(shooter->targets()[1], c);
}

TEST_F(TargetRulesTest, ATargetThatWalksOutOfReachIsDroppedAndTheShooterHearsOfIt) {
    auto shooter = tower(R"(radius="100")", {500, 400});
    auto walker = creep({550, 400});
    assignment.assign({shooter}, {walker}, rules);
    EXPECT_EQ(shooter->get_target(), walker.get());
    // The walker is now 150 away, past the radius of 100 but well inside the map, so only the
    // distance can drop it.
    walker->setPosition({650, 400});
    assignment.assign({shooter}, {walker}, rules);
    EXPECT_TRUE(shooter->targets().empty());
    EXPECT_EQ(shooter->get_target(), nullptr);
}

TEST_F(TargetRulesTest, TheShootersOwnRadiusCheckAndItsKindsNarrowTheChoice) {
    auto posted = unit<PostedUnit>();
    posted->setType(kUnitTypeDesant);
    posted->setRadius(400);
    posted->setPosition({300, 400});
    // Room for three targets means the limit rejects nobody. The creep at x 400 is within the
    // radius but fails the unit's own check, and the hero at 250 passes that check but is not a
    // kind a paratrooper attacks.
    posted->setProperty("maxtargets", "3");
    auto far = creep({400, 400});
    auto near = creep({200, 400});
    auto hero = creep({250, 400});
    hero->setType(kUnitTypeHero);
    assignment.assign({posted}, {far, hero, near}, rules);
    ASSERT_EQ(posted->targets().size(), 1u);
    EXPECT_EQ(posted->targets()[0], near);

    // A creep attacks heroes; with none of those around it does not look at all.
    auto attacker = creep({300, 400});
    attacker->setRadius(400);
    assignment.assign({attacker}, {far, near}, rules);
    EXPECT_TRUE(attacker->targets().empty());
    assignment.assign({attacker}, {far, hero}, rules);
    ASSERT_EQ(attacker->targets().size(), 1u);
    EXPECT_EQ(attacker->targets()[0], hero);
}
