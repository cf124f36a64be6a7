#pragma once
// A unit's effect record: what it inflicts (impact damage, fire, ice and electro over time,
// slowing) and what it is suffering from the hits it took.
//
// The stronger and longer dose wins: a new element never shortens or weakens the one
// running. Damage rates and the slowing factor are not reset when their time runs out, so a
// later, weaker hit of the same element deals the stronger rate remembered from before.
//
// Plain floats in one record: the per-frame update of thousands of units reads nothing else.
#include <pugixml.hpp>

class Unit;

class mlEffect {
public:
    // Reads the unit definition's `effects` element (children `positive`, `negative`).
    void load(const pugi::xml_node& node);
    // Counts the suffered times down; an element whose time is over loses its total.
    void update(float dt);
    // Takes on the attacker's elements and slowing (see the unit's damage rules).
    void applyEffects(const Unit* attacker);
    void applyEffects(const mlEffect& attacker);
    // max(0, attacker's damage - own armour).
    float computeDamage(const Unit* attacker) const;
    float computeDamage(const mlEffect& attacker) const;
    // The slowing factor while slowed (clamped at 0), else 1.
    float computeMoveVelocityRate() const;
    // Sum over the elements of rate x min(time left, dt), each and the sum clamped at 0.
    float computeExtendedDamage(float dt) const;
    // Impact + fire and electro doses; ice does not count (the tower catalog's measure).
    float getPureDamage() const;
    // Every field but the owner.
    void copyFrom(const mlEffect& other);
    // Slowing factor back to 1 and every suffered field from the slowing time to the
    // electro rate to 0.
    void clear();
    void setUnit(Unit* unit) { unit_ = unit; }
    Unit* getUnit() const { return unit_; }

    // --- suffered
    float velocityMoveRate = 1;
    float velocityMoveTimeLeft = 0;
    float armorLowRate = 0;
    float armorLowTimeLeft = 0;
    float fireTimeLeft = 0;
    float fireDamageRate = 0;
    float iceTimeLeft = 0;
    float iceDamageRate = 0;
    float electroTimeLeft = 0;
    float electroDamageRate = 0;
    float fireTotal = 0;
    float iceTotal = 0;
    float electroTotal = 0;

    // --- inflicted and resisted
    float damage = 0;
    float armor = 0;
    bool isCanStoppedMove = false;
    float fireRate = 0;
    float iceRate = 0;
    float electroRate = 0;
    float velocityRate = 1;
    float fireTime = 0;
    float iceTime = 0;
    float electroTime = 0;
    float velocityTime = 0;
    float fireResist = 1;
    float electroResist = 1;
    float iceResist = 1;

private:
    Unit* unit_ = nullptr;
};
