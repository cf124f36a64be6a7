#pragma once
// The kinds of units, the layers they move on and the bodies shot effects dress.
//
// All three are plain integers stored in data files and compared as numbers; their text
// forms are case-sensitive.
#include <string>
#include <string_view>

// The unit's kind. The numbers are part of the file formats and the duel protocol.
enum UnitType : int {
    kUnitTypeCreep = 0,
    kUnitTypeTower = 1,
    kUnitTypeDesant = 2,  // a paratrooper
    kUnitTypeHero = 3,
    kUnitTypeAirbomb = 4,
    kUnitTypeUnstoppable = 5,
    kUnitTypeSkill = 6,
    kUnitTypeOther = 7,
    kUnitTypeNone = 8,
};

// Any text that names no kind reads as none (8).
UnitType strToUnitType(std::string_view text);
// The air strike has no text form back: it answers "".
std::string unitTypeToStr(int type);

// Where a unit moves; a bit set, so a shooter's allowed targets OR several together.
enum UnitLayer : int {
    kUnitLayerEarth = 1,
    kUnitLayerSky = 2,
    kUnitLayerSea = 4,
    kUnitLayerAny = 7,
};

// Any other text reads as earth (1).
UnitLayer strToUnitLayer(std::string_view text);
// "" for values other than 1, 2, 4 and 7.
std::string unitLayerToStr(int layer);

enum BodyType : int {
    kBodyTypeEquipment = 0,
    kBodyTypeMeat = 1,
};

// "meat" is 1; "equipment" and any other text 0.
BodyType strToBodyType(std::string_view text);
