/*
 * Runs a unit's behaviour as states: the timed ones set the shared timer on entry, count it down
 * each frame and push an event when it runs out. init() registers states and events by number and
 * by name; load() finds them by name, so init() has to come first. The handlers choose events, not
 * target states: the transition table decides where an event leads. Events pushed by a frame
 * handler wait for the next process(), be it from update(), capture_target(), move(), stop() or
 * die().
 */
#include "units/machine_unit.h"

#include "markup/values.h"

using FiniteState::CallBack;
using FiniteState::CallBackUpdate;

MachineUnit::MachineUnit() = default;
MachineUnit::~MachineUnit() = default;

bool MachineUnit::init() {
    // One row per state; a null update means the state does nothing per frame and gets no update
    // callback.
    struct StateDef {
        StateId id;
        const char* name;
        void (MachineUnit::*activate)();
        void (MachineUnit::*update)(float);
    };
    static const StateDef kStates[] = {
        {kStateEnter, "enter", &MachineUnit::activateEnter, &MachineUnit::updateEnter},
        {kStateSleep, "sleep", &MachineUnit::activateSleep, nullptr},
        {kStateCocking, "cocking", &MachineUnit::activateCocking, &MachineUnit::updateCocking},
        {kStateRelaxation, "relaxation", &MachineUnit::activateRelaxation, &MachineUnit::updateRelaxation},
        {kStateReadyFire, "readyfire", &MachineUnit::activateReadyFire, &MachineUnit::updateReadyFire},
        {kStateCharging, "charging", &MachineUnit::activateCharging, &MachineUnit::updateCharging},
        {kStateWaitTarget, "waittarget", &MachineUnit::activateWaitTarget, &MachineUnit::updateWaitTarget},
        {kStateMove, "move", &MachineUnit::activateMove, &MachineUnit::updateMove},
        {kStateStop, "stop", &MachineUnit::activateStop, &MachineUnit::updateStop},
        {kStateDeath, "death", &MachineUnit::activateDeath, &MachineUnit::updateDeath},
    };
    // These strings are the attribute names definitions use in their transitions, so renaming one
    // breaks the definitions that use it.
    static const std::pair<EventId, const char*> kEvents[] = {
        {kEventSeeTarget, "seetarget"}, {kEventReady, "ready"}, {kEventCharge, "charge"},
        {kEventNoTarget, "notarget"},   {kEventRelax, "relax"}, {kEventSleep, "sleep"},
        {kEventMove, "move"},           {kEventStop, "stop"},   {kEventDie, "die"},
    };
    for (const StateDef& def : kStates) {
        FiniteState::State& state = add_state(def.id, CallBack(this, def.activate));
        state.set_string_name(def.name);
        if (def.update) state.set_updateCallback(CallBackUpdate(this, def.update));
        if (def.id == kStateDeath)
            state.add_onDeactivateCallBack(CallBack(this, &MachineUnit::deactivateDeath));
    }
    for (const auto& [id, name] : kEvents) add_event(id).set_string_name(name);
    start(kStateSleep);
    return true;
}

void MachineUnit::update(float dt) {
    process();
    update_current(dt);
}

void MachineUnit::capture_target(Unit* target) {
    push_event(target ? kEventSeeTarget : kEventNoTarget);
    // Set before process(), so a state entered through this event already sees the new target. The
    // pointer is raw and does not keep the unit alive.
    target_ = target;
    process();
}

void MachineUnit::move() {
    push_event(kEventMove);
    process();
}

void MachineUnit::stop() {
    push_event(kEventStop);
    process();
}

void MachineUnit::die() {
    push_event(kEventDie);
    process();
}

// pugixml lets lookups run through missing elements, so an absent one reaches the converters as
// empty text. Only havetarget tests for absence, because its default is true.
void MachineUnit::load_params(const pugi::xml_node& node) {
    pugi::xml_node readyfire = node.child("state_readyfire");
    chargeVolume_ = strToInt(readyfire.attribute("charge_volume").value());
    chargesLeft_ = chargeVolume_;
    readyfireDelay_ = strToFloat(readyfire.attribute("delay").value());
    pugi::xml_attribute havetarget = readyfire.attribute("havetarget");
    havetarget_ = havetarget ? strToBool(havetarget.value()) : true;
    waittargetDuration_ = strToFloat(node.child("state_waittarget").attribute("duration").value());
    cockingDuration_ = strToFloat(node.child("state_cocking").attribute("duration").value());
    chargingDuration_ = strToFloat(node.child("state_charging").attribute("duration").value());
    relaxationDuration_ = strToFloat(node.child("state_relaxation").attribute("duration").value());
    deathDuration_ = strToFloat(node.child("state_death").attribute("duration").value());
    enterDuration_ = strToFloat(node.child("state_enter").attribute("duration").value());
}

