/*
 * Loads unit summaries on demand and keeps them in a map by name. A lookup that misses parses the
 * unit's file, merges in attributes from its template chain, and only then converts them to
 * numbers. Files that fail to load leave no entry, so a later request tries again.
 */
#include "units/ml_unit_info.h"

#include <pugixml.hpp>

#include "engine/file_service.h"
#include "markup/log.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/unit_types.h"

namespace {
// Copies onto `element` every attribute of the template chain it lacks, nearest file first.
void followTemplates(pugi::xml_node element, const std::string& name) {
    // Each pass consumes one template reference and may bring in the next. If a unit with health
    // 100 names a template with health 50 and radius 20, it keeps 100 and gains 20.
    for (int depth = 0; element.attribute("template"); ++depth) {
        if (depth >= mlUnitInfo::kMaxTemplateDepth) {
            log_once("unit summary %s: template chain deeper than %d, stopped at %s", name,
                     mlUnitInfo::kMaxTemplateDepth, element.attribute("template").value());
            element.remove_attribute("template");
            return;
        }
        // The path is copied before the attribute that owns the text is removed. Removal also lets
        // the template's own template attribute be copied below, which is what continues the
        // chain; if the file fails to load, none arrives and the loop ends.
        std::string path = element.attribute("template").value();
        element.remove_attribute("template");
        pugi::xml_document templateDoc;
        if (!xmlLoader::parseNodeFile(path, templateDoc)) continue;
        for (auto attribute : templateDoc.document_element().attributes())
            if (!element.attribute(attribute.name())) element.append_copy(attribute);
    }
}
}  // namespace

const mlUnitInfo::Info& mlUnitInfo::info(const std::string& name) {
    auto it = infos_.find(name);
    if (it == infos_.end()) {
        fetch(name);
        it = infos_.find(name);
    }
    // References to stored summaries stay valid as more names are added, because std::map keeps
    // its entries in place.
    return it == infos_.end() ? defaultInfo_ : it->second;
}

bool mlUnitInfo::isUnitExist(const std::string& name) {
    if (infos_.count(name)) return true;
    if (!eng::FileService::instance().exists(pathFor(name))) return false;
    fetch(name);
    return true;
}

void mlUnitInfo::fetch(const std::string& name) {
    if (infos_.count(name)) return;
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(pathFor(name), doc)) return;
    pugi::xml_node root = doc.document_element();
    // Has to run before the reads below, or inherited attributes would be missed.
    followTemplates(root, name);
    Info info;
    info.layer = strToUnitLayer(root.attribute("unitlayer").value());
    info.type = strToUnitType(root.attribute("unittype").value());
    info.radius = strToFloat(root.attribute("radius").value());
    info.velocity = strToFloat(root.attribute("velocity").value());
    info.health = strToFloat(root.attribute("health").value());
    pugi::xml_node positive = root.child("effects").child("positive");
    info.damage = strToFloat(positive.attribute("damage").value());
    info.armor = strToFloat(positive.attribute("armor").value());
    infos_.emplace(name, info);
}
