#pragma once
// What a unit asks of the board it fights on.
//
// Units sit below the board, so they reach it only through this interface; the battle
// board implements it, tests use a recording one. A unit holds it by a plain pointer: the
// board owns its units, and a catalog unit (built only to be measured) has none.
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"
#include "units/triple_route.h"

class Unit;

class UnitBoard {
public:
    virtual ~UnitBoard() = default;

    // Updates the unit's passive skills; true when one of them was executing at the start
    // of the call (the unit then does nothing else this frame).
    virtual bool updateUnitSkills(Unit* unit, float dt) = 0;
    // A hit that took health off `target` (damage not 0).
    virtual void onDamage(Unit* attacker, Unit* target, float damage) = 0;
    // The hit that took the target's health from above 0 to 0 or below; called once per
    // death.
    virtual void onKill(Unit* attacker, Unit* target) = 0;
    // The unit's death state is over: the board removes it.
    virtual void death(Unit* unit) = 0;
    // Every enemy inside the shooter's radius and sector takes its effect.
    virtual void applyDamageBySector(Unit* shooter) = 0;
    // Shows the shot effect named by `description` from attacker to target on the map.
    virtual void createEffect(Unit* attacker, Unit* target, const std::string& description) = 0;
    // Adds a node to the battle map at that z order, or takes it off.
    virtual void addObject(eng::Node* node, int zOrder) = 0;
    virtual void removeObject(eng::Node* node) = 0;
    // Appends every unit of both parties whose position lies in the ellipse around
    // `center`; `unit` is not consulted.
    virtual void getTargetsByRadius(Unit* unit, std::vector<IntrusivePtr<Unit>>& out, const eng::Vec2& center,
                                    float radius) = 0;
    // Puts a unit made during the battle (a bullet, a trap, a skill unit) into its party.
    virtual void addUnit(const IntrusivePtr<Unit>& unit) = 0;
    // A bullet whose death state is over, hit or miss: it leaves its party (or the dying
    // units) and the map, without gold, score or life cost.
    virtual void removeBullet(Unit* bullet) = 0;
    // Places the skill units of that name at the point; null when none was made.
    virtual IntrusivePtr<Unit> createActiveSkillUnit(const std::string& name, const eng::Vec2& point,
                                                     float lifetime, int count) = 0;
    // True when the point lies within `maxDistance` of the main lane of a route on that
    // layer (7: any).
    virtual bool checkPointOnRoute(const eng::Vec2& point, float maxDistance, int layer) const = 0;
    // The player's lives: at the start of the battle, and setting them (the base unit).
    virtual int getStartHealth() const = 0;
    virtual void setHealth(int lives) = 0;
    // While set, the game does not end at 0 lives (the base is still dying).
    virtual void setWaitAfterLose(bool wait) = 0;
    // Shakes the battle map (the air strike).
    virtual void shake(float intensity) = 0;

    // --- skills, heroes and special units. Inert here, for boards that place no skill
    // units; the battle board answers them.
    // The creep routes of the map (heroes walk them, skills are placed near them).
    virtual const std::vector<TripleRoute>& getCreepsRoutes() const;
    // How far from a route a skill may be placed.
    virtual float getDistanceToRoad() const { return 0; }
    // Places `count` skill units of that name for `lifetime` seconds as given (an active
    // skill's slot level chose them); by default as `createActiveSkillUnit`.
    virtual IntrusivePtr<Unit> placeSkillUnits(const std::string& name, const eng::Vec2& point,
                                               float lifetime, int count);
    // The count and lifetime of skill `name` at `level` of the skill table; false (and
    // count 1, lifetime 0) when the table has no such skill. A level past its lists reads
    // as count 1, lifetime 0.
    virtual bool getSkillLevel(const std::string& name, int level, int& count, float& lifetime) const;
    // The map's decorations of that node name.
    virtual std::vector<eng::Node*> getDecorations(const std::string& name) const { return {}; }
    // True while the automatic test player plays the battle.
    virtual bool isAutoPlayerRunning() const { return false; }
};
