/*
 * Turns an effect description into scene nodes: the text is parsed into a ParamCollection, its
 * type picks one branch, and that branch reads its own keys and passes what it creates through
 * add. The nodes are returned without being attached to anything, so the caller has to put them on
 * the map. A factory may give null, for instance when the target already carries the mark, and the
 * list is then shorter or empty.
 */
#include "units/shoots_effects.h"

#include "markup/param_collection.h"
#include "markup/split.h"
#include "markup/values.h"
#include "units/shoots_effect_healing.h"
#include "units/shoots_effect_laser.h"
#include "units/shoots_effects_bullet.h"
#include "units/shoots_effects_electro.h"
#include "units/shoots_effects_ice.h"
#include "units/shoots_effects_lighting.h"
#include "units/unit.h"

namespace {
using Nodes = std::vector<IntrusivePtr<eng::Node>>;

// Drops null nodes, so whoever walks the result can use each entry without testing it.
void add(Nodes& nodes, IntrusivePtr<eng::Node> node) {
    if (node) nodes.push_back(std::move(node));
}

// The match is exact: 134 or 136 gives 0, like an angle with no case of its own.
int laserIndex(unsigned angle) {
    switch (angle) {
        case 135:
            return 1;
        case 225:
            return 2;
        case 315:
            return 3;
        default:
            return 0;
    }
}

// Only the exact text "big" picks the large art; an empty or different value gives the small one.
IntrusivePtr<ShootsEffectsElectro> electroMark(Unit* target) {
    const Unit::Extra& extra = target->extra();
    auto size = extra.getSizeElectro() == "big" ? ShootsEffectsElectro::kLarge : ShootsEffectsElectro::kSmall;
    return ShootsEffectsElectro::create(target, extra.getPositionElectro(), size, extra.getScaleElectro());
}

void laser(Nodes& nodes, Unit* attacker, Unit* target, const ParamCollection& params) {
    unsigned angle = attacker->getMover().getCurrentAngle();
    // At angle 225 the index is 2, so the offset is read from "position2".
    eng::Vec2 offset = strToPoint(params.get("position" + std::to_string(laserIndex(angle))));
    float width = strToFloat(params.get("width", "1"));
    eng::Color3B colour = strToColor3B(params.get("color", "FF0000"));
    add(nodes, ShootsEffectLaser::create(attacker, target, offset, width, colour));
}

void lighting(Nodes& nodes, Unit* attacker, Unit* target, const ParamCollection& params) {
    // At angle 45 the key is "offset45"; when the description has it, it wins over the plain
    // "offset".
    std::string facing = "offset" + std::to_string(attacker->getMover().getCurrentAngle());
    eng::Vec2 offset = strToPoint(params.isExist(facing) ? params.get(facing) : params.get("offset"));
    add(nodes, ShootsEffectsLighting::create(attacker, target, offset, params.get("animatepath")));
    // Independent of the bolt: another shot at a unit that already crackles adds a bolt but no
    // second mark.
    add(nodes, electroMark(target));
}

void ice(Nodes& nodes, Unit* attacker, const ParamCollection& params) {
    std::vector<int> layers;
    // Kept in a local because the views taken below point into this string.
    std::string names = params.get("unitlayers");
    // Empty parts are skipped, so "sea||earth" gives two layers. With no names the list stays
    // empty and shoot uses its own default.
    for (std::string_view name : splitViews(std::string_view(names), "|"))
        if (!name.empty()) layers.push_back(strToUnitLayer(name));
    for (auto& patch : ShootsEffectsIce::shoot(attacker, layers)) add(nodes, patch);
}

void freezing(Nodes& nodes, Unit* target, const ParamCollection& params) {
    const Unit::Extra& extra = target->extra();
    int z = strToInt(params.get("z", "2"));
    bool hideUnit = strToBool(params.get("hideunit", "yes"));
    eng::Vec2 centre = params.isExist("center") ? strToPoint(params.get("center")) : eng::Vec2(0.5f, 0);
    add(nodes, ShootsEffectsFreezing::create(target, extra.getPositionFreezing(), extra.getScaleFreezing(), z,
                                             hideUnit, centre));
}
}  // namespace

Nodes ShootsEffectsCreate(Unit* attacker, Unit* target, const std::string& description) {
    Nodes nodes;
    if (!attacker || !target) return nodes;
    ParamCollection params(description);
    std::string type = params.get("type");
    if (type == "bullet") {
        add(nodes, ShootsEffectsBullet::create(target->getPosition()));
    } else if (type == "laser") {
        laser(nodes, attacker, target, params);
    } else if (type == "lighting") {
        lighting(nodes, attacker, target, params);
    } else if (type == "fire") {
        const Unit::Extra& extra = target->extra();
        add(nodes, ShootsEffectsFire::create(target, extra.getPositionFire(), extra.getScaleFire()));
    } else if (type == "ice") {
        ice(nodes, attacker, params);
    } else if (type == "medic") {
        add(nodes, ShootsEffectHealing::create(target, params.get("image"), params.get("animation")));
    } else if (type == "freezing") {
        freezing(nodes, target, params);
    }
    return nodes;
}
