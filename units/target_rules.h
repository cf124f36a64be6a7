#pragma once
// Which unit may attack which: the rules every shooter's targets pass, and the periodic
// assignment of targets between the two parties.
//
// A target is available to a shooter when the two differ, the target is alive and not
// entering the map, lies on a layer the shooter may attack, is of a type it may attack,
// stands more than 30 points inside the map on every side, lies inside the shooter's
// attack ellipse, and the shooter's own radius check agrees.
//
// The attack ellipse is a circle squeezed by the configuration's "isometricValue": b lies in
// the ellipse of radius r around a when |dx|^2 + (|dy| x iso)^2 <= r^2. With iso 2 and
// radius 100, a unit 100 points to the side is in range, one 60 points above is not.
#include <cstdint>
#include <vector>

#include "engine/types.h"
#include "markup/intrusive_ptr.h"

class Unit;

// The ellipse test on plain numbers; the squeeze is passed in.
inline bool checkRadiusByEllipse(const eng::Vec2& a, const eng::Vec2& b, float r, float iso) {
    float dx = a.x - b.x;
    float dy = (a.y - b.y) * iso;
    return dx * dx + dy * dy <= r * r;
}
// The same with the configuration's "isometricValue".
bool checkRadiusByEllipse(const eng::Vec2& a, const eng::Vec2& b, float r);
// The configuration's "isometricValue", read once and kept, so no frame parses it;
// `reloadIsometricValue` reads it again (every new set of rules does: a new battle).
float isometricValue();
float reloadIsometricValue();

// The rules on plain numbers, shared by the per-unit checks and the assignment's arrays.
namespace TargetRule {
// Bit `type` set for every unit type a shooter of `shooterType` may attack: its extra type,
// and by its own type: a creep attacks desants and heroes, a shooter of type other only
// units of type other, every other shooter only creeps.
uint32_t allowedTypes(int shooterType, int extraTargetType);
// The absolute difference of the facing and the direction, modulo 360, folded into
// [0, 180].
float angleBetween(float facing, float direction);
}  // namespace TargetRule

class TargetRules {
public:
    // Margin a target keeps from every map border.
    static constexpr float kAreaMargin = 30;

    // The squeeze read afresh from the configuration, no map size yet.
    TargetRules();
    TargetRules(const eng::Size& mapSize, float isometricValue);

    void setMapSize(const eng::Size& size) { mapSize_ = size; }
    const eng::Size& getMapSize() const { return mapSize_; }
    float getIsometricValue() const { return iso_; }

    // More than 30 points inside the map on every side.
    bool checkTargetByArea(const Unit& target) const;
    static bool checkTargetByUnitLayer(const Unit& target, const Unit& shooter);
    static bool checkTargetByUnitType(const Unit& target, const Unit& shooter);
    bool checkTargetByRadius(const Unit& unit, const eng::Vec2& center, float radius) const;
    // True without sector damage; otherwise the direction toward the target lies within the
    // sector angle of the shooter's last facing.
    static bool checkTargetBySector(const Unit& target, const Unit& shooter);
    // Every rule above but the sector (see the header comment).
    bool checkAvailableTarget(const Unit* target, const Unit* shooter) const;

private:
    bool insideArea(const eng::Vec2& p) const {
        return p.x > kAreaMargin && p.x < mapSize_.width - kAreaMargin && p.y > kAreaMargin &&
               p.y < mapSize_.height - kAreaMargin;
    }

    eng::Size mapSize_;
    float iso_ = 1;
};

// Hands every shooter of one party its targets from the other party.
//
// A shooter keeps the targets it holds for as long as they stay available, in their order;
// free places are filled from the other party in list order (the earliest added unit wins,
// distance plays no part beyond the ellipse). Each shooter is then told its list.
//
// The candidates are copied once per pass into plain arrays (position, layer, type, and
// whether the unit is alive, not entering and inside the map), because every shooter
// walks all of them: the walk reads a few contiguous numbers per candidate and touches a
// unit only when it passes. A shooter that may attack no type or layer present skips the
// walk. The buffers are kept between calls, so a refresh allocates nothing once grown.
class TargetAssignment {
public:
    using UnitList = std::vector<IntrusivePtr<Unit>>;

    void assign(const UnitList& shooters, const UnitList& candidates, const TargetRules& rules);

private:
    void snapshot(const UnitList& candidates, const TargetRules& rules);
    void fill(Unit& shooter, const UnitList& candidates, const TargetRules& rules);

    std::vector<float> x_;
    std::vector<float> y_;
    std::vector<uint32_t> typeBit_;  // 0 when the unit cannot be a target at all
    std::vector<int> layer_;
    std::vector<const Unit*> unit_;  // to see that the list still holds it at that place
    uint32_t presentTypes_ = 0;
    int presentLayers_ = 0;
    UnitList list_;
};
