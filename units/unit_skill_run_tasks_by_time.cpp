/*
 * Adds the period to the event skill base: update lets timer_ run up to frequence_ and then hands
 * each frame to runPhase, which calls back into execute and stop.
 */
#include "units/unit_skill_run_tasks_by_time.h"

#include "markup/values.h"
#include "units/unit.h"

IntrusivePtr<UnitSkillRunTasksByTime> UnitSkillRunTasksByTime::create(const pugi::xml_node& node,
                                                                      Unit* unit) {
    return createAndInit<UnitSkillRunTasksByTime>(node, unit);
}

bool UnitSkillRunTasksByTime::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkillEvents::init(node, unit)) return false;
    frequence_ = strToFloat(node.attribute("frequence").value());
    return true;
}

bool UnitSkillRunTasksByTime::execution() const {
    return waitExecution_ && timer_ > frequence_ && elapsed_ <= stopDuration_;
}

void UnitSkillRunTasksByTime::update(float dt, Unit* unit) {
    if (!execution() && !inStates(onlyStates_, unit)) return;
    timer_ += dt;
    if (timer_ <= frequence_) return;
    // Without a stop the period starts over from what is left.
    if (!stopUnit_) timer_ -= frequence_;
    runPhase(dt, unit);
}

void UnitSkillRunTasksByTime::execute(Unit* unit) {
    if (!takeCount()) return;
    events_.execute(unit);
    if (stopUnit_) {
        // Remembered so that stop() sends on only a unit that this skill halted itself.
        wasMoving_ = unit->current_state_id() == MachineUnit::kStateMove;
        if (wasMoving_) unit->stop();
    }
}

void UnitSkillRunTasksByTime::stop(Unit* unit) {
    if (wasMoving_) unit->move();
    wasMoving_ = false;
    eventsOnStop_.execute(unit);
}
