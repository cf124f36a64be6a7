#pragma once
// A medic: every `frequence` seconds it heals the injured creeps around it, then stands
// still for `duration` seconds.
//
//   <medic radius="80" frequence="2" duration="1" health="10" maxtargets="2"
//          effect_description="type:medic" units="grunt,walker"/>
#include <set>
#include <string>

#include "units/unit_skill.h"

class UnitSkillMedic : public UnitSkill {
public:
    static IntrusivePtr<UnitSkillMedic> create(const pugi::xml_node& node, Unit* unit);
    bool init(const pugi::xml_node& node, Unit* unit) override;
    void update(float dt, Unit* unit) override;
    // A heal has started and the medic's standing time runs.
    bool execution() const override { return executing_; }

private:
    void heal(Unit* unit);

    float radius_ = 0;
    float frequence_ = 0;
    float health_ = 0;
    float duration_ = 0;
    int maxTargets_ = 0;  // 0 or less: no limit
    std::string effect_;
    std::set<std::string, std::less<>> allowed_;  // empty: every creep
    float timer_ = 0;
    float elapsed_ = 0;
    bool executing_ = false;
    std::vector<IntrusivePtr<Unit>> candidates_;  // kept so a heal does not allocate
};
