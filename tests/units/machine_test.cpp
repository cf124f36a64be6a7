// The state machine: transition tables, the event queue and the unit's shooting cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/log.h"
#include "tests/units/units_fixture.h"
#include "units/machine_unit.h"

namespace {

// Drives a unit machine loaded from XML text and checks it through a probe that records hooks,
// shot times and shot indices. A typical test loads transitions, pushes events or starts a state,
// then calls process or frames and compares the state name and the records. Pushed events change
// nothing until they are processed, which update does too, so a change asked for in one frame can
// show up in the next. The shooting cycle is shared text in which each test chooses whether
// ready-fire needs a target.
constexpr const char* kShootingCycle = R"(<machine_unit>
    <transitions>
        <sleep seetarget="cocking"/>
        <cocking ready="readyfire"/>
        <readyfire charge="charging"/>
        <readyfire notarget="waittarget"/>
        <charging ready="waittarget"/>
        <waittarget seetarget="readyfire"/>
        <waittarget relax="relaxation"/>
        <relaxation sleep="sleep"/>
    </transitions>
    <params>
        <state_readyfire charge_volume="3" delay="0.5" havetarget="HAVETARGET"/>
        <state_cocking duration="0.25"/>
        <state_charging duration="1"/>
    </params>
</machine_unit>)";

// The shooting cycle with or without the need for a target.
std::string shootingCycle(bool haveTarget) {
    std::string text = kShootingCycle;
    // The search is case sensitive, so it passes over the attribute name and finds its value; 10
    // is the length of that placeholder. If the placeholder left the text, find would return npos
    // and replace would throw.
    text.replace(text.find("HAVETARGET"), 10, haveTarget ? "yes" : "no");
    return text;
}

// A unit machine that writes down its hooks and the time of each shot.
class ProbeMachine : public MachineUnit {
public:
    // init starts the sleep state, so a fresh probe already holds one "sleep" hook. Called from
    // this constructor's body, it reaches the overrides below, and the fields they write to are
    // already initialised.
    ProbeMachine() { init(); }

    void loadText(const std::string& text) {
        pugi::xml_document doc;
        doc.load_string(text.c_str());
        MachineExt::load(doc.document_element());
    }
    void frames(float dt, int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the update, so a shot is stamped with the end of its frame:
            // at dt 0.25 a shot in the first frame reads 0.25, not 0.
            clock += dt;
            update(dt);
        }
    }
    std::string stateName() const { return current_state()->get_string_name(); }

    void on_shoot(unsigned index) override {
        shots.push_back(clock);
        indices.push_back(index);
    }
    void on_cocking(float) override {
        hooks.push_back("cocking");
        // Queues an event while this state is still being activated, the case where the queue
        // grows during its own processing.
        if (pushFromCocking) push_event(kEventReady);
    }
    void on_sleep(float) override { hooks.push_back("sleep"); }
    void on_readyfire(float) override { hooks.push_back("readyfire"); }
    void on_waittarget(float) override { hooks.push_back("waittarget"); }

    float clock = 0;
    std::vector<float> shots;
    std::vector<unsigned> indices;
    std::vector<std::string> hooks;
    bool pushFromCocking = false;
};

class MachineTest : public UnitsTest {};

}  // namespace

