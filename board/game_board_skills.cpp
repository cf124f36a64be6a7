// The board side of skills and skill units: passive skills per frame, placing the units of
// active skills and interface skills, and the lifetimes of units placed for a time.
#include <algorithm>

#include "board/game_board.h"
#include "markup/geometry.h"
#include "markup/macros.h"
#include "units/airbomb.h"
#include "units/ml_unit_info.h"
#include "units/unit.h"
#include "units/unit_desant.h"
#include "units/unit_unstoppable.h"

namespace {
// Where skill units stand around their point when several are placed.
constexpr float kPlacementShare = 0.25f;
// The air strike sits above everything on the map.
constexpr int kAirbombZOrder = 9999;
}  // namespace

bool GameBoard::updateUnitSkills(Unit* unit, float dt) {
    return updatePassiveSkills(unit, dt);
}

bool GameBoard::getSkillLevel(const std::string& name, int level, int& count, float& lifetime) const {
    count = 1;
    lifetime = 0;
    auto it = skillParams_.find(name);
    if (it == skillParams_.end()) return false;
    // A level past its list reads as one unit for no time.
    const SkillParams::Params& params = it->second;
    if (level >= 0 && static_cast<std::size_t>(level) < params.count.size())
        count = static_cast<int>(params.count[level]);
    if (level >= 0 && static_cast<std::size_t>(level) < params.lifetime.size())
        lifetime = params.lifetime[level];
    return true;
}

std::vector<eng::Node*> GameBoard::getDecorations(const std::string& name) const {
    return gameLayer_ ? gameLayer_->getDecorations(name) : std::vector<eng::Node*>{};
}

IntrusivePtr<Unit> GameBoard::createActiveSkillUnit(const std::string& name, const eng::Vec2& point,
                                                    float lifetime, int count) {
    // The table's first level overrides what the interface asked for.
    int tableCount = 1;
    float tableLifetime = 0;
    if (getSkillLevel(name, 0, tableCount, tableLifetime)) {
        count = tableCount;
        lifetime = tableLifetime;
    }
    return placeSkillUnits(name, point, lifetime, count);
}

IntrusivePtr<Unit> GameBoard::placeSkillUnits(const std::string& name, const eng::Vec2& point, float lifetime,
                                              int count) {
    if (name.empty()) return nullptr;
    const mlUnitInfo::Info& info = mlUnitInfo::shared().info(name);
    if (!checkPointOnRoute(point, distanceToRoad_, info.layer)) return nullptr;
    const std::string folder = Unit::getFolderPath(info.type);
    const std::string file = name + ".xml";
    macros::Temporal unitName({{"unit_name", name}});

    IntrusivePtr<Unit> last;
    for (int i = 0; i < count; ++i) {
        eng::Vec2 spot = count == 1 ? point : getRandPointInPlace(point, info.radius * kPlacementShare);
        IntrusivePtr<Unit> unit;
        IntrusivePtr<UnitDesant> desant;
        switch (info.type) {
            case kUnitTypeDesant:
                desant = UnitDesant::create(this, folder, file);
                if (desant) desant->setBasePosition(spot);
                unit = desant;
                break;
            case kUnitTypeAirbomb: {
                // One strike whatever the count; it belongs to the map, not to a party.
                IntrusivePtr<Airbomb> bomb = Airbomb::create(this, folder, file, point);
                if (!bomb) return nullptr;
                bomb->setName(name);
                bomb->setPosition(point);
                addObject(bomb.get(), kAirbombZOrder);
                online_onSkillWasUsed(bomb.get(), point);
                return bomb;
            }
            case kUnitTypeUnstoppable:
                unit = UnitUnstoppable::create(this, folder, file);
                break;
            default:
                unit = Unit::create(this, folder, file);
                break;
        }
        if (!unit) continue;  // a definition that fails to load leaves its slot empty
        unit->setPosition(spot);
        // Paratroopers stay for their lifetime.
        if (desant)
            addActiveSkillUnit(unit, lifetime);
        else
            addUnit(unit);
        last = unit;
    }
    if (last) online_onSkillWasUsed(last.get(), point);
    return last;
}
