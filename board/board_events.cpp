/*
 * Carries out the events a unit can trigger on the battle board: making units, hitting an area,
 * killing named units, changing tower delays, showing effects and moving a hero. Parameters arrive
 * as text through setParam, where a static table per class converts each one into a field and
 * unknown names go to the base class. Later, execute casts the context to a unit, finds the board
 * through it and returns quietly when either is absent. Parameters therefore have to be set before
 * execute, and the fields stay as they are afterwards, so one event can run again.
 */
#include "board/board_events.h"

#include <algorithm>

#include "board/game_board.h"
#include "board/score_counter.h"
#include "engine/sprite.h"
#include "markup/action_loader.h"
#include "markup/geometry.h"
#include "markup/log.h"
#include "markup/random.h"
#include "markup/split.h"
#include "markup/values.h"
#include "units/route_helpers.h"
#include "units/unit.h"

namespace {
// One parameter of an event kind: its name and how its text lands in the fields.
template <class E>
struct ParamEntry {
    const char* name;
    // A plain function pointer is enough because the table lambdas capture nothing; the event is
    // passed in, which lets one static table serve every instance of its class.
    void (*set)(E& event, const std::string& value);
};

// True when the table knows the name (the value is then stored).
template <class E, size_t N>
bool setFromTable(const ParamEntry<E> (&table)[N], E& event, const std::string& name,
                  const std::string& value) {
    for (const ParamEntry<E>& entry : table) {
        if (name == entry.name) {
            entry.set(event, value);
            return true;
        }
    }
    return false;
}

Unit* unitOf(NodeExt* context) {
    return context ? dynamic_cast<Unit*>(context) : nullptr;
}

// Passes null through, so boardOf(unitOf(context)) can be chained, and a non-null board proves
// that the unit is non-null too.
GameBoard* boardOf(const Unit* unit) {
    return unit ? dynamic_cast<GameBoard*>(unit->getGameBoard()) : nullptr;
}

// An empty sprite on the map at `position` running a fresh copy of `action`.
void runActionAt(GameBoard& board, const eng::Action& action, const eng::Vec2& position, int zOrder) {
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create();
    board.addObject(sprite.get(), zOrder);
    // Cloned because the event keeps its action and may start it on several sprites in one
    // execute.
    sprite->runAction(action.clone());
    sprite->setPosition(position);
}
}  // namespace

// --- createunit

void EventCreateUnit::setParam(const std::string& name, const std::string& value) {
    static const ParamEntry<EventCreateUnit> kTable[] = {
        {"units",
         [](EventCreateUnit& e, const std::string& v) {
             // Names are appended, so setting units twice adds to the list, and a repeated name
             // asks for a repeated unit.
             for (std::string_view unit : splitViews(v, ",")) e.units.emplace_back(unit);
         }},
        {"radius", [](EventCreateUnit& e, const std::string& v) { e.radius = strToFloat(v); }},
        {"unittype", [](EventCreateUnit& e, const std::string& v) { e.unitType = strToUnitType(v); }},
        {"unitlayer", [](EventCreateUnit& e, const std::string& v) { e.unitLayer = strToUnitLayer(v); }},
        {"lifetime", [](EventCreateUnit& e, const std::string& v) { e.lifetime = strToFloat(v); }},
        {"runtoroad", [](EventCreateUnit& e, const std::string& v) { e.runToRoad = strToBool(v); }},
    };
    if (!setFromTable(kTable, *this, name, value)) EventBase::setParam(name, value);
}

void EventCreateUnit::execute(NodeExt* context) {
    createUnits(context);
}

