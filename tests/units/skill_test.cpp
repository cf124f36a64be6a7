// Counter skills switching a shield or rage on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/units/units_fixture.h"
#include "units/unit_skill.h"

namespace {
class SkillTest : public UnitsTest {};
}  // namespace

// With damage 5 and timeactive 3 the shield comes up on the fifth hit and drops 3 seconds
// later; the next shield needs five further hits.
TEST_F(SkillTest, ACounterShieldComesUpAfterItsHitsAndDropsAfterItsTime) {
    auto unit = unitFrom(R"(<unit health="1000">
        <skills><skillcounter damage="5" timeactive="3" skilltype="shield" skillvalue="0.5"/></skills>
        <events>
            <list name="skill_activated_shield"><note id="up"/></list>
            <list name="skill_deactivated_shield"><note id="down"/></list>
        </events></unit>)");
    auto attacker = unitFrom(R"(<unit><effects><positive damage="10"/></effects></unit>)", "attacker");
    struct Step {
        int hits;
        int frames;  // of 0.5 s
        float shield;
        std::vector<std::string> notes;
    };
    const Step steps[] = {
        {4, 0, 1, {}},
        {1, 0, 0.5f, {"up"}},
        {3, 5, 0.5f, {"up"}},
        {0, 1, 1, {"up", "down"}},
        {4, 0, 1, {"up", "down"}},
        {1, 0, 0.5f, {"up", "down", "up"}},
    };
    for (const Step& step : steps) {
        for (int i = 0; i < step.hits; ++i) unit->applyDamage(attacker.get());
        run(unit.get(), 0.5f, step.frames);
        EXPECT_FLOAT_EQ(unit->getShieldRate(), step.shield);
        EXPECT_EQ(notes(), step.notes);
    }
    // The hit that raises the shield is still taken in full; the three on it at half.
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 1000 - 10 * 4 - 10 - 3 * 5 - 40 - 10);
}

TEST_F(SkillTest, OnlyTheKnownPassiveSkillsAreBuiltAndARemovedOneKeepsTheOrder) {
    auto unit = unitFrom(R"(<unit><skills>
        <skillcounter skilltype="rage"/><dance/><rateparameter parameter="armor" rate="2"/><skillcounter/>
        </skills></unit>)");
    ASSERT_EQ(unit->getSkills().size(), 3u);
    auto* rate = dynamic_cast<UnitSkillRateParameter*>(unit->getSkills()[1].get());
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->getParameter(), "armor");
    EXPECT_FLOAT_EQ(rate->getRate(), 2);
    unit->removeSkill(unit->getSkills()[0].get());
    ASSERT_EQ(unit->getSkills().size(), 2u);
    EXPECT_EQ(unit->getSkills()[0].get(), rate);
}

// Rage works as the shield does; with `damage` 1 every first hit after a deactivation
// switches it on again.
TEST_F(SkillTest, ARageCounterOfOneHitComesBackOnTheNextHit) {
    auto unit = unitFrom(R"(<unit health="1000">
        <skills><skillcounter damage="1" timeactive="1" skilltype="rage" skillvalue="2"/></skills></unit>)");
    auto attacker = unitFrom(R"(<unit><effects><positive damage="10"/></effects></unit>)", "attacker");
    struct Step {
        int hits;
        int frames;  // of 0.5 s
        float rage;
    };
    const Step steps[] = {{1, 0, 2}, {0, 1, 2}, {0, 1, 1}, {1, 0, 2}, {0, 2, 1}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.hits; ++i) unit->applyDamage(attacker.get());
        run(unit.get(), 0.5f, step.frames);
        EXPECT_FLOAT_EQ(unit->getRageRate(), step.rage);
    }
}
