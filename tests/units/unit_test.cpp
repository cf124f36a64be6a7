// The unit model: its definition, health with states and indicator, strength, the death
// stages and the upgrade hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/xml_loader.h"
#include "tests/units/units_fixture.h"
#include "units/unit.h"

namespace {
// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class UnitTest : public UnitsTest {};
}  // namespace

TEST_F(UnitTest, AFolderAndAFileJoinWithOneSlashAndAnEmptyFolderAddsNone) {
    struct Case {
        const char* folder;
        const char* file;
        const char* path;
    };
    // With an empty folder a leading slash would turn a relative path into an absolute one, and a
    // folder that already ends in a slash must not get a second.
    for (const Case& c : {Case{"", "bullets/arrow.xml", "bullets/arrow.xml"},
                          Case{"ini/units", "arrow.xml", "ini/units/arrow.xml"},
                          Case{"ini/units/", "arrow.xml", "ini/units/arrow.xml"}})
        EXPECT_EQ(Unit::joinPath(c.folder, c.file), c.path);
    // A bullet is named by its full path with an empty folder.
    auto bullet = Unit::create(&board, "", "ini/units/shooter.xml");
    ASSERT_TRUE(bullet);
    // The radius comes from the shooter definition, so it shows that the file was found and read,
    // not merely that a unit was made.
    EXPECT_FLOAT_EQ(bullet->getRadius(), 120);
}

TEST_F(UnitTest, TheDefinitionSetsTheUnitProperties) {
    // Each bullet_params entry, split at "|", holds an angle used as the map key, a rotation and
    // an offset written as XxY. So "180,45,-5x0" is stored under 180 with rotation 45, and
    // "0,90,10x20" gives the offset (10, 20) under 0.
    auto unit = unitFrom(R"(<unit unittype="airbomb" unitlayer="" allowtargets="earth,sky" maxtargets="2"
        extraTargetType="hero" allowmenu="upgrade" bullet_params="0,90,10x20|180,45,-5x0" exp="3"
        lifecost="2" sectorangle="30" damagebysector="yes" turnonattack="no" damage="7"/>)");
    EXPECT_EQ(unit->getType(), kUnitTypeAirbomb);
    // An airbomb is read from text but has no text form of its own, so the way back gives an empty
    // string.
    EXPECT_EQ(unitTypeToStr(unit->getType()), "");
    EXPECT_EQ(unit->getUnitLayer(), kUnitLayerAny);
    EXPECT_EQ(unit->getAllowTargets(), kUnitLayerEarth | kUnitLayerSky);
    EXPECT_EQ(unit->getMaxTargets(), 2);
    EXPECT_EQ(unit->getExtraTargetType(), kUnitTypeHero);
    // The attribute is spelled allowmenu, but its value is kept in the parameter collection under
    // "showmenu".
    EXPECT_EQ(unit->getParamCollection().get("showmenu"), "upgrade");
    ASSERT_EQ(unit->getBulletParams().size(), 2u);
    EXPECT_FLOAT_EQ(unit->getBulletParams().at(180).rotation, 45);
    EXPECT_EQ(unit->getBulletParams().at(0).offset, eng::Vec2(10, 20));
    EXPECT_FLOAT_EQ(unit->getExp(), 3);
    EXPECT_EQ(unit->getLifeCost(), 2);
    EXPECT_TRUE(unit->getDamageBySector());
    EXPECT_FALSE(unit->getTurnOnAttack());
    EXPECT_FLOAT_EQ(unit->getEffect().damage, 7);
}

// Properties the unit takes by name are nobody's fault; one nobody reads is said once.
TEST_F(UnitTest, PropertiesTheUnitTakesByNameAreNotLoggedButUnreadOnesAre) {
    auto unit = unitFrom(R"(<unit radius="40" health="90" velocity="30" unittype="creep"/>)");
    ASSERT_TRUE(unit);
    EXPECT_FLOAT_EQ(unit->getRadius(), 40);
    EXPECT_EQ(logged("not dispathed"), 0);

    auto plain = eng::Node::create();
    plain->setName("plain");
    // Both calls report failure, yet the message is expected once: a repeat with the same property
    // and node name stays quiet even though the value differs.
    EXPECT_FALSE(xmlLoader::setProperty(plain.get(), "nobodyreads", "1"));
    EXPECT_FALSE(xmlLoader::setProperty(plain.get(), "nobodyreads", "2"));
    EXPECT_EQ(logged("property with name[0] not dispathed node by name[plain]"), 1);
}

