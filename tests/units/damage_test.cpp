// Hits, elements over time and slowing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/units/units_fixture.h"
#include "units/ml_effect.h"
#include "units/unit_skill.h"

namespace {

// Checks what a hit does to a unit: health lost, elements over time, slowing, and the calls the
// board records. Attackers and targets are built from inline XML, the hit goes through applyDamage
// or a shot, and where time matters the victim is then stepped frame by frame. One test works on
// bare mlEffect objects instead, to see the stacking sums without a unit. The board belongs to the
// fixture and outlives loop rows, so a loop that checks its calls clears them first.
class DamageTest : public UnitsTest {
protected:
    // The argument is raw attribute text pasted into the positive element, so values need their
    // own quotes.
    IntrusivePtr<Unit> attacker(const std::string& positive) {
        return unitFrom("<unit><effects><positive " + positive + "/></effects></unit>", "attacker");
    }
    IntrusivePtr<Unit> target(const std::string& positive, float health = 100) {
        return unitFrom("<unit health=\"" + floatToStr(health) + "\"><effects><positive " + positive +
                            "/></effects></unit>",
                        "target");
    }
    // Switches a shield or rage on, as a counter skill does.
    static void activate(Unit* unit, const std::string& type, float value) {
        pugi::xml_document doc;
        doc.load_string(
            ("<skillcounter skilltype=\"" + type + "\" skillvalue=\"" + floatToStr(value) + "\"/>").c_str());
        IntrusivePtr<UnitSkillCounter> counter = UnitSkillCounter::create(doc.document_element(), unit);
        // Hands the counter over as already triggered, so no hits have to be counted first.
        unit->skillActivated(counter.get());
    }
};

}  // namespace

// Armour comes off first and the rest is multiplied: 10 damage against armour 4 at rate 2, shield
// 0.5 and rage 3 is 6 * 2 * 0.5 * 3 = 18. The order matters, since at rate 0.5 the same hit deals
// 3, while scaling before the armour would leave 1. Armour above the damage gives 0 and does not
// heal.
TEST_F(DamageTest, AHitDealsImpactLessArmourScaledByRateShieldAndRage) {
    struct Case {
        float damage, armor, rate, shield, rage, expected;
    };
    const Case cases[] = {
        {10, 0, 1, 1, 1, 10},   {10, 4, 1, 1, 1, 6},    {10, 10, 1, 1, 1, 0}, {10, 15, 1, 1, 1, 0},
        {10, 4, 0.5f, 1, 1, 3}, {10, 0, 1, 0.5f, 1, 5}, {10, 0, 1, 1, 2, 20}, {10, 4, 2, 0.5f, 3, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damage << " vs armour " << c.armor << " rate " << c.rate
                                        << " shield " << c.shield << " rage " << c.rage);
        board.calls.clear();
        auto shooter = attacker("damage=\"" + floatToStr(c.damage) + "\"");
        auto victim = target("armor=\"" + floatToStr(c.armor) + "\"");
        // A factor of 1 is neutral, so those rows run with no skill activated. The shield belongs
        // to the victim, the rage to the shooter.
        if (c.shield != 1) activate(victim.get(), "shield", c.shield);
        if (c.rage != 1) activate(shooter.get(), "rage", c.rage);
        victim->applyDamage(shooter.get(), c.rate);
        EXPECT_FLOAT_EQ(victim->getCurrentHealth(), 100 - c.expected);
        // Holds in the rows of 0 damage too: a fully stopped hit still records who made it.
        EXPECT_EQ(victim->getCurrentDamager(), shooter.get());
        // The board hears only of hits that deal damage.
        EXPECT_EQ(board.count("damage " + floatToStr(c.expected)), c.expected != 0 ? 1 : 0);
    }
}

