#pragma once
// A hero's active skill: started by the player at a map point, it runs its events on its
// unit and places the skill units named `name` there (or, `melee`, beside the unit on the
// side it faces), with the count and lifetime of its slot level in the skill table.
//
//   <createunits skillname="desant" name="desant1" stopunit="yes" stopduration="1"
//                melee="no" offset="40,0">
//       <eventlist>...</eventlist><eventlistonstop>...</eventlistonstop>
//   </createunits>
#include <string>

#include "engine/types.h"
#include "units/unit_skill.h"

class UnitActiveSkill : public UnitSkillEvents {
public:
    static IntrusivePtr<UnitActiveSkill> create(const pugi::xml_node& node, Unit* unit);
    bool init(const pugi::xml_node& node, Unit* unit) override;
    void update(float dt, Unit* unit) override;
    bool execution() const override { return executing_; }
    // Accepts a point near a route of the skill unit's layer, or any point for a melee
    // skill; the skill then runs on its unit's next updates.
    virtual bool startExecution(const eng::Vec2& point);
    virtual const std::string& getName() const { return skillName_; }

    const eng::Vec2& getTargetPoint() const { return targetPoint_; }

private:
    void execute(Unit* unit) override;
    void stop(Unit* unit) override;

    std::string skillName_;
    bool executing_ = false;
    eng::Vec2 targetPoint_;
    bool melee_ = false;
    std::string unitName_;
    eng::Vec2 offset_;
};