TEST_F(UnitTest, TextFormsOfTypesAndLayers) {
    struct Case {
        const char* text;
        int type;
        const char* back;
    };
    // Matching is case sensitive, and unknown or empty text becomes 8, written back as "none". For
    // airbomb the round trip is lossy.
    for (const Case& c : {Case{"creep", 0, "creep"}, Case{"tower", 1, "tower"}, Case{"airbomb", 4, ""},
                          Case{"other", 7, "other"}, Case{"Creep", 8, "none"}, Case{"", 8, "none"}}) {
        EXPECT_EQ(strToUnitType(c.text), c.type) << c.text;
        EXPECT_EQ(unitTypeToStr(strToUnitType(c.text)), c.back) << c.text;
    }
    EXPECT_EQ(strToUnitLayer("sea"), kUnitLayerSea);
    // An unknown layer name falls back to earth instead of failing, unlike an empty unitlayer in a
    // definition, which means any layer.
    EXPECT_EQ(strToUnitLayer("water"), kUnitLayerEarth);
    EXPECT_EQ(unitLayerToStr(3), "");
    EXPECT_EQ(strToBodyType("meat"), kBodyTypeMeat);
    EXPECT_EQ(strToBodyType("equipment"), kBodyTypeEquipment);
}

// Thresholds 75, 25, 50 are kept as 75, 50, 25. The index walks down on damage and up on
// heals; from below the lowest threshold a heal starts at the last one, so no threshold
// outside the list is read.
TEST_F(UnitTest, HealthStatesFollowTheHealthAcrossTheThresholds) {
    struct Case {
        const char* why;
        std::vector<float> healths;
        std::vector<std::string> events;
        int index;
    };
    // Falling from 60 to 20 crosses two thresholds but announces only state3, the final one. A
    // heal from 20 to 60 starts at 25, passes 25 and 50, stops below 75 and ends at index 0, while
    // a hit down to 60 ends at 1. The index therefore depends on the direction of the change as
    // well as on the health. Index -1 means above all thresholds, and 3, the length of the list,
    // means below all of them.
    const Case cases[] = {
        {"hit to 60%, then to 20%", {60, 20}, {"state1", "state3"}, 3},
        {"a heal from below the lowest threshold", {20, 60}, {"state3", "state0"}, 0},
        {"a heal to full health", {60, 100}, {"state1", "state-1"}, -1},
        {"a hit after a heal to full health", {60, 100, 60}, {"state1", "state-1", "state1"}, 1},
        {"a hit inside one band", {90, 80}, {}, 0},
        {"death", {-5}, {"state3"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ListNoteEvent::notes.clear();
        auto unit = unitNamed("walker");
        EXPECT_EQ(unit->getHealthStates(), (std::vector<float>{75, 50, 25}));
        for (float health : c.healths) unit->setCurrentHealth(health);
        EXPECT_EQ(notes(), c.events);
        EXPECT_EQ(unit->getHealthStateIndex(), c.index);
    }
}

TEST_F(UnitTest, TheIndicatorShowsTheShareOfHealthOnlyWhileHurtAndAlive) {
    struct Case {
        float rate, health, progress;
        bool visible;
    };
    // The walker has 100 health at rate 1, and rate 2 doubles the maximum, so 100 is then half a
    // bar and visible. Health below zero still shows progress 0, and the bar is hidden both at
    // full health and at zero or less.
    const Case cases[] = {
        {1, 100, 1, false}, {1, 50, 0.5f, true},  {1, 0, 0, false},
        {1, -10, 0, false}, {2, 100, 0.5f, true}, {2, 200, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " health " << c.health);
        auto unit = unitNamed("walker");
        // The rate goes first because setting it refills the health; the other way round it would
        // overwrite the health under test.
        unit->setRate(c.rate);
        unit->setCurrentHealth(c.health);
        ASSERT_TRUE(unit->getIndicator());
        EXPECT_FLOAT_EQ(unit->getIndicator()->getProgress(), c.progress);
        EXPECT_FLOAT_EQ(unit->getIndicator()->foreground()->getScaleX(),
                        c.progress * IndicatorNode::IndicatorWidth);
        EXPECT_EQ(unit->getIndicator()->isVisible(), c.visible);
    }
}

TEST_F(UnitTest, AStrengthRateRescalesHealthAndLeavesTheHealthStateWhereItIs) {
    auto unit = unitNamed("walker");
    unit->setCurrentHealth(60);
    // Dropping to 60 has already announced state1, so the notes are emptied to leave only what
    // setRate may add.
    ListNoteEvent::notes.clear();
    std::vector<float> told;
    unit->observerHealth().add(1, [&](float current, float maximum) { told = {current, maximum}; });
    unit->setRate(2);
    EXPECT_FLOAT_EQ(unit->getHealth(), 200);
    // A new rate refills the unit: 60 of 100 becomes 200 of 200, not the proportional 120. The
    // state index stays at 1 all the same, and no state event is sent.
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 200);
    EXPECT_EQ(unit->getHealthStateIndex(), 1);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(told, (std::vector<float>{200, 200}));
}

TEST_F(UnitTest, AClearedUnitTakesHitsWithoutItsIndicator) {
    auto unit = unitNamed("walker");
    auto shooter = unitNamed("shooter");
    unit->clear();
    EXPECT_EQ(unit->getIndicator(), nullptr);
    EXPECT_EQ(unit->current_state()->get_string_name(), "sleep");
    // From here on the indicator is null, so both the hit and the rate change must update the
    // health without touching it. The final 150 is the refilled maximum, 100 * 1.5, whatever the
    // hit took away.
    unit->applyDamage(shooter.get());
    unit->setRate(1.5f);
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 150);
}

