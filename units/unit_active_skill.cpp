/*
 * Runs a hero skill that places units on the battle map. An accepted startExecution keeps the
 * point and sets the executing flag; while it is set, update advances the timer and the phase
 * logic. execute fires the events and asks the board for the units, and stop clears the flag, so
 * another start is needed.
 */
#include "units/unit_active_skill.h"

#include "markup/values.h"
#include "units/ml_unit_info.h"
#include "units/unit.h"

IntrusivePtr<UnitActiveSkill> UnitActiveSkill::create(const pugi::xml_node& node, Unit* unit) {
    return createAndInit<UnitActiveSkill>(node, unit);
}

bool UnitActiveSkill::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkillEvents::init(node, unit)) return false;
    // An active skill holds its unit unless told otherwise.
    pugi::xml_attribute stop = node.attribute("stopunit");
    stopUnit_ = stop ? strToBool(stop.value()) : true;
    skillName_ = node.attribute("skillname").value();
    melee_ = strToBool(node.attribute("melee").value());
    unitName_ = node.attribute("name").value();
    offset_ = strToPoint(node.attribute("offset").value());
    return true;
}

bool UnitActiveSkill::startExecution(const eng::Vec2& point) {
    targetPoint_ = point;
    UnitBoard* board = unit_ ? unit_->getGameBoard() : nullptr;
    int layer = mlUnitInfo::shared().info(skillName_).layer;
    // Without a board only a melee skill can start; its stored point is replaced in execute
    // anyway.
    executing_ = (board && board->checkPointOnRoute(point, board->getDistanceToRoad(), layer)) || melee_;
    return executing_;
}

void UnitActiveSkill::update(float dt, Unit* unit) {
    // The timer stands still while the unit is outside the allowed states.
    if (!executing_ || !inStates(onlyStates_, unit)) return;
    timer_ += dt;
    runPhase(dt, unit);
}

void UnitActiveSkill::execute(Unit* unit) {
    if (!takeCount()) return;
    if (stopUnit_) unit->stop();
    events_.execute(unit);
    if (melee_) {
        // The units appear on the side the unit faces.
        unsigned angle = unit->getMover().getCurrentAngle();
        // Angle 180 turns an offset of 40,0 into -40,0; exactly 90 or 270 keeps it.
        float side = angle > 90 && angle < 270 ? -1.0f : 1.0f;
        targetPoint_ = unit->getPosition() + eng::Vec2(side * offset_.x, side * offset_.y);
    }
    UnitBoard* board = unit->getGameBoard();
    if (!board) return;
    // The slot level's values stand; a skill the table does not know places one unit.
    int count = 1;
    float lifetime = 0;
    board->getSkillLevel(skillName_, getNeedUnitSkillLevel(), count, lifetime);
    board->placeSkillUnits(unitName_, targetPoint_, lifetime, count);
}

void UnitActiveSkill::stop(Unit* unit) {
    eventsOnStop_.execute(unit);
    executing_ = false;
}
