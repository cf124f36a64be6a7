#pragma once
// The sheets a battle needs before it starts: the loading layout ("ini/gamescene/loading.xml")
// lists sheet groups by name; a level needs the group of each unit kind its waves bring, the
// group "game" and "hero1", "hero2", ... for the selected heroes.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/game_mode.h"

namespace pugi {
class xml_node;
}

using SheetGroup = std::vector<std::pair<std::string, std::string>>;  // (sheet path, texture name)
using SheetGroups = std::map<std::string, SheetGroup>;

// The groups of a layout's "resources" element, macros expanded.
SheetGroups readSheetGroups(const pugi::xml_node& resources);
// The unit kinds the waves of a level bring in a mode; none when the map does not read.
std::set<std::string> levelUnitNames(int level, GameMode mode);
// The group names a level needs, in loading order: its unit kinds, "game", the heroes.
std::vector<std::string> levelSheetGroupNames(int level, GameMode mode, const std::vector<int>& heroes);
// Loads at once every sheet a level needs, as listed by `layout`; a missing layout loads none.
void loadLevelSheets(const std::string& layout, int level, GameMode mode, const std::vector<int>& heroes);
