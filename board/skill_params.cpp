/*
 * Reads the skills file into three parallel lists per skill, one entry in each for every level
 * element.
 */
#include "board/skill_params.h"

#include <pugixml.hpp>

#include "markup/xml_loader.h"

SkillBalance loadSkillBalance(const std::string& path) {
    SkillBalance balance;
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(path, doc)) return balance;
    // The root element's first child carries the distance and holds one child per skill.
    pugi::xml_node root = doc.document_element().first_child();
    balance.distanceToRoad = root.attribute("distance_to_road").as_float(0);
    for (pugi::xml_node skill : root.children()) {
        if (skill.type() != pugi::node_element) continue;
        // The lookup creates the skill or returns the existing one, which is how a repeated name
        // appends further levels.
        SkillParams::Params& params = balance.skills[skill.name()];
        for (pugi::xml_node level : skill.children()) {
            if (level.type() != pugi::node_element) continue;
            // All three lists grow together, defaults filling in for missing attributes, so one
            // level index fits them all; the first level element is index 0.
            params.count.push_back(level.attribute("count").as_uint(1));
            params.cooldown.push_back(level.attribute("cooldown").as_float(0));
            params.lifetime.push_back(level.attribute("lifetime").as_float(0));
        }
    }
    return balance;
}
