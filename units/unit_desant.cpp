/*
 * Drives a unit that holds a list of creeps, engaged_, and fights them one at a time. Each
 * capture_targets call first prunes and refills that list, then halts creeps, then either hands
 * the front creep to Unit or walks. The list keeps its order, so the front creep stays the
 * opponent until it is dropped.
 */
#include "units/unit_desant.h"

#include <algorithm>
#include <cmath>

#include "markup/geometry.h"
#include "markup/values.h"
#include "units/target_rules.h"

bool UnitDesant::checkTargetByRadius(const eng::Node* node) const {
    return node && checkRadiusByEllipse(basePosition_, node->getPosition(), getRadius());
}

void UnitDesant::capture_targets(const Targets& targets) {
    auto held = [](const Targets& list, const Unit* unit) {
        return std::any_of(list.begin(), list.end(),
                           [unit](const auto& entry) { return entry.get() == unit; });
    };
    // A creep is kept by identity: it has to be the same object in the new target list, alive and
    // still on its way.
    std::erase_if(engaged_, [&](const IntrusivePtr<Unit>& creep) {
        return !creep || creep->getMoveFinished() || creep->getCurrentHealth() <= 0 ||
               !held(targets, creep.get());
    });
    if (static_cast<int>(engaged_.size()) < getMaxTargets())
        for (const auto& candidate : targets)
            if (candidate && !held(engaged_, candidate.get())) engaged_.push_back(candidate);
    // No null check is needed, since the erase above dropped null entries and only non-null
    // candidates were added.
    for (const auto& creep : engaged_)
        if (checkRadiusByEllipse(creep->getPosition(), getPosition(), creep->getRadius())) creep->stop();

    // With nobody held, single_ goes to Unit as an empty list.
    single_.clear();
    if (engaged_.empty()) {
        Unit::capture_targets(single_);
        // Within 10 units counts as home, so the unit need not hit the exact point.
        bool home = (getPosition() - basePosition_).length() <= 10;
        if (!home && current_state_id() != kStateMove) walkTo(basePosition_);
        return;
    }
    const Unit& first = *engaged_.front();
    if (current_state_id() == kStateMove || isNearestTarget(first)) {
        single_.push_back(engaged_.front());
        Unit::capture_targets(single_);
        single_.clear();
        return;
    }
    // It stays on the side it already is on. With a hand radius of 60, a creep at x 100 and the
    // unit at x 170, the goal is x 159, one unit inside the reach that isNearestTarget tests.
    float side = first.getPosition().x < getPosition().x ? 1.0f : -1.0f;
    walkTo(eng::Vec2(first.getPosition().x + side * (handRadius_ - 1), first.getPosition().y));
}

bool UnitDesant::isNearestTarget(const Unit& creep) const {
    eng::Vec2 v = getPosition() - creep.getPosition();
    if (v.length() > handRadius_) return false;
    // Folds a negative angle into 0 to 360. With a sector of 30, -20 becomes 340 and passes, while
    // 90 fails.
    float angle = std::fmod(getDirectionByVector(v) + 360.0f, 360.0f);
    float sector = handRadiusSector_;
    return angle <= sector || angle >= 360 - sector || (angle >= 180 - sector && angle <= 180 + sector);
}

void UnitDesant::walkTo(const eng::Vec2& point) {
    moveByRoute({getPosition(), point});
    move();
}

bool UnitDesant::setProperty(const std::string& name, const std::string& value) {
    if (name == "handradius")
        handRadius_ = strToFloat(value);
    else if (name == "handradiussector")
        handRadiusSector_ = strToFloat(value);
    else
        return Unit::setProperty(name, value);
    return true;
}

void UnitDesant::on_die() {
    Unit::on_die();
    releaseCreeps();
}

void UnitDesant::releaseCreeps() {
    Targets creeps;
    // The swap empties engaged_ before any creep is called, so the loop works on its own list.
    creeps.swap(engaged_);
    Targets none;
    for (const auto& creep : creeps) {
        if (!creep) continue;
        creep->capture_targets(none);
        creep->move();
    }
}