// Each name gets its own point on the circle, then the switch on unitType decides how the board
// builds it. A case that cannot make a unit leaves the pointer null and the loop goes on with the
// next name, so the result may be shorter than units and its indexes need not match.
std::vector<IntrusivePtr<Unit>> EventCreateUnit::createUnits(NodeExt* context) {
    std::vector<IntrusivePtr<Unit>> made;
    Unit* owner = unitOf(context);
    GameBoard* board = boardOf(owner);
    // Without names there is nothing to spread on the circle (the spacing would divide by 0).
    if (!board || units.empty()) return made;
    const int n = int(units.size());
    // Turns the whole circle by a random angle of up to one spacing either way, taking randomUnit
    // as 0 to 1. With 4 names the spacing is 90, and a draw of 0.25 gives -0.5 * 90 = -45. The
    // division is in whole numbers, so 7 names use 51.
    const float offset = (2 * randomUnit() - 1) * float(360 / n);
    std::vector<eng::Vec2> points;
    computePointsByRadius(points, radius, n, offset);
    const bool ownerIsCreep = owner->getType() == kUnitTypeCreep;
    for (int i = 0; i < n; ++i) {
        const std::string& name = units[size_t(i)];
        const eng::Vec2 position = owner->getPosition() + points[size_t(i)];
        IntrusivePtr<Unit> unit;
        switch (unitType) {
            case kUnitTypeCreep: {
                unsigned segment = 0;
                // A creep owner hands on its own route, so the new creep follows the same lane.
                // For other owners the nearest route of the layer is looked up, and segment is
                // there to receive where on it the creep starts.
                std::vector<eng::Vec2> route =
                    ownerIsCreep ? owner->getMover().getRoute()
                                 : getNearestRouteWithSegment(segment, board->getCreepsRoutes(), position,
                                                              unitLayer, false);
                if (route.empty()) {
                    log_once("createunit: no route of layer %d near (%g, %g); %s is not created", unitLayer,
                             position.x, position.y, name);
                    break;
                }
                unit = board->createCreep(name, route, position);
                if (!unit) break;
                // The new creep takes over the owner's cost, rate and place on the route, so it
                // goes on from where the owner is rather than from the start of the lane.
                if (ownerIsCreep) {
                    unit->setCost(owner->getCost());
                    unit->setRate(owner->getRate());
                    unit->setRouteIndex(owner->getRouteIndex());
                    unit->setRouteSubType(owner->getRouteSubType());
                    unit->getMover().setRouteCurrentSegment(owner->getMover().getRouteCurrentSegment(), true);
                    unit->getMover().setRouteCurrentSegmentPercent(
                        owner->getMover().getRouteCurrentSegmentPercent());
                } else {
                    unit->getMover().setRouteCurrentSegment(segment, true);
                }
                break;
            }
            case kUnitTypeDesant: {
                eng::Vec2 target = position;
                if (runToRoad)
                    target = getNearestPointInRoute(board->getCreepsRoutes(), position, unitLayer, false);
                // Only this type uses lifetime; the two below pass 0.
                unit = board->createActiveSkillUnit(name, target, lifetime, 1);
                break;
            }
            case kUnitTypeUnstoppable:
            case kUnitTypeAirbomb:
                unit = board->createActiveSkillUnit(name, position, 0, 1);
                break;
            default:
                break;
        }
        if (unit) made.push_back(unit);
    }
    return made;
}

// --- createunit_reverseroute

void EventCreateUnitReverseRoute::setParam(const std::string& name, const std::string& value) {
    static const ParamEntry<EventCreateUnitReverseRoute> kTable[] = {
        {"runfullroute",
         [](EventCreateUnitReverseRoute& e, const std::string& v) { e.runFullRoute = strToBool(v); }},
    };
    if (!setFromTable(kTable, *this, name, value)) EventCreateUnit::setParam(name, value);
}

