#pragma once
// The events that act on the battle board, run by a unit (or the level's event runner):
//
//   createunit               "units" (names, comma-separated), "radius", "lifetime",
//                            "unittype", "unitlayer", "runtoroad": units on a circle
//                            around the owner
//   createunit_reverseroute  the same, then "runfullroute": the new units walk the nearest
//                            route backwards
//   areadamage               "radius", "sector", "damage" (-1 keeps the unit's own),
//                            "asunittype": one sector hit as if the unit were that type
//   createeffect             "description": a shot effect on the unit
//   destroytarget            "allowunits", "action", "gears", "count", "radius": kills the
//                            first `count` named units nearby
//   ratetowers               "rate", "radius", "inverted", "property", "action": changes
//                            the ready-fire delay of the other towers nearby
//   heromove                 "hero" (or "target"), "to": sends the named hero to a point
//
// Each class reads its parameters from one table and gives unknown names to EventBase.
// Events that need a unit do nothing without one.
#include <set>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/types.h"
#include "markup/event_base.h"
#include "markup/intrusive_ptr.h"
#include "units/unit_types.h"

class Unit;

class EventCreateUnit : public EventBase {
public:
    static eng::RefPtr<EventCreateUnit> create() { return eng::make<EventCreateUnit>(); }
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string&) const override { return ""; }
    // The units made around the context's unit, in the order of the names; a name that
    // builds nothing, or a creep with no route of its layer to walk, is left out.
    std::vector<IntrusivePtr<Unit>> createUnits(NodeExt* context);

protected:
    std::vector<std::string> units;
    float radius = 0;
    float lifetime = 30;
    int unitType = kUnitTypeCreep;
    int unitLayer = kUnitLayerAny;
    bool runToRoad = false;
};

class EventCreateUnitReverseRoute : public EventCreateUnit {
public:
    static eng::RefPtr<EventCreateUnitReverseRoute> create() {
        return eng::make<EventCreateUnitReverseRoute>();
    }
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;

protected:
    bool runFullRoute = false;
};

class EventAreaDamage : public EventBase {
public:
    static eng::RefPtr<EventAreaDamage> create() { return eng::make<EventAreaDamage>(); }
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string&) const override { return ""; }

protected:
    float radius = 0;
    float sector = 360;
    int asUnitType = kUnitTypeTower;
    float damage = -1;
};

class EventCreateEffect : public EventBase {
public:
    static eng::RefPtr<EventCreateEffect> create() { return eng::make<EventCreateEffect>(); }
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string&) const override { return ""; }

protected:
    std::string description;
};

class EventDestroyTarget : public EventBase {
public:
    static eng::RefPtr<EventDestroyTarget> create() { return eng::make<EventDestroyTarget>(); }
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string&) const override { return ""; }

protected:
    std::set<std::string> allowUnits;
    IntrusivePtr<eng::Action> action;
    int gears = 0;
    int count = 0;
    float radius = 0;
};

class EventRateTowers : public EventBase {
public:
    static eng::RefPtr<EventRateTowers> create() { return eng::make<EventRateTowers>(); }
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string&) const override { return ""; }

protected:
    float rate = 1;
    float radius = 0;
    bool inverted = false;
    std::string property;
    IntrusivePtr<eng::Action> action;
};

class EventHeroMoveTo : public EventBase {
public:
    static eng::RefPtr<EventHeroMoveTo> create() { return eng::make<EventHeroMoveTo>(); }
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string&) const override { return ""; }

protected:
    std::string hero;
    eng::Vec2 to;
};
