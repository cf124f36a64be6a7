/*
 * Works out which sheets a battle needs and loads them through ImageManager. loadLevelSheets reads
 * the layout's groups, gathers the wanted names from the level's map and the chosen heroes, and
 * loads the groups whose names match. The two files are tied only by these names: a unit's sheets
 * load here only if a group is called exactly like the unit.
 */
#include "board/level_sheets.h"

#include <pugixml.hpp>

#include "engine/xml_file.h"
#include "markup/image_manager.h"
#include "markup/macros.h"
#include "markup/resources.h"

namespace {

// Multiplayer shares the section name "waves" with normal mode, but levelUnitNames reads it from a
// different file, "online_N.xml".
const char* wavesSection(GameMode mode) {
    switch (mode) {
        case kGameModeNormal:
        case kGameModeMultiplayer:
            return "waves";
        case kGameModeHard:
            return "waves_hard";
        default:
            return "waves_survival";
    }
}

void addUnitName(std::set<std::string>& names, const pugi::xml_node& element) {
    std::string name = element.attribute("name").value();
    // "defaultname" counts only when "name" is absent; a "name" that is present but empty adds
    // nothing.
    if (!element.attribute("name")) name = element.attribute("defaultname").value();
    if (!name.empty()) names.insert(name);
}

}  // namespace

SheetGroups readSheetGroups(const pugi::xml_node& resources) {
    SheetGroups groups;
    for (auto groupElement : resources.children()) {
        SheetGroup group;
        for (auto item : groupElement.children())
            group.emplace_back(macros::parse(item.attribute("path").value()),
                               macros::parse(item.attribute("name").value()));
        // If two groups share a name, the later one replaces the earlier.
        groups[macros::parse(groupElement.attribute("name").value())] = std::move(group);
    }
    return groups;
}

std::set<std::string> levelUnitNames(int level, GameMode mode) {
    std::set<std::string> names;
    std::string file = kDirectoryToMaps + (mode == kGameModeMultiplayer ? "online_" : "map") +
                       std::to_string(level) + ".xml";
    pugi::xml_document doc;
    if (!eng::readXmlFile(doc, file)) return names;
    for (auto wave : doc.document_element().child(wavesSection(mode)).children()) {
        // A wave element can name a unit itself, apart from its children, so both levels are
        // searched; the set removes repeats.
        addUnitName(names, wave);
        for (auto unit : wave.children()) addUnitName(names, unit);
    }
    return names;
}

std::vector<std::string> levelSheetGroupNames(int level, GameMode mode, const std::vector<int>& heroes) {
    std::set<std::string> units = levelUnitNames(level, mode);
    std::vector<std::string> names(units.begin(), units.end());
    names.push_back("game");
    // Hero numbers start at 0 and group names at 1, so hero 0 needs "hero1".
    for (int hero : heroes) names.push_back("hero" + std::to_string(hero + 1));
    return names;
}

void loadLevelSheets(const std::string& layout, int level, GameMode mode, const std::vector<int>& heroes) {
    pugi::xml_document doc;
    if (!eng::readXmlFile(doc, layout)) return;
    SheetGroups groups = readSheetGroups(doc.document_element().child("resources"));
    auto& images = ImageManager::shared();
    for (const std::string& name : levelSheetGroupNames(level, mode, heroes)) {
        auto group = groups.find(name);
        // A name without a group is skipped and the remaining names still load.
        if (group == groups.end()) continue;
        for (const auto& [sheet, texture] : group->second)
            images.load_plist(sheet, texture.empty() ? sheet : texture);
    }
}
