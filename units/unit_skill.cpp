/*
 * Runs a unit's skills frame by frame and holds the bases the concrete skills build on.
 * updateSkillList decides which skills get their update, based on execution() and the state
 * filter. Counter skills switch on and off through countDown, fed by hits and by time, and tell
 * the unit about each switch. Event skills share runPhase, which calls the execute and stop of the
 * derived class and keeps its progress in elapsed_.
 */
#include "units/unit_skill.h"

#include <algorithm>

#include "markup/split.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/unit.h"
#include "units/unit_active_skill.h"

bool updatePassiveSkills(Unit* unit, float dt) {
    return unit && updateSkillList(unit, unit->getSkills(), dt);
}

template <class S>
bool updateSkillList(Unit* unit, const std::vector<IntrusivePtr<S>>& skills, float dt) {
    if (!unit || unit->current_state_id() == MachineUnit::kStateDeath) return false;
    bool executing = false;
    // Sampled before any update, so a skill that starts executing in this pass pauses the others
    // only from the next frame.
    for (const auto& skill : skills) executing = executing || skill->execution();
    // By index: a skill's update may run events that change the list.
    for (std::size_t i = 0; i < skills.size(); ++i) {
        // The counted reference keeps the skill alive through its own update, even if an event
        // takes it out of the list.
        IntrusivePtr<S> skill = skills[i];
        if (skill->execution()) {
            skill->update(dt, unit);
            continue;
        }
        if (executing) continue;
        // A skill with a state filter is passed over while the unit has no current state; one
        // without a filter still runs.
        const std::string& only = skill->getOnlyState();
        if (only.empty() || (unit->current_state() && only == unit->current_state()->get_string_name()))
            skill->update(dt, unit);
    }
    return executing;
}

// The template body lives in this file, so each list type used elsewhere has to be instantiated
// here.
template bool updateSkillList(Unit*, const std::vector<IntrusivePtr<UnitSkill>>&, float);
template bool updateSkillList(Unit*, const std::vector<IntrusivePtr<UnitActiveSkill>>&, float);

UnitSkill::~UnitSkill() = default;

void UnitSkill::loadEvents(const pugi::xml_node& node, const char* child, EventsList& out) {
    // A missing child gives an empty range, which leaves the list as it was. Comments and text
    // between the elements are skipped.
    for (auto element : node.child(child).children()) {
        if (element.type() != pugi::node_element) continue;
        if (IntrusivePtr<EventBase> event = xmlLoader::load_event(element)) out.push_back(std::move(event));
    }
}

std::vector<std::string> UnitSkill::readStates(const char* text) {
    std::vector<std::string> states;
    // Empty parts are dropped, so "move,,stop" gives two names. Spaces are not trimmed here.
    for (std::string_view name : splitViews(text, ","))
        if (!name.empty()) states.emplace_back(name);
    return states;
}

bool UnitSkill::inStates(const std::vector<std::string>& states, Unit* unit) {
    // The empty list is tested first, so it passes even without a unit.
    if (states.empty()) return true;
    if (!unit || !unit->current_state()) return false;
    const std::string& name = unit->current_state()->get_string_name();
    return std::find(states.begin(), states.end(), name) != states.end();
}

bool UnitSkill::init(const pugi::xml_node& node, Unit* unit) {
    unit_ = unit;
    onlyState_ = node.attribute("onlystate").value();
    needUnitSkill_ = node.attribute("unitskill").value();
    needUnitSkillLevel_ = strToInt(node.attribute("unitskilllevel").value());
    return unit != nullptr;
}

// --- UnitSkillCounter

IntrusivePtr<UnitSkillCounter> UnitSkillCounter::create(const pugi::xml_node& node, Unit* unit) {
    return createAndInit<UnitSkillCounter>(node, unit);
}

