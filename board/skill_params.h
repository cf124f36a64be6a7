#pragma once
// The balance of the active skills, from "ini/skills.xml": per skill three lists indexed by
// the skill level, and the largest distance from a route at which a skill or a bonus item
// may be placed.
#include <map>
#include <string>
#include <vector>

namespace SkillParams {
struct Params {
    std::vector<unsigned> count;
    std::vector<float> cooldown;
    std::vector<float> lifetime;
};
}  // namespace SkillParams

struct SkillBalance {
    float distanceToRoad = 0;
    std::map<std::string, SkillParams::Params> skills;
};

// A missing or unreadable file gives distance 0 and no skills. A skill named twice
// continues the same lists.
SkillBalance loadSkillBalance(const std::string& path = "ini/skills.xml");