// Damage 5 against armour 10 leaves 0, so health and board stay untouched, yet fire, slowing and
// the hit counter must still be handled. An early return on zero damage would break all three.
TEST_F(DamageTest, AHitStoppedByArmourStillBringsItsElementsAndReachesTheSkills) {
    auto shooter = attacker(R"(damage="5" fireRate="10" fireTime="2" velocityRate="0.5" velocityTime="1")");
    auto victim = unitFrom(R"(<unit health="100"><effects><positive armor="10"/></effects>
        <skills><skillcounter damage="1" skilltype="shield" skillvalue="0.5"/></skills></unit>)",
                           "target");
    victim->applyDamage(shooter.get());
    EXPECT_FLOAT_EQ(victim->getCurrentHealth(), 100);
    EXPECT_TRUE(board.calls.empty());
    EXPECT_FLOAT_EQ(victim->getEffect().fireDamageRate, 10);
    EXPECT_FLOAT_EQ(victim->getEffect().velocityMoveRate, 0.5f);
    EXPECT_FLOAT_EQ(victim->getShieldRate(), 0.5f) << "the counter counted the hit of 0";
}

// The stronger and longer dose wins; a rate outlives its time and is applied again to a
// later, weaker hit of the same element.
TEST_F(DamageTest, ElementsStackTheStrongerDoseAndRememberTheirRates) {
    // Pointers to members let one table of cases run over fire, ice and electro, whose fields
    // differ only in name.
    struct Element {
        const char* name;
        float mlEffect::*rate;
        float mlEffect::*time;
        float mlEffect::*resist;
        float mlEffect::*damageRate;
        float mlEffect::*timeLeft;
        float mlEffect::*total;
    };
    const Element elements[] = {
        {"fire", &mlEffect::fireRate, &mlEffect::fireTime, &mlEffect::fireResist, &mlEffect::fireDamageRate,
         &mlEffect::fireTimeLeft, &mlEffect::fireTotal},
        {"ice", &mlEffect::iceRate, &mlEffect::iceTime, &mlEffect::iceResist, &mlEffect::iceDamageRate,
         &mlEffect::iceTimeLeft, &mlEffect::iceTotal},
        {"electro", &mlEffect::electroRate, &mlEffect::electroTime, &mlEffect::electroResist,
         &mlEffect::electroDamageRate, &mlEffect::electroTimeLeft, &mlEffect::electroTotal},
    };
    struct Hit {
        float rate, time, waitAfter;
    };
    struct Case {
        const char* why;
        float resist;
        std::vector<Hit> hits;
        float damageRate, timeLeft, total;
    };
    // Each hit adds its own rate / resistance * time to the total, while damage rate and time left
    // keep the larger value. So 10 for 2 s and then 4 for 1 s total 20 + 4 = 24 at rate 10. In the
    // last row 3 s of waiting clears the first dose, and the second adds only 4 although the rate
    // still reads 10.
    const Case cases[] = {
        {"one hit through resistance 2", 2, {{10, 2, 0}}, 5, 2, 10},
        {"a weaker hit leaves the stronger dose", 1, {{10, 2, 0}, {4, 1, 0}}, 10, 2, 24},
        {"a stronger, longer hit takes over", 1, {{4, 1, 0}, {10, 3, 0}}, 10, 3, 34},
        {"the rate outlives its time", 1, {{10, 2, 3}, {4, 1, 0}}, 10, 1, 4},
    };
    for (const Element& e : elements) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.name) + ": " + c.why);
            // A new victim for each case, because a remembered rate would carry over into the next
            // one.
            mlEffect victim;
            victim.*e.resist = c.resist;
            for (const Hit& hit : c.hits) {
                mlEffect attack;
                attack.*e.rate = hit.rate;
                attack.*e.time = hit.time;
                victim.applyEffects(attack);
                victim.update(hit.waitAfter);
            }
            EXPECT_FLOAT_EQ(victim.*e.damageRate, c.damageRate);
            EXPECT_FLOAT_EQ(victim.*e.timeLeft, c.timeLeft);
            EXPECT_FLOAT_EQ(victim.*e.total, c.total);
        }
    }
}