bool UnitSkillCounter::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkill::init(node, unit)) return false;
    auto read = [&node](Counter& counter, const char* name) {
        pugi::xml_attribute attribute = node.attribute(name);
        // Presence alone enables a counter, so damage="0" is enabled and runs out on the first
        // hit.
        counter.enabled = static_cast<bool>(attribute);
        counter.initial = counter.current = strToFloat(attribute.value());
    };
    read(hits_, "damage");
    read(hitsActive_, "damageactive");
    read(time_, "time");
    read(timeActive_, "timeactive");
    // Hit counters count whole hits.
    hits_.initial = hits_.current = static_cast<float>(strToInt(node.attribute("damage").value()));
    hitsActive_.initial = hitsActive_.current =
        static_cast<float>(strToInt(node.attribute("damageactive").value()));
    value_ = strToFloat(node.attribute("skillvalue").value());
    type_ = node.attribute("skilltype").value();
    return true;
}

// A counter that runs out goes back to its full initial value, so time overshoot is not carried
// into the next round.
bool UnitSkillCounter::countDown(Counter& counter, float step, bool atZero) {
    if (!counter.enabled) return false;
    counter.current -= step;
    // Hits run out below 1, time at 0 or less. A hit counter of 5 goes 4, 3, 2, 1 and fires on the
    // fifth hit, when it reaches 0.
    bool over = atZero ? counter.current <= 0 : counter.current < 1;
    if (over) counter.reset();
    return over;
}

void UnitSkillCounter::onDamage(float) {
    // The size of the hit does not matter. Only the counter of the present phase moves, so hits
    // taken while active never count towards the next activation.
    if (countDown(active_ ? hitsActive_ : hits_, 1, false)) active_ ? executeBack() : execute();
}

void UnitSkillCounter::update(float dt, Unit*) {
    if (countDown(active_ ? timeActive_ : time_, dt, true)) active_ ? executeBack() : execute();
}

void UnitSkillCounter::execute() {
    // Set before the call, so the unit already sees isActive() as true.
    active_ = true;
    if (unit_) unit_->skillActivated(this);
}

void UnitSkillCounter::executeBack() {
    // Either counter can end the active phase, so both are refilled. Otherwise the next phase
    // would start with the leftover of the one that did not run out.
    hitsActive_.reset();
    timeActive_.reset();
    active_ = false;
    if (unit_) unit_->skillDeactivated(this);
}

// --- UnitSkillRateParameter

IntrusivePtr<UnitSkillRateParameter> UnitSkillRateParameter::create(const pugi::xml_node& node, Unit* unit) {
    return createAndInit<UnitSkillRateParameter>(node, unit);
}

bool UnitSkillRateParameter::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkill::init(node, unit)) return false;
    pugi::xml_attribute rate = node.attribute("rate");
    // A missing rate gives 1, which changes nothing as a multiplier.
    rate_ = rate ? strToFloat(rate.value()) : 1;
    parameter_ = node.attribute("parameter").value();
    return true;
}

// --- UnitSkillEvents

bool UnitSkillEvents::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkill::init(node, unit)) return false;
    stopUnit_ = strToBool(node.attribute("stopunit").value());
    pugi::xml_attribute wait = node.attribute("waitexecution");
    waitExecution_ = wait ? strToBool(wait.value()) : true;
    stopDuration_ = strToFloat(node.attribute("stopduration").value());
    pugi::xml_attribute count = node.attribute("count");
    // A missing count means unlimited, while count="0" means that takeCount never grants an
    // execution.
    count_ = count ? strToInt(count.value()) : -1;
    loadEvents(node, "eventlist", events_);
    loadEvents(node, "eventlistonstop", eventsOnStop_);
    onlyStates_ = readStates(node.attribute("onlystates").value());
    return true;
}

// An elapsed_ near zero marks the first frame. With a stop duration of 1 and frames of 0.4,
// execute runs at 0, the next frames see 0.4 and 0.8, and stop runs at 1.2. A duration of 0 runs
// both in the same frame.
void UnitSkillEvents::runPhase(float dt, Unit* unit) {
    if (!stopUnit_) {
        execute(unit);
        stop(unit);
        return;
    }
    if (elapsed_ < 0.001f) execute(unit);
    if (elapsed_ >= stopDuration_) {
        stop(unit);
        // Clearing both clocks here starts the next waiting period from zero. The branch without a
        // stop leaves timer_ to the caller.
        timer_ = 0;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
}

bool UnitSkillEvents::takeCount() {
    // A count of 2 grants two executions and then stays at 0; a negative count is never changed.
    if (count_ == 0) return false;
    if (count_ > 0) --count_;
    return true;
}
