/*
 * Cycles through waiting, aiming and cooling, with timer_ shared by the three phases and set back
 * to zero at each change. Aiming captures one creep, marks it with the aim node and shoots once
 * the preparation time is over. The target and its mark are normally kept until cooling ends.
 */
#include "units/unit_sniper.h"

#include "markup/action_loader.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/unit.h"

IntrusivePtr<UnitSniper> UnitSniper::create(const pugi::xml_node& node, Unit* unit) {
    return createAndInit<UnitSniper>(node, unit);
}

// The aim node hangs on the creep, not on this skill, so it has to be detached or it could stay
// there after the skill is gone.
UnitSniper::~UnitSniper() {
    releaseTarget();
}

bool UnitSniper::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkill::init(node, unit)) return false;
    delay_ = strToFloat(node.attribute("delay").value());
    prepare_ = strToFloat(node.attribute("prepare").value());
    colling_ = strToFloat(node.attribute("colling").value());
    radius_ = strToFloat(node.attribute("radius").value());
    if (pugi::xml_node action = node.child("aim_action")) aimAction_ = xmlLoader::load_action(action);
    if (pugi::xml_node aim = node.child("aim")) aim_ = xmlLoader::load_node(aim);
    effect_.setUnit(unit);
    if (pugi::xml_node effects = node.child("effects")) effect_.load(effects);
    return true;
}

void UnitSniper::update(float dt, Unit* unit) {
    switch (phase_) {
        case kWaiting:
            timer_ += dt;
            if (timer_ >= delay_) {
                timer_ = 0;
                phase_ = kAiming;
            }
            break;
        case kAiming:
            if (unit->current_state_id() == MachineUnit::kStateMove) {
                // Moving breaks off an aim and costs a new delay. Without a target the phase stays
                // at aiming, and the search starts once the unit leaves the move state.
                if (target_) {
                    releaseTarget();
                    timer_ = 0;
                    phase_ = kWaiting;
                }
                break;
            }
            // Preparation time adds up only while a target is held, and the frame of the capture
            // adds nothing.
            if (!target_)
                capture(unit);
            else
                timer_ += dt;
            if (timer_ >= prepare_) {
                timer_ = 0;
                shoot(unit);
                phase_ = kCooling;
            }
            break;
        default:
            timer_ += dt;
            if (timer_ >= colling_) {
                timer_ = 0;
                releaseTarget();
                phase_ = kWaiting;
            }
            break;
    }
}

void UnitSniper::capture(Unit* unit) {
    UnitBoard* board = unit->getGameBoard();
    if (!board) return;
    candidates_.clear();
    board->getTargetsByRadius(unit, candidates_, unit->getPosition(), radius_);
    // Searched from the back, so the last suitable creep in the board's order is taken. The unit
    // itself is left out.
    for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it) {
        if (*it && it->get() != unit && (*it)->getType() == kUnitTypeCreep) {
            target_ = *it;
            break;
        }
    }
    candidates_.clear();
    if (!target_) return;
    if (aim_) {
        // The one aim node is reused for each target, so it leaves its old parent before it gets a
        // new one.
        aim_->removeFromParent();
        target_->addChild(aim_.get(), 999);
        // A clone is run, which keeps the loaded action as a template for later targets.
        if (aimAction_) aim_->runAction(aimAction_->clone());
    }
    // The result of the event is kept until the shot, where forceShoot receives it.
    direct_ = unit->runUnitEvent("on_sniping");
}

void UnitSniper::shoot(Unit* unit) {
    // A creep that died while aimed at is not shot again.
    if (target_ && target_->getCurrentHealth() <= 0) releaseTarget();
    if (target_) unit->forceShoot(target_.get(), effect_, direct_);
}

void UnitSniper::releaseTarget() {
    if (aim_) aim_->removeFromParent();
    target_.reset();
}
