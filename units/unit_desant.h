#pragma once
// A paratrooper: dropped on a route, it holds a base position, steps beside a creep to
// fight it (the creep halts when the paratrooper is inside its attack ellipse) and walks
// back to its base when nothing is left. When it leaves the battle, by death or because
// its time is up, the creeps it held walk on.
#include <string>

#include "units/unit.h"

class UnitDesant : public Unit {
public:
    static IntrusivePtr<UnitDesant> create(UnitBoard* board, const std::string& folder,
                                           const std::string& file) {
        return createUnit<UnitDesant>(board, folder, file);
    }

    virtual const eng::Vec2& getBasePosition() const { return basePosition_; }
    virtual void setBasePosition(const eng::Vec2& point) { basePosition_ = point; }

    // The attack radius is measured from the base position.
    bool checkTargetByRadius(const eng::Node* node) const override;
    void capture_targets(const Targets& targets) override;
    // "handradius", "handradiussector"; others go to the unit.
    bool setProperty(const std::string& name, const std::string& value) override;
    using Unit::setProperty;
    void on_die() override;
    // Lets every held creep go: it gets no targets and walks on.
    void releaseCreeps();

    const Targets& getEngagedCreeps() const { return engaged_; }
    float getHandRadius() const { return handRadius_; }

protected:
    // Within the hand radius and in one of the two side sectors of the creep.
    bool isNearestTarget(const Unit& creep) const;
    void walkTo(const eng::Vec2& point);

    float handRadius_ = 60;
    float handRadiusSector_ = 30;
    Targets engaged_;
    eng::Vec2 basePosition_;
    Targets single_;  // the one target handed on, kept so a refresh does not allocate
};