// Makes the units as the base class does, then gives each one a route in the opposite direction.
// Points A, B, C become C, B, A, so with runFullRoute the unit first jumps to C, the last point of
// the route before it was reversed.
void EventCreateUnitReverseRoute::execute(NodeExt* context) {
    if (!context) return;
    for (const IntrusivePtr<Unit>& unit : createUnits(context)) {
        GameBoard* board = boardOf(unit.get());
        if (!board) continue;
        float distance = 200;
        TripleRoute route =
            board->getRoute(unit->getUnitLayer(), unit->getPosition(), distance, runFullRoute);
        // No route nearby: the unit stays where it was made, on the lane it was given.
        if (route.main.empty()) continue;
        std::reverse(route.main.begin(), route.main.end());
        if (runFullRoute) {
            // Position and mover location are set together so that both agree on the starting
            // point before moveByRoute.
            unit->setPosition(route.main.front());
            unit->getMover().setLocation(route.main.front());
        }
        unit->moveByRoute(route.main);
    }
}

// --- areadamage

void EventAreaDamage::setParam(const std::string& name, const std::string& value) {
    static const ParamEntry<EventAreaDamage> kTable[] = {
        {"radius", [](EventAreaDamage& e, const std::string& v) { e.radius = strToFloat(v); }},
        {"sector", [](EventAreaDamage& e, const std::string& v) { e.sector = strToFloat(v); }},
        {"damage", [](EventAreaDamage& e, const std::string& v) { e.damage = strToFloat(v); }},
        {"asunittype", [](EventAreaDamage& e, const std::string& v) { e.asUnitType = strToUnitType(v); }},
    };
    if (!setFromTable(kTable, *this, name, value)) EventBase::setParam(name, value);
}

// The board call takes only the unit, so the event lends the unit its own radius, type, sector and
// damage for that one call and then puts the old values back. A return added between the first
// setter and the last restore would leave the unit with the borrowed values.
void EventAreaDamage::execute(NodeExt* context) {
    Unit* unit = unitOf(context);
    if (!unit || !unit->getGameBoard()) return;
    const float oldRadius = unit->getRadius();
    const float oldSector = unit->getDamageBySectorAngle();
    const int oldType = unit->getType();
    const float oldDamage = unit->getEffect().damage;
    unit->setRadius(radius);
    unit->setType(asUnitType);
    unit->setDamageBySectorAngle(sector);
    // -1 is exact as a float, so the comparison is reliable; a damage of 0 is a real override.
    if (damage != -1) unit->getEffect().damage = damage;
    unit->getGameBoard()->applyDamageBySector(unit);
    unit->setRadius(oldRadius);
    unit->setType(oldType);
    unit->setDamageBySectorAngle(oldSector);
    unit->getEffect().damage = oldDamage;
}

// --- createeffect

void EventCreateEffect::setParam(const std::string& name, const std::string& value) {
    static const ParamEntry<EventCreateEffect> kTable[] = {
        {"description", [](EventCreateEffect& e, const std::string& v) { e.description = v; }},
    };
    if (!setFromTable(kTable, *this, name, value)) EventBase::setParam(name, value);
}

void EventCreateEffect::execute(NodeExt* context) {
    Unit* unit = unitOf(context);
    GameBoard* board = boardOf(unit);
    if (board && board->getGameLayer()) board->getGameLayer()->createEffect(unit, unit, description);
}

// --- destroytarget

void EventDestroyTarget::setParam(const std::string& name, const std::string& value) {
    static const ParamEntry<EventDestroyTarget> kTable[] = {
        {"allowunits",
         [](EventDestroyTarget& e, const std::string& v) {
             // A set, so repeated names count once; while it is empty, no target can be chosen.
             for (std::string_view unit : splitViews(v, ",")) e.allowUnits.emplace(unit);
         }},
        {"action", [](EventDestroyTarget& e, const std::string& v) { e.action = xmlLoader::load_action(v); }},
        {"count", [](EventDestroyTarget& e, const std::string& v) { e.count = strToInt(v); }},
        {"gears", [](EventDestroyTarget& e, const std::string& v) { e.gears = strToInt(v); }},
        {"radius", [](EventDestroyTarget& e, const std::string& v) { e.radius = strToFloat(v); }},
    };
    if (!setFromTable(kTable, *this, name, value)) EventBase::setParam(name, value);
}