TEST_F(MachineTest, TransitionsWhoseNamesDoNotResolveAreSkippedAndLoggedOnce) {
    struct Case {
        const char* element;
        const char* why;
    };
    const Case cases[] = {
        {R"(<slep seetarget="cocking"/>)", "misspelt source"},
        {R"(<sleep seetarjet="cocking"/>)", "misspelt event"},
        {R"(<sleep seetarget="coking"/>)", "misspelt target"},
        {R"(<sleep/>)", "no attribute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A message logged once stays silent afterwards, so without this reset the later cases
        // would count 0 lines.
        resetLogOnce();
        eng::Platform::instance().clearLog();
        ProbeMachine machine;
        std::string text = std::string("<m><transitions>") + c.element + "</transitions></m>";
        machine.loadText(text);
        // The second load meets the same bad name again; the count of 1 below shows that it stays
        // quiet.
        machine.loadText(text);
        EXPECT_EQ(logged("names no state or event"), 1);
        EXPECT_TRUE(machine.state("nothing").transitions().empty()) << "the placeholder gained a table";
        const auto& table = machine.state("sleep").transitions();
        // -1 stands for "no transition". An empty table passes as well, since a skipped line need
        // not have grown it.
        for (int target : table) EXPECT_EQ(target, -1);
        machine.push_event(MachineUnit::kEventSeeTarget);
        machine.process();
        EXPECT_EQ(machine.stateName(), "sleep");
    }
}

TEST_F(MachineTest, TheFirstTransitionDeclaredForAnEventWins) {
    ProbeMachine machine;
    machine.loadText(
        R"(<m><transitions><sleep seetarget="cocking"/><sleep seetarget="move"/></transitions></m>)");
    // Both lines name the same source and event. The second finds the entry taken and leaves it,
    // so the machine goes to cocking and not to move.
    machine.push_event(MachineUnit::kEventSeeTarget);
    machine.process();
    EXPECT_EQ(machine.stateName(), "cocking");
}

TEST_F(MachineTest, InheritedTablesAnswerOnlyForEventsBeyondTheOwnTable) {
    ProbeMachine machine;
    FiniteState::State& sleep = machine.state(MachineUnit::kStateSleep);
    FiniteState::State& move = machine.state(MachineUnit::kStateMove);
    // The sleep table reaches event 3 (charge): seetarget (1) lies inside it with -1.
    ASSERT_TRUE(sleep.add_transition(MachineUnit::kEventCharge, MachineUnit::kStateCharging));
    move.add_transition(MachineUnit::kEventSeeTarget, MachineUnit::kStateCocking);
    move.add_transition(MachineUnit::kEventDie, MachineUnit::kStateDeath);
    sleep.inherit_transitions(MachineUnit::kStateMove);
    // The -1 inside sleep's own table is a final answer, so the cocking target that move holds for
    // this event is not consulted.
    EXPECT_EQ(sleep.process(machine.event(MachineUnit::kEventSeeTarget)), -1);
    EXPECT_EQ(sleep.process(machine.event(MachineUnit::kEventDie)), MachineUnit::kStateDeath);
}

TEST_F(MachineTest, EventsQueuedInOneFrameApplyInOrderFromTheStateReachedSoFar) {
    ProbeMachine machine;
    machine.loadText(shootingCycle(false));
    machine.push_event(MachineUnit::kEventSeeTarget);
    machine.push_event(MachineUnit::kEventReady);
    EXPECT_EQ(machine.stateName(), "sleep") << "nothing changes before process";
    // seetarget leads from sleep to cocking, and ready is then looked up in cocking; sleep itself
    // has no entry for ready. The first "sleep" hook below dates from construction.
    machine.process();
    EXPECT_EQ(machine.stateName(), "readyfire");
    EXPECT_EQ(machine.hooks, (std::vector<std::string>{"sleep", "cocking", "readyfire"}));
}

TEST_F(MachineTest, EventsPushedFromInsideAnActivationWaitForTheNextProcess) {
    ProbeMachine machine;
    machine.loadText(shootingCycle(false));
    machine.pushFromCocking = true;
    machine.push_event(MachineUnit::kEventSeeTarget);
    machine.process();
    // The ready event was queued while this call ran, so it is still waiting. Handling it at once
    // would already show readyfire here.
    EXPECT_EQ(machine.stateName(), "cocking");
    machine.process();
    EXPECT_EQ(machine.stateName(), "readyfire");
}

TEST_F(MachineTest, StartingTheCurrentStateAgainRunsItsHooksAgain) {
    ProbeMachine machine;
    machine.start(MachineUnit::kStateSleep);
    // One entry comes from construction, the other from start: there is no shortcut for a state
    // that is already current.
    EXPECT_EQ(machine.hooks, (std::vector<std::string>{"sleep", "sleep"}));
}

// Charge volume 3, delay 0.5: the first shot on the first frame in ready-fire, then the
// rhythm holds whatever the frame rate, at most one shot per frame, and the frame after
// the magazine with the timer run out asks for a charge.
TEST_F(MachineTest, TheMagazineKeepsItsRhythmAtEveryFrameRate) {
    struct Case {
        float dt;
        std::vector<float> shots;
        float chargeAt;
    };
    // Shots fall due at 0, 0.5 and 1 s, and each goes off in the first frame to reach its time, so
    // at dt 0.25 the first comes at 0.25 and the second still at 0.5. At dt 1 all three are due in
    // the first frame, but one per frame spreads them over 1, 2 and 3. The steps are powers of
    // two, so the clock sums are exact and can be compared with plain equality.
    const Case cases[] = {
        {0.25f, {0.25f, 0.5f, 1.0f}, 1.5f},
        {0.125f, {0.125f, 0.5f, 1.0f}, 1.5f},
        {1.0f, {1.0f, 2.0f, 3.0f}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        ProbeMachine machine;
        machine.loadText(shootingCycle(false));
        machine.start(MachineUnit::kStateReadyFire);
        float chargeAt = 0;
        // 0 means charging has not been seen yet, and the limit of 5 s ends the loop for a machine
        // that never charges. At dt 1 the change shows at exactly 5 s, in the last frame the limit
        // admits.
        while (machine.clock < 5 && chargeAt == 0) {
            machine.frames(c.dt, 1);
            if (machine.stateName() == "charging") chargeAt = machine.clock;
        }
        EXPECT_EQ(machine.shots, c.shots);
        EXPECT_EQ(machine.indices, (std::vector<unsigned>{0, 1, 2}));
        // The charge is pushed in the frame at chargeAt and applied at the next update.
        EXPECT_FLOAT_EQ(chargeAt, c.chargeAt + c.dt);
    }
}

TEST_F(MachineTest, ReadyFireNeedingATargetWaitsForOneInstead) {
    ProbeMachine machine;
    machine.loadText(shootingCycle(true));
    machine.start(MachineUnit::kStateReadyFire);
    // Two frames leave room for the notarget event to be pushed in one update and applied in the
    // next.
    machine.frames(0.25f, 2);
    EXPECT_TRUE(machine.shots.empty());
    EXPECT_EQ(machine.stateName(), "waittarget");
}

TEST_F(MachineTest, ChargingRefillsTheMagazine) {
    ProbeMachine machine;
    machine.loadText(shootingCycle(false));
    machine.start(MachineUnit::kStateReadyFire);
    // 7 frames reach 1.75 s: the charge is asked for at 1.5 s and applied one frame later, as in
    // the 0.25 case of the rhythm test.
    machine.frames(0.25f, 7);
    ASSERT_EQ(machine.stateName(), "charging");
    EXPECT_EQ(machine.getChargesLeft(), 0);
    // 4 frames of 0.25 s make up the 1 s that charging lasts. The magazine is back at its
    // charge_volume of 3, and ready has already led on to waittarget.
    machine.frames(0.25f, 4);
    EXPECT_EQ(machine.getChargesLeft(), 3);
    EXPECT_EQ(machine.stateName(), "waittarget");
}
