// Passive skills on the recording board: the medic, timed events and the sniper, and the
// board's rule that an executing skill holds its unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/units/units_fixture.h"
#include "units/unit_skill_medic.h"
#include "units/unit_sniper.h"

namespace {

// A machine that walks, stops and dies.
constexpr const char* kMachine = R"(<machine_unit start_state="sleep"><transitions>
    <sleep move="move"/><sleep stop="stop"/><move stop="stop"/><stop move="move"/>
    <move die="death"/><stop die="death"/><sleep die="death"/></transitions></machine_unit>)";

class PassiveSkillTest : public UnitsTest {
protected:
    // A unit of `kind` walking a long route, carrying the skill element.
    IntrusivePtr<Unit> walking(const std::string& skill, const std::string& kind = "tower") {
        auto unit =
            unitFrom("<unit unittype=\"" + kind + "\" health=\"100\">" + kMachine + "<skills>" + skill +
                         "</skills><events><list name=\"on_healing\"><note id=\"heal\"/></list>"
                         "<list name=\"on_sniping\"><note id=\"aim\"/></list></events></unit>",
                     "skilled");
        unit->moveByRoute({eng::Vec2(0, 0), eng::Vec2(100000, 0)});
        unit->move();
        return unit;
    }
    IntrusivePtr<Unit> creep(float health, const std::string& name) {
        auto unit =
            unitFrom(std::string("<unit unittype=\"creep\" health=\"100\">") + kMachine + "</unit>", name);
        unit->setCurrentHealth(health);
        return unit;
    }
    static std::string state(Unit* unit) { return unit->current_state()->get_string_name(); }
};

}  // namespace

// A medic heals at most once per frequence + duration and stands still for its duration;
// with the state filter "move" it still walks on after the heal that stopped it.
TEST_F(PassiveSkillTest, AMedicHealsOncePerPeriodAndWalksOnAfterItsDuration) {
    for (const char* only : {"", "move"}) {
        SCOPED_TRACE(only);
        ListNoteEvent::notes.clear();
        auto medic =
            walking(std::string(R"(<medic frequence="2" duration="1" health="10" radius="50" onlystate=")") +
                    only + R"("/>)");
        auto injured = creep(50, "injured");
        board.inRadius = {injured};
        std::vector<float> heals;
        std::vector<std::string> states;
        for (int frame = 1; frame <= 20; ++frame) {
            std::size_t before = notes().size();
            medic->update(0.5f);
            if (notes().size() > before) heals.push_back(frame * 0.5f);
            states.push_back(state(medic.get()));
        }
        EXPECT_EQ(heals, (std::vector<float>{2.5f, 6.0f, 9.5f}));
        EXPECT_FLOAT_EQ(injured->getCurrentHealth(), 80);
        // Stopped from the heal at 2.5 s until its duration has run at 3.5 s.
        EXPECT_EQ(states[4], "stop");
        EXPECT_EQ(states[5], "stop");
        EXPECT_EQ(states[6], "move");
        EXPECT_EQ(states.back(), "stop");
    }
}