// The effect counts down before the timed damage is taken, so the frame that ends a dose
// finds no time left: a 2 s dose at 5 per second deals 7.5 in frames of 0.5 s.
TEST_F(DamageTest, DamageOverTimeCountsDownBeforeItIsTaken) {
    struct Case {
        float dt, expected;
    };
    // At 0.25 s, seven of the eight frames deal 1.25, which makes 8.75; at 1 s only the first of
    // two deals its 5.
    for (const Case& c : {Case{0.5f, 7.5f}, Case{0.25f, 8.75f}, Case{1.0f, 5.0f}}) {
        SCOPED_TRACE(c.dt);
        auto shooter = attacker(R"(fireRate="10" fireTime="2")");
        auto victim = target(R"(fireResist="2")");
        victim->applyDamage(shooter.get());
        // Runs 4 s, twice the dose, so damage taken after the end would show as well.
        run(victim.get(), c.dt, int(4 / c.dt));
        EXPECT_FLOAT_EQ(100 - victim->getCurrentHealth(), c.expected);
        EXPECT_FLOAT_EQ(victim->getEffect().fireTotal, 0) << "the dose is cleared with its time";
    }
}

// The lower rate is the stronger slowing. The checks fall at 0.5, 2.5 and 3.5 s: the weak hit's
// single second neither lifts the rate to 0.8 nor shortens the 3 s of the strong one.
TEST_F(DamageTest, TheStrongerSlowingLastsItsWholeTime) {
    auto strong = attacker(R"(velocityRate="0.5" velocityTime="3")");
    auto weak = attacker(R"(velocityRate="0.8" velocityTime="1")");
    auto victim = target("");
    victim->getMover().setDefaultVelocity(40);
    victim->applyDamage(strong.get());
    victim->applyDamage(weak.get());
    struct Case {
        int frames;  // of 0.5 s since the last check
        float rate;
    };
    for (const Case& c : {Case{1, 0.5f}, Case{4, 0.5f}, Case{2, 1.0f}}) {
        run(victim.get(), 0.5f, c.frames);
        EXPECT_FLOAT_EQ(victim->getMover().getVelocityRate(), c.rate);
        EXPECT_FLOAT_EQ(victim->getMover().getVelocity(), 40) << "the speed goes back to its default";
    }
}

// Health 10 falls to 4 and the second hit of 6 ends the unit. The third and fourth still report
// damage but must not count another kill.
TEST_F(DamageTest, OnlyTheHitThatEndsTheUnitCountsAKill) {
    auto shooter = attacker(R"(damage="6")");
    auto victim = target("", 10);
    for (int i = 0; i < 4; ++i) victim->applyDamage(shooter.get());
    EXPECT_EQ(board.count("kill"), 1);
    EXPECT_EQ(board.count("damage 6.00"), 4);
}

TEST_F(DamageTest, ASectorShooterHitsItsSectorOncePerShotWhateverItsTargets) {
    auto shooter = unitFrom(R"(<unit damagebysector="yes" maxtargets="3"/>)", "sector");
    shooter->capture_targets({target(""), target(""), target("")});
    shooter->on_shoot(0);
    // Comparing the whole log also rules out separate damage calls for the three targets.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"sector"}));
}

TEST_F(DamageTest, ADirectHitShowsTheShotEffect) {
    auto shooter = unitFrom(
        R"(<unit effect_on_shoot="type:laser"><effects><positive damage="3"/></effects></unit>)", "laser");
    auto victim = target("");
    shooter->applyDamageToTarget(victim.get());
    // The order is part of the check: damage is reported before the effect.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"damage 3.00", "effect type:laser"}));
}

TEST_F(DamageTest, AShotCarriedByABulletOrATrapHitsNothingDirectly) {
    for (const char* kind : {"bullet", "linetrap"}) {
        SCOPED_TRACE(kind);
        board.calls.clear();
        // The kind becomes the attribute name, so both carriers run through the same shot.
        auto shooter = unitFrom(std::string("<unit ") + kind +
                                    "=\"arrow.xml\"><effects><positive damage=\"3\"/></effects></unit>",
                                "archer");
        auto victim = target("");
        shooter->capture_targets({victim});
        shooter->on_shoot(0);
        EXPECT_TRUE(board.calls.empty());
        EXPECT_FLOAT_EQ(victim->getCurrentHealth(), 100);
    }
}
