// Bonus items dropped on the map.
#include "board/game_board.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "units/ml_unit_info.h"
#include "units/unit.h"
#include "units/unit_desant.h"

// Turns a bonus name into a unit standing on the map. The route check for the item's layer comes
// first, so a rejected point loads nothing and returns null, as does a unit file that builds
// nothing.
IntrusivePtr<Unit> GameBoard::createBonusItem(const eng::Vec2& point, const std::string& name) {
    const mlUnitInfo::Info& info = mlUnitInfo::shared().info(name);
    if (!checkPointOnRoute(point, distanceToRoad_, info.layer)) return nullptr;
    macros::set("unit_name", name);
    const std::string folder = Unit::getFolderPath(info.type);
    IntrusivePtr<Unit> unit = info.type == kUnitTypeDesant
                                  ? IntrusivePtr<Unit>(UnitDesant::create(this, folder, name + ".xml"))
                                  : Unit::create(this, folder, name + ".xml");
    // Erased before the null check, so the macro does not outlive the load even when no unit was
    // built.
    macros::erase("unit_name");
    if (!unit) {
        log_once("bonus item %s: its unit file builds nothing; it is not placed", name);
        return nullptr;
    }
    unit->setPosition(point);
    addUnit(unit);
    unit->getMover().setLocation(point);
    online_onBonusItemWasUsed(name, point);
    return unit;
}
