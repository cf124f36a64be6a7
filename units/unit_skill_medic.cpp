/*
 * Alternates between a waiting period and a healing phase, using timer_ for the first and elapsed_
 * for the second. The heal happens at the start of the phase, and executing_ records whether it
 * reached anyone, which decides if the unit is halted and later sent on.
 */
#include "units/unit_skill_medic.h"

#include <algorithm>

#include "markup/split.h"
#include "markup/values.h"
#include "units/unit.h"

IntrusivePtr<UnitSkillMedic> UnitSkillMedic::create(const pugi::xml_node& node, Unit* unit) {
    return createAndInit<UnitSkillMedic>(node, unit);
}

bool UnitSkillMedic::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkill::init(node, unit)) return false;
    radius_ = strToFloat(node.attribute("radius").value());
    frequence_ = strToFloat(node.attribute("frequence").value());
    health_ = strToFloat(node.attribute("health").value());
    duration_ = strToFloat(node.attribute("duration").value());
    maxTargets_ = strToInt(node.attribute("maxtargets").value());
    effect_ = node.attribute("effect_description").value();
    for (std::string_view name : splitViews(node.attribute("units").value(), ","))
        if (!name.empty()) allowed_.emplace(name);
    return true;
}

void UnitSkillMedic::update(float dt, Unit* unit) {
    timer_ += dt;
    if (timer_ <= frequence_) return;
    if (elapsed_ < 0.001f) heal(unit);
    if (elapsed_ >= duration_) {
        // A heal that reached nobody did not halt the unit, so there is nothing to resume. The
        // duration still passes before the next wait.
        if (executing_) unit->move();
        executing_ = false;
        timer_ = 0;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
}

void UnitSkillMedic::heal(Unit* unit) {
    UnitBoard* board = unit->getGameBoard();
    if (!board) return;
    candidates_.clear();
    board->getTargetsByRadius(unit, candidates_, unit->getPosition(), radius_);
    int healed = 0;
    for (const auto& creep : candidates_) {
        if (!creep || creep->getType() != kUnitTypeCreep) continue;
        if (!allowed_.empty() && allowed_.find(creep->getName()) == allowed_.end()) continue;
        // Creeps at full health do not count against the limit.
        if (creep->getCurrentHealth() >= creep->getHealth()) continue;
        // Capped at the maximum: 95 of 100 plus 10 gives 100.
        creep->setCurrentHealth(std::min(creep->getCurrentHealth() + health_, creep->getHealth()));
        board->createEffect(unit, creep.get(), effect_);
        // The count is at least 1 when compared, so a limit of 0 or less never matches and every
        // suitable creep is healed.
        if (++healed == maxTargets_) break;
    }
    candidates_.clear();
    if (healed == 0) return;
    // Set before the event runs, so its handlers find execution() already true.
    executing_ = true;
    unit->stop();
    unit->runUnitEvent("on_healing");
}