// Creeps at full health do not count against the limit; towers are never healed.
TEST_F(PassiveSkillTest, AMedicHealsUpToItsLimitInListOrder) {
    struct Case {
        const char* limit;
        std::vector<float> healths;
        std::vector<float> healed;
        int effects;
    };
    const Case cases[] = {
        {"2", {50, 50, 50}, {60, 60, 50}, 2},
        {"0", {50, 50, 50}, {60, 60, 60}, 3},
        {"2", {100, 50, 95}, {100, 60, 100}, 2},
        {"1", {100, 100, 100}, {100, 100, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        auto medic = walking(std::string(R"(<medic frequence="0" duration="1" health="10" maxtargets=")") +
                             c.limit + R"(" effect_description="type:medic"/>)");
        board.inRadius.clear();
        board.calls.clear();
        for (std::size_t i = 0; i < c.healths.size(); ++i)
            board.inRadius.push_back(creep(c.healths[i], "c" + std::to_string(i)));
        board.inRadius.push_back(unitNamed("shooter"));
        board.inRadius.back()->setCurrentHealth(1);
        medic->update(0.5f);
        for (std::size_t i = 0; i < c.healed.size(); ++i)
            EXPECT_FLOAT_EQ(board.inRadius[i]->getCurrentHealth(), c.healed[i]) << i;
        EXPECT_FLOAT_EQ(board.inRadius.back()->getCurrentHealth(), 1);
        // Nobody healed: the medic walks on.
        EXPECT_EQ(state(medic.get()), c.effects > 0 ? "stop" : "move");
        EXPECT_EQ(board.count("effect type:medic"), c.effects);
    }
}

// Timed events run their list `count` times, then only their stop list every period; with
// `stopunit` the walking unit halts for the stop duration and walks on.
TEST_F(PassiveSkillTest, TimedEventsRunTheirCountThenOnlyTheStopList) {
    struct Case {
        const char* attributes;
        int frames;
        std::vector<std::string> notes;
        std::vector<int> stoppedFrames;
    };
    const Case cases[] = {
        {R"(frequence="1" count="2")", 8, {"run", "stop", "run", "stop", "stop"}, {}},
        {R"(frequence="1" count="1" stopunit="yes" stopduration="1")", 6, {"run", "stop"}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ListNoteEvent::notes.clear();
        auto unit = walking(std::string("<runeventsbytime ") + c.attributes +
                            R"(><eventlist><note id="run"/><nothing/></eventlist>
                            <eventlistonstop><note id="stop"/></eventlistonstop></runeventsbytime>)");
        std::vector<int> stopped;
        for (int frame = 1; frame <= c.frames; ++frame) {
            unit->update(0.5f);
            if (state(unit.get()) == "stop") stopped.push_back(frame);
        }
        EXPECT_EQ(notes(), c.notes);
        EXPECT_EQ(stopped, c.stoppedFrames);
    }
}

// Two skills, the first executing: only it runs until it is done (the timer of the
// second would fire at 1.5 s, it fires at 2.5 s); a dying unit runs none.
TEST_F(PassiveSkillTest, AnExecutingSkillHoldsTheOthersAndTheDeadRunNone) {
    auto unit = walking(R"(<medic frequence="0" duration="1" health="50"/>
        <runeventsbytime frequence="1"><eventlist><note id="tick"/></eventlist></runeventsbytime>)");
    board.inRadius = {creep(50, "injured")};
    unit->update(0.5f);  // heals: the medic executes until its duration has run
    ListNoteEvent::notes.clear();
    run(unit.get(), 0.5f, 3);
    EXPECT_TRUE(notes().empty());
    unit->update(0.5f);
    EXPECT_EQ(notes(), std::vector<std::string>{"tick"});
    unit->die();
    ListNoteEvent::notes.clear();
    EXPECT_FALSE(board.updateUnitSkills(unit.get(), 5));
    EXPECT_TRUE(notes().empty());
}

// A sniper waits 1 s, aims 0.5 s, shoots and cools down 2 s: at dt 0.5 it shoots at 2.0
// and 6.0 s. It drops its aim when its unit walks, and a target that died while aimed at
// is let go unshot.
TEST_F(PassiveSkillTest, ASniperShootsOnItsCycleAndDropsItsAim) {
    const std::string sniper = R"(<sniper delay="1" prepare="0.5" colling="2" radius="300">
        <effects><positive damage="10"/></effects></sniper>)";
    {
        auto unit = walking(sniper);
        unit->stop();
        auto target = creep(100, "target");
        board.inRadius = {unit, target};
        std::vector<float> shots;
        for (int frame = 1; frame <= 14; ++frame) {
            float before = target->getCurrentHealth();
            unit->update(0.5f);
            if (target->getCurrentHealth() < before) shots.push_back(frame * 0.5f);
        }
        EXPECT_EQ(shots, (std::vector<float>{2.0f, 6.0f}));
        EXPECT_FLOAT_EQ(target->getCurrentHealth(), 80);
        // The cooling sniper still holds its target, whose damager is the sniper's unit.
        unit->clear();
        target->clear();
    }
    struct Case {
        const char* why;
        bool walk;
        bool kill;
    };
    for (const Case& c : {Case{"walks", true, false}, Case{"target died", false, true}}) {
        SCOPED_TRACE(c.why);
        auto unit = walking(sniper);
        unit->stop();
        auto target = creep(100, "target");
        board.inRadius = {target};
        board.calls.clear();
        run(unit.get(), 0.5f, 3);  // aiming, target held
        auto* skill = dynamic_cast<UnitSniper*>(unit->getSkills()[0].get());
        ASSERT_EQ(skill->getTarget(), target.get());
        if (c.walk) unit->move();
        if (c.kill) target->setCurrentHealth(0);
        unit->update(0.5f);
        EXPECT_EQ(skill->getTarget(), nullptr);
        EXPECT_EQ(skill->getPhase(), c.walk ? UnitSniper::kWaiting : UnitSniper::kCooling);
        EXPECT_FLOAT_EQ(target->getCurrentHealth(), c.kill ? 0 : 100);
    }
}

// While aiming, the aim mark sits on the target above everything; released, it leaves.
TEST_F(PassiveSkillTest, TheSnipersAimMarkSitsOnItsTargetWhileItAims) {
    auto unit = walking(
        R"(<sniper delay="0" prepare="1" colling="1" radius="300"><aim type="node" name="aim"/></sniper>)");
    unit->stop();
    auto target = creep(100, "target");
    board.inRadius = {target};
    unit->update(0.5f);  // waiting is over
    unit->update(0.5f);  // captured
    eng::Node* aim = target->getChildByName("aim");
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->getLocalZOrder(), 999);
    unit->move();
    unit->update(0.5f);
    EXPECT_EQ(target->getChildByName("aim"), nullptr);
}