// Works in two passes: it first picks up to count targets, in the order the board returns them,
// and only then kills them. The default count of 0 makes the event do nothing. Gears are paid per
// target, so 3 targets with gears at 5 add 15.
void EventDestroyTarget::execute(NodeExt* context) {
    Unit* unit = unitOf(context);
    GameBoard* board = boardOf(unit);
    if (!board || count <= 0) return;
    std::vector<IntrusivePtr<Unit>> candidates;
    board->getTargetsByRadius(unit, candidates, unit->getPosition(), radius);
    std::vector<IntrusivePtr<Unit>> chosen;
    for (const IntrusivePtr<Unit>& candidate : candidates) {
        if (allowUnits.count(candidate->getName()) == 0) continue;
        chosen.push_back(candidate);
        if (int(chosen.size()) >= count) break;
    }
    for (const IntrusivePtr<Unit>& target : chosen) {
        // It dies by the board's rules: its kill gold comes with the death dispatch.
        target->setCurrentHealth(0);
        if (action) runActionAt(*board, *action, target->getPosition(), 0);
        if (gears > 0) ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, gears, false);
    }
}

// --- ratetowers

void EventRateTowers::setParam(const std::string& name, const std::string& value) {
    static const ParamEntry<EventRateTowers> kTable[] = {
        {"property", [](EventRateTowers& e, const std::string& v) { e.property = v; }},
        {"rate", [](EventRateTowers& e, const std::string& v) { e.rate = strToFloat(v); }},
        {"radius", [](EventRateTowers& e, const std::string& v) { e.radius = strToFloat(v); }},
        {"action", [](EventRateTowers& e, const std::string& v) { e.action = xmlLoader::load_action(v); }},
        {"inverted", [](EventRateTowers& e, const std::string& v) { e.inverted = strToBool(v); }},
    };
    if (!setFromTable(kTable, *this, name, value)) EventBase::setParam(name, value);
}

// Changes delays only when property is "rate", but the action, if set, plays on each tower found
// either way. The new delay is computed from the current one, so repeated runs compound: with rate
// 0.5 a delay of 2 becomes 1, then 0.5, while an inverted run divides and takes 1 back to 2.
void EventRateTowers::execute(NodeExt* context) {
    Unit* unit = unitOf(context);
    GameBoard* board = boardOf(unit);
    if (!board) return;
    std::vector<IntrusivePtr<Unit>> candidates;
    board->getTargetsByRadius(unit, candidates, unit->getPosition(), radius);
    for (const IntrusivePtr<Unit>& tower : candidates) {
        if (tower.get() == unit || tower->getType() != kUnitTypeTower) continue;
        if (action) runActionAt(*board, *action, tower->getPosition(), 9999);
        // A rate of 0 inverted would make the delay infinite: that tower is left as it is.
        if (property == "rate" && !(inverted && rate == 0))
            tower->setReadyFireDelay(inverted ? tower->getReadyFireDelay() / rate
                                              : tower->getReadyFireDelay() * rate);
    }
}

// --- heromove

void EventHeroMoveTo::setParam(const std::string& name, const std::string& value) {
    // hero and target fill the same field, so whichever is set last wins.
    static const ParamEntry<EventHeroMoveTo> kTable[] = {
        {"hero", [](EventHeroMoveTo& e, const std::string& v) { e.hero = v; }},
        {"target", [](EventHeroMoveTo& e, const std::string& v) { e.hero = v; }},
        {"to", [](EventHeroMoveTo& e, const std::string& v) { e.to = strToPoint(v); }},
    };
    if (!setFromTable(kTable, *this, name, value)) EventBase::setParam(name, value);
}

void EventHeroMoveTo::execute(NodeExt* context) {
    // The board comes from the unit that runs the event, so this works on any board.
    GameBoard* board = boardOf(unitOf(context));
    if (!board) return;
    // Only the first hero with the name is moved; with no match nothing happens.
    for (const IntrusivePtr<Unit>& unit : board->getHeroes()) {
        if (unit->getName() == hero) {
            board->moveHero(unit.get(), to);
            return;
        }
    }
}