// --- activation

void MachineUnit::activateEnter() {
    timer_ = enterDuration_;
    on_enter();
}

void MachineUnit::activateSleep() {
    timer_ = 0;
    on_sleep(0);
}

void MachineUnit::activateCocking() {
    timer_ = cockingDuration_;
    on_cocking(0);
}

void MachineUnit::activateRelaxation() {
    timer_ = relaxationDuration_;
    on_relaxation(0);
}

// Entering again restarts the rhythm but not the magazine: with one of three charges spent, the
// next shot has index 1.
void MachineUnit::activateReadyFire() {
    // The first shot leaves on the first frame in the state.
    timer_ = 0;
    on_readyfire(readyfireDelay_);
}

void MachineUnit::activateCharging() {
    timer_ = chargingDuration_;
    on_charging(0);
}

void MachineUnit::activateWaitTarget() {
    timer_ = waittargetDuration_;
    on_waittarget(0);
}

void MachineUnit::activateMove() {
    on_move();
}

void MachineUnit::activateStop() {
    on_stop();
}

void MachineUnit::activateDeath() {
    timer_ = deathDuration_;
    on_die();
}

// Runs on leaving the state, not when the timer ends, so on_die_finish() needs a transition out of
// death, such as one on the stop event.
void MachineUnit::deactivateDeath() {
    on_die_finish();
}

// --- per frame

void MachineUnit::updateEnter(float dt) {
    timer_ -= dt;
    enter_update(dt);
    if (timer_ <= 0) push_event(kEventStop);
}

void MachineUnit::updateCocking(float dt) {
    timer_ -= dt;
    if (timer_ <= 0) push_event(kEventReady);
}

void MachineUnit::updateRelaxation(float dt) {
    timer_ -= dt;
    if (timer_ <= 0) push_event(kEventSleep);
}

// The hook runs before the target test, so a target it captures or drops counts in the same frame.
// With havetarget_ false, shots go off without a target.
void MachineUnit::updateReadyFire(float dt) {
    readyfire_update(dt);
    if (havetarget_ && !target_) {
        push_event(kEventNoTarget);
        return;
    }
    // With delay 0.5 and frames of 0.2, the first frame takes the timer from 0 to -0.2, fires and
    // leaves 0.3; two frames later it reaches -0.1, fires and leaves 0.4.
    timer_ -= dt;
    if (timer_ > 0) return;
    if (chargesLeft_ > 0) {
        // The remainder carries over, so the shots keep a fixed rhythm.
        timer_ += readyfireDelay_;
        // Indexes count up from 0: a volume of 3 gives 0, 1, 2. During the hook chargesLeft_ still
        // includes this shot. It must not exceed chargeVolume_, or the unsigned index wraps.
        on_shoot(static_cast<unsigned>(chargeVolume_ - chargesLeft_));
        --chargesLeft_;
    } else {
        // Reached only once the delay after the last shot has also run out.
        push_event(kEventCharge);
    }
}

// The refill comes only at the end of the countdown; leaving earlier keeps the old count.
void MachineUnit::updateCharging(float dt) {
    timer_ -= dt;
    if (timer_ <= 0) {
        push_event(kEventReady);
        chargesLeft_ = chargeVolume_;
    }
}

void MachineUnit::updateWaitTarget(float dt) {
    timer_ -= dt;
    if (timer_ <= 0) push_event(kEventRelax);
}

void MachineUnit::updateMove(float dt) {
    move_update(dt);
}

void MachineUnit::updateStop(float dt) {
    stop_update(dt);
}

void MachineUnit::updateDeath(float dt) {
    timer_ -= dt;
    die_update(dt);
    if (timer_ <= 0) push_event(kEventStop);
}