TEST_F(UnitTest, ADyingUnitPlaysItsDeathAndThenGoesBackToTheBoard) {
    auto unit = unitNamed("walker");
    unit->die();
    EXPECT_EQ(unit->current_state()->get_string_name(), "death");
    // The order matters: on_die is announced before the drop to zero health brings state3.
    EXPECT_EQ(notes(), (std::vector<std::string>{"on_die", "state3"}));
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 0);
    // After 0.5 seconds the death state is still running, and the third quarter-second frame ends
    // it. Only then does the board hear of the death, after which the machine rests in stop.
    run(unit.get(), 0.25f, 2);
    EXPECT_EQ(board.count("death"), 0) << "the death state lasts its duration";
    run(unit.get(), 0.25f, 1);
    EXPECT_EQ(board.count("death"), 1);
    EXPECT_EQ(notes().back(), "on_die_finish");
    EXPECT_EQ(unit->current_state()->get_string_name(), "stop");
}

TEST_F(UnitTest, APushEventCallbackIsAppliedAtTheNextUpdate) {
    auto unit = unitNamed("walker");
    unit->getMover().setRoute({eng::Vec2(0, 0), eng::Vec2(100, 0)});
    MenuCallback push = unit->get_callback_by_description("push_event:move");
    ASSERT_TRUE(push);
    // An event the machine does not know and a description without the "push_event:" prefix both
    // give an empty callback, which callers can test before use.
    EXPECT_FALSE(unit->get_callback_by_description("push_event:fly"));
    EXPECT_FALSE(unit->get_callback_by_description("move"));
    push(nullptr);
    // Calling the callback only queues the event; the state changes inside update, not in the
    // middle of a menu click.
    EXPECT_EQ(unit->current_state()->get_string_name(), "sleep");
    unit->update(0.1f);
    EXPECT_EQ(unit->current_state()->get_string_name(), "move");
}

TEST_F(UnitTest, AnUpgradeTakesOverTheMachineStateTimerAndCharges) {
    auto old = unitNamed("shooter");
    auto creep = unitNamed("walker");
    old->capture_targets({creep});
    run(old.get(), 0.25f, 2);
    // These checks make sure the old tower has left its starting state, otherwise equal states
    // after the hand-over would prove nothing.
    ASSERT_EQ(old->current_state()->get_string_name(), "readyfire");
    ASSERT_EQ(old->getChargesLeft(), 2);
    // The fourth argument is the unit being replaced; the new one takes its state, timer and
    // remaining charges from it instead of starting asleep.
    auto upgraded = Unit::create(&board, "ini/units", "shooter.xml", old.get());
    EXPECT_EQ(upgraded->current_state()->get_string_name(), "readyfire");
    EXPECT_FLOAT_EQ(upgraded->getTimer(), old->getTimer());
    EXPECT_EQ(upgraded->getChargesLeft(), 2);
    // The tower holds its target and the target its damager, until the board clears them.
    old->clear();
}

TEST_F(UnitTest, ATowerCyclesFromSeeingATargetBackToSleep) {
    auto tower = unitNamed("shooter");
    auto creep = unitNamed("walker");
    tower->capture_targets({creep});
    // Capturing a target changes the state at once, without waiting for an update.
    EXPECT_EQ(tower->current_state()->get_string_name(), "cocking");
    run(tower.get(), 0.25f, 2);
    EXPECT_EQ(board.count("damage 10.00"), 1) << "the first shot leaves on the first ready-fire frame";
    tower->capture_targets({});
    // Losing the target does not send the tower straight to sleep: half a second later it is in
    // waittarget, and two more seconds bring it to sleep. No second shot may leave in that time,
    // which the last check counts.
    run(tower.get(), 0.25f, 2);
    EXPECT_EQ(tower->current_state()->get_string_name(), "waittarget");
    run(tower.get(), 0.25f, 8);
    EXPECT_EQ(tower->current_state()->get_string_name(), "sleep");
    EXPECT_EQ(std::count(notes().begin(), notes().end(), "shot"), 1);
}
