#include "board/level_definitions.h"

#include <algorithm>

#include "markup/macros.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/ml_towers_info.h"
#include "units/unit_with_fade_effects.h"

void LevelDefinitions::load(const std::vector<std::string>& creeps,
                            const std::vector<IntrusivePtr<Unit>>& units) {
    std::vector<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    const std::string towerFolder = Unit::getFolderPath(kUnitTypeTower);
    for (const std::string& name : towers) {
        // Level 1's file names the last level.
        unsigned maxLevel = 1;
        for (unsigned level = 1; level <= maxLevel; ++level) {
            IntrusivePtr<Unit> unit =
                addDefinition(towerFolder, name + intToStr(int(level)) + ".xml", name, intToStr(int(level)));
            if (unit && level == 1) maxLevel = std::max(1u, unit->getMaxLevel());
        }
    }
    const std::string creepFolder = Unit::getFolderPath(kUnitTypeCreep);
    for (const std::string& name : creeps) addDefinition(creepFolder, name + ".xml", name, "");
    for (const IntrusivePtr<Unit>& unit : units)
        if (unit) addShots(*unit);
}

IntrusivePtr<Unit> LevelDefinitions::addDefinition(const std::string& folder, const std::string& file,
                                                   const std::string& name, const std::string& level) {
    if (!addPath(Unit::joinPath(folder, file))) return nullptr;
    // Built once, off the battle's id counter, to learn what it shoots.
    std::vector<std::pair<std::string, std::string>> values{{"unit_name", name}};
    if (!level.empty()) values.emplace_back("tower_level", level);
    macros::Temporal names(values);
    Unit::OffTheCounter probe;
    // Built as the board builds them, so every property finds its reader.
    IntrusivePtr<Unit> unit = level.empty()
                                  ? IntrusivePtr<Unit>(UnitWithFadeEffects::create(nullptr, folder, file))
                                  : Unit::create(nullptr, folder, file);
    if (unit) addShots(*unit);
    return unit;
}

void LevelDefinitions::addShots(const Unit& unit) {
    // Bullets and traps are named by their full path.
    if (!unit.getBulletName().empty()) addPath(unit.getBulletName());
    if (!unit.getTrapName().empty()) addPath(unit.getTrapName());
}

bool LevelDefinitions::addPath(const std::string& path) {
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return false;
    // A missing file is no definition: the catalog or the board says so where it is used.
    if (!xmlLoader::sharedNodeFile(path)) return false;
    paths_.push_back(path);
    return true;
}
