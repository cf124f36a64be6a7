/*
 * Keeps the arithmetic of hits: what an attacker inflicts is read from its record and folded into
 * the suffered fields of the victim's. load() fills the record from XML, applyEffects() takes on a
 * hit, computeExtendedDamage() gives the damage over time for a frame, and update() runs the times
 * down. Impact damage is only computed here; subtracting it from health is left to the caller.
 */
#include "units/ml_effect.h"

#include <algorithm>

#include "markup/values.h"
#include "units/unit.h"

namespace {
// The fallback stands in for an absent attribute only; one that is present but empty still goes
// through strToFloat.
float attributeOr(const pugi::xml_node& node, const char* name, float fallback) {
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? strToFloat(attribute.value()) : fallback;
}

// Takes on one element: its dose adds to the total, and the longer time and the stronger
// rate win.
void takeOn(float rate, float time, float resist, float& total, float& timeLeft, float& damageRate) {
    float dose = rate * time / resist;
    if (dose > 0) total += dose;
    timeLeft = std::max(timeLeft, time);
    damageRate = std::max(damageRate, rate / resist);
}
}  // namespace

void mlEffect::load(const pugi::xml_node& node) {
    pugi::xml_node positive = node.child("positive");
    damage = attributeOr(positive, "damage", 0);
    fireRate = attributeOr(positive, "fireRate", 0);
    iceRate = attributeOr(positive, "iceRate", 0);
    electroRate = attributeOr(positive, "electroRate", 0);
    velocityRate = attributeOr(positive, "velocityRate", 1);
    fireTime = attributeOr(positive, "fireTime", 0);
    iceTime = attributeOr(positive, "iceTime", 0);
    electroTime = attributeOr(positive, "electroTime", 0);
    velocityTime = attributeOr(positive, "velocityTime", 0);
    isCanStoppedMove = strToBool(positive.attribute("isCanStoppedMove").value());
    armor = attributeOr(positive, "armor", 0);
    fireResist = attributeOr(positive, "fireResist", 1);
    electroResist = attributeOr(positive, "electroResist", 1);
    iceResist = attributeOr(positive, "iceResist", 1);
    pugi::xml_node negative = node.child("negative");
    velocityMoveRate = attributeOr(negative, "velocityMoveRate", 1);
    velocityMoveTimeLeft = attributeOr(negative, "velocityMoveTimeLeft", 0);
    armorLowRate = attributeOr(negative, "armorLowRate", 0);
    armorLowTimeLeft = attributeOr(negative, "armorLowTimeLeft", 0);
}

void mlEffect::update(float dt) {
    fireTimeLeft = std::max(0.0f, fireTimeLeft - dt);
    iceTimeLeft = std::max(0.0f, iceTimeLeft - dt);
    electroTimeLeft = std::max(0.0f, electroTimeLeft - dt);
    velocityMoveTimeLeft = std::max(0.0f, velocityMoveTimeLeft - dt);
    armorLowTimeLeft = std::max(0.0f, armorLowTimeLeft - dt);
    // The totals go with their time; the rates stay remembered.
    if (fireTimeLeft <= 0) fireTotal = 0;
    if (iceTimeLeft <= 0) iceTotal = 0;
    if (electroTimeLeft <= 0) electroTotal = 0;
}

void mlEffect::applyEffects(const Unit* attacker) {
    if (attacker) applyEffects(attacker->getEffect());
}

void mlEffect::applyEffects(const mlEffect& a) {
    takeOn(a.iceRate, a.iceTime, iceResist, iceTotal, iceTimeLeft, iceDamageRate);
    takeOn(a.fireRate, a.fireTime, fireResist, fireTotal, fireTimeLeft, fireDamageRate);
    takeOn(a.electroRate, a.electroTime, electroResist, electroTotal, electroTimeLeft, electroDamageRate);
    for (float* value :
         {&fireTimeLeft, &fireDamageRate, &iceTimeLeft, &iceDamageRate, &electroTimeLeft, &electroDamageRate})
        *value = std::max(0.0f, *value);
    velocityMoveTimeLeft = std::max(velocityMoveTimeLeft, a.velocityTime);
    // A smaller factor slows more, so the minimum keeps the stronger slowing: 0.5 running and 0.8
    // arriving stays 0.5.
    velocityMoveRate = std::max(0.0f, std::min(a.velocityRate, velocityMoveRate));
}

float mlEffect::computeDamage(const Unit* attacker) const {
    return attacker ? computeDamage(attacker->getEffect()) : 0;
}

float mlEffect::computeDamage(const mlEffect& attacker) const {
    return std::max(0.0f, attacker.damage - armor);
}

float mlEffect::computeMoveVelocityRate() const {
    return velocityMoveTimeLeft > 0 ? std::max(0.0f, velocityMoveRate) : 1.0f;
}

// Works on the times before update(dt) lowers them: with 0.05 left and dt 0.1 it counts 0.05 of
// the rate, while after the update it would count nothing.
float mlEffect::computeExtendedDamage(float dt) const {
    auto part = [dt](float rate, float timeLeft) { return std::max(0.0f, rate * std::min(timeLeft, dt)); };
    float sum = part(fireDamageRate, fireTimeLeft) + part(iceDamageRate, iceTimeLeft) +
                part(electroDamageRate, electroTimeLeft);
    return std::max(0.0f, sum);
}

// Damage 10, fire 4 for 3 seconds and electro 2 for 5 seconds give 10 + 12 + 10 = 32.
float mlEffect::getPureDamage() const {
    return damage + fireRate * fireTime + electroRate * electroTime;
}

void mlEffect::copyFrom(const mlEffect& other) {
    // The assignment overwrites unit_ as well, so the owner is saved and put back.
    Unit* owner = unit_;
    *this = other;
    unit_ = owner;
}

// The totals are not touched here; with the times at 0, the next update() zeroes them. Inflicted
// values and resists stay.
void mlEffect::clear() {
    velocityMoveRate = 1;
    velocityMoveTimeLeft = 0;
    armorLowRate = 0;
    armorLowTimeLeft = 0;
    fireTimeLeft = fireDamageRate = 0;
    iceTimeLeft = iceDamageRate = 0;
    electroTimeLeft = electroDamageRate = 0;
}
