/*
 * Converts unit kinds, layers and body types between text and numbers, mostly by scanning two
 * constant tables that serve both directions.
 */
#include "units/unit_types.h"

#include <array>
#include <utility>

namespace {
// The size must equal the number of rows: a spare entry would be zero-filled, an empty name paired
// with the creep's 0.
constexpr std::array<std::pair<std::string_view, UnitType>, 8> kTypeNames = {{
    {"creep", kUnitTypeCreep},
    {"tower", kUnitTypeTower},
    {"desant", kUnitTypeDesant},
    {"hero", kUnitTypeHero},
    {"airbomb", kUnitTypeAirbomb},
    {"unstoppable", kUnitTypeUnstoppable},
    {"skill", kUnitTypeSkill},
    {"other", kUnitTypeOther},
}};

constexpr std::array<std::pair<std::string_view, UnitLayer>, 4> kLayerNames = {{
    {"earth", kUnitLayerEarth},
    {"sky", kUnitLayerSky},
    {"sea", kUnitLayerSea},
    {"any", kUnitLayerAny},
}};
}  // namespace

UnitType strToUnitType(std::string_view text) {
    for (const auto& [name, type] : kTypeNames)
        if (name == text) return type;
    return kUnitTypeNone;
}

std::string unitTypeToStr(int type) {
    // Caught before the loop because the table has a row for 4, which is there for reading
    // "airbomb".
    if (type == kUnitTypeAirbomb) return "";
    if (type == kUnitTypeNone) return "none";
    for (const auto& [name, value] : kTypeNames)
        if (value == type) return std::string(name);
    return "none";
}

UnitLayer strToUnitLayer(std::string_view text) {
    for (const auto& [name, layer] : kLayerNames)
        if (name == text) return layer;
    return kUnitLayerEarth;
}

std::string unitLayerToStr(int layer) {
    // Compares whole values, not bits: earth with sky is 3, matches no row and gives "".
    for (const auto& [name, value] : kLayerNames)
        if (value == layer) return std::string(name);
    return "";
}

BodyType strToBodyType(std::string_view text) {
    return text == "meat" ? kBodyTypeMeat : kBodyTypeEquipment;
}
