/*
 * Decides which units a shooter may attack and refreshes the target lists of a whole party.
 * `TargetRules` tests one pair of units, while `TargetAssignment` applies the same rules to many
 * pairs through plain arrays and bit masks. A pass takes the snapshot first, then for each shooter
 * rechecks the held targets, fills the free places and hands over the list. Both ways must agree,
 * so a rule changed in `checkAvailableTarget` has to be changed in `snapshot` and `fill` too.
 */
#include "units/target_rules.h"

#include <algorithm>
#include <cmath>

#include "markup/config.h"
#include "markup/geometry.h"
#include "units/unit.h"

namespace {
// Type 3 gives 8. A type outside 0 to 31 gives no bit, which keeps the shift defined and makes
// such a type match nothing.
uint32_t bit(int type) {
    return type >= 0 && type < 32 ? 1u << type : 0u;
}

bool isometricLoaded = false;
float isometricCache = 1;
}  // namespace

// Also refreshes the kept value, so later calls of the short `checkRadiusByEllipse` use the same
// squeeze as the newest default-made rules.
float reloadIsometricValue() {
    isometricCache = Config::shared().get<float>("isometricValue");
    isometricLoaded = true;
    return isometricCache;
}

float isometricValue() {
    return isometricLoaded ? isometricCache : reloadIsometricValue();
}

bool checkRadiusByEllipse(const eng::Vec2& a, const eng::Vec2& b, float r) {
    return checkRadiusByEllipse(a, b, r, isometricValue());
}

uint32_t TargetRule::allowedTypes(int shooterType, int extraTargetType) {
    // An extra type of -1 adds no bit, so the mask then holds just what the shooter's own type
    // allows.
    uint32_t types = bit(extraTargetType);
    if (shooterType == kUnitTypeCreep)
        types |= bit(kUnitTypeDesant) | bit(kUnitTypeHero);
    else if (shooterType == kUnitTypeOther)
        types |= bit(kUnitTypeOther);
    else
        types |= bit(kUnitTypeCreep);
    return types;
}

float TargetRule::angleBetween(float facing, float direction) {
    // Facing 350 and direction 10 differ by 340, which folds to 20, the short way round.
    float difference = std::fmod(std::fabs(facing - direction), 360.0f);
    return difference > 180 ? 360 - difference : difference;
}

// --- TargetRules

TargetRules::TargetRules() : iso_(reloadIsometricValue()) {}

// Takes the squeeze as given and leaves the configuration and the kept value alone.
TargetRules::TargetRules(const eng::Size& mapSize, float isometricValue)
    : mapSize_(mapSize), iso_(isometricValue) {}

bool TargetRules::checkTargetByArea(const Unit& target) const {
    return insideArea(target.getPosition());
}

bool TargetRules::checkTargetByUnitLayer(const Unit& target, const Unit& shooter) {
    // Both sides are bit masks and one shared bit is enough: a sky unit (2) passes a shooter that
    // allows earth and sky (3).
    return (target.getUnitLayer() & shooter.getAllowTargets()) != 0;
}

bool TargetRules::checkTargetByUnitType(const Unit& target, const Unit& shooter) {
    return (TargetRule::allowedTypes(shooter.getType(), shooter.getExtraTargetType()) &
            bit(target.getType())) != 0;
}

bool TargetRules::checkTargetByRadius(const Unit& unit, const eng::Vec2& center, float radius) const {
    return checkRadiusByEllipse(center, unit.getPosition(), radius, iso_);
}

bool TargetRules::checkTargetBySector(const Unit& target, const Unit& shooter) {
    if (!shooter.getDamageBySector()) return true;
    float direction = getDirectionByVector(target.getPosition() - shooter.getPosition());
    // The angle counts to either side of the facing, so a sector angle of 45 covers 90 degrees in
    // total.
    return TargetRule::angleBetween(float(shooter.getLastDirection()), direction) <=
           shooter.getDamageBySectorAngle();
}

bool TargetRules::checkAvailableTarget(const Unit* target, const Unit* shooter) const {
    // The null tests must come first, as everything below reads both units. A shooter is refused
    // as its own target here because a unit of type other may attack its own type.
    if (!target || !shooter || target == shooter) return false;
    if (target->getCurrentHealth() <= 0) return false;
    if (target->current_state_id() == MachineUnit::kStateEnter) return false;
    return checkTargetByUnitLayer(*target, *shooter) && checkTargetByUnitType(*target, *shooter) &&
           checkTargetByArea(*target) &&
           checkTargetByRadius(*target, shooter->getPosition(), shooter->getRadius()) &&
           shooter->checkTargetByRadius(target);
}

// --- TargetAssignment

namespace {
// Telling thousands of shooters their targets runs each one's machine, whose records lie
// apart on the heap: the unit, then its current state, then that state's table. Each is
// asked for a few shooters ahead, once the record that points to it has arrived.
constexpr std::size_t kFetchShooterAhead = 12;
// The distances shrink along the chain: at shooter 0 the unit of shooter 12, the state of shooter
// 8 and the table of shooter 4 are asked for. That leaves four turns of the loop for each record
// to arrive before it is read to find the next.
constexpr std::size_t kFetchStateAhead = 8;
constexpr std::size_t kFetchTableAhead = 4;

// Changes no result, only the timing. The bounds tests matter near the end of the list: with 10
// shooters, index 0 asks for a state and a table but for no unit.
void fetchShooter(const TargetAssignment::UnitList& shooters, std::size_t i) {
    const std::size_t count = shooters.size();
    if (i + kFetchShooterAhead < count) {
        if (const Unit* unit = shooters[i + kFetchShooterAhead].get()) {
            __builtin_prefetch(unit);
            // The machine part may start at another address inside the unit, on a different cache
            // line.
            __builtin_prefetch(static_cast<const MachineUnit*>(unit));
        }
    }
    if (i + kFetchStateAhead < count) {
        if (const Unit* unit = shooters[i + kFetchStateAhead].get())
            if (const FiniteState::State* state = unit->current_state()) __builtin_prefetch(state);
    }
    if (i + kFetchTableAhead < count) {
        if (const Unit* unit = shooters[i + kFetchTableAhead].get())
            if (const FiniteState::State* state = unit->current_state())
                if (!state->transitions().empty()) __builtin_prefetch(state->transitions().data());
    }
}
}  // namespace

void TargetAssignment::assign(const UnitList& shooters, const UnitList& candidates,
                              const TargetRules& rules) {
    snapshot(candidates, rules);
    // By index: telling a shooter its targets runs its machine, whose hooks may add units
    // to the lists, and a bullet whose death ends leaves them.
    for (std::size_t i = 0; i < shooters.size(); ++i) {
        fetchShooter(shooters, i);
        // Held by a counted pointer, since the list may drop this shooter while its machine runs.
        IntrusivePtr<Unit> shooter = shooters[i];
        if (!shooter) continue;
        list_.clear();
        // Held targets are tested against their present state, not the snapshot, and go in first
        // so that `fill` adds new ones behind them.
        for (const IntrusivePtr<Unit>& held : shooter->targets())
            if (rules.checkAvailableTarget(held.get(), shooter.get())) list_.push_back(held);
        fill(*shooter, candidates, rules);
        // Called with an empty list as well, which is how a shooter learns that its targets are
        // gone.
        shooter->capture_targets(list_);
    }
    // Drops the references, so the buffer keeps no unit alive until the next pass.
    list_.clear();
}

void TargetAssignment::snapshot(const UnitList& candidates, const TargetRules& rules) {
    std::size_t count = candidates.size();
    // The arrays share the index of `candidates`, null entries included, so `fill` can go from a
    // number back to its unit.
    x_.resize(count);
    y_.resize(count);
    typeBit_.resize(count);
    layer_.resize(count);
    unit_.resize(count);
    presentTypes_ = 0;
    presentLayers_ = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const Unit* unit = candidates[j].get();
        unit_[j] = unit;
        if (!unit) {
            // Position and layer keep old values here; the zero type bit makes the walk skip the
            // entry before they matter.
            typeBit_[j] = 0;
            continue;
        }
        const eng::Vec2& p = unit->getPosition();
        x_[j] = p.x;
        y_[j] = p.y;
        layer_[j] = unit->getUnitLayer();
        bool eligible = unit->getCurrentHealth() > 0 &&
                        unit->current_state_id() != MachineUnit::kStateEnter &&
                        rules.checkTargetByArea(*unit);
        typeBit_[j] = eligible ? bit(unit->getType()) : 0;
        presentTypes_ |= typeBit_[j];
        if (eligible) presentLayers_ |= layer_[j];
    }
}

void TargetAssignment::fill(Unit& shooter, const UnitList& candidates, const TargetRules& rules) {
    // A limit of zero or less becomes 0 and adds nothing; cast directly, -1 would turn into a huge
    // count.
    std::size_t wanted = shooter.getMaxTargets() > 0 ? std::size_t(shooter.getMaxTargets()) : 0;
    if (list_.size() >= wanted) return;
    // Bits that no eligible candidate has are masked out, so an empty result means the walk could
    // find nothing.
    uint32_t types =
        TargetRule::allowedTypes(shooter.getType(), shooter.getExtraTargetType()) & presentTypes_;
    int layers = shooter.getAllowTargets() & presentLayers_;
    if (!types || !layers) return;
    const eng::Vec2 center = shooter.getPosition();
    const float iso = rules.getIsometricValue();
    const float r2 = shooter.getRadius() * shooter.getRadius();
    for (std::size_t j = 0; j < x_.size(); ++j) {
        if (!(typeBit_[j] & types) || !(layer_[j] & layers)) continue;
        float dx = x_[j] - center.x;
        float dy = (y_[j] - center.y) * iso;
        // Squares are compared to save a root. With squeeze 2 and radius 100, an offset of (60,
        // 30) gives 3600 + 3600 = 7200, inside 10000; (60, 45) gives 3600 + 8100 = 11700, outside.
        if (dx * dx + dy * dy > r2) continue;
        // A shooter's machine may have changed the list since the snapshot (a bullet that
        // leaves); a unit no longer at its place is passed over.
        if (j >= candidates.size() || candidates[j].get() != unit_[j]) continue;
        Unit* unit = candidates[j].get();
        if (unit == &shooter || !shooter.checkTargetByRadius(unit)) continue;
        // The targets kept from before are candidates too and would otherwise be listed twice.
        if (std::any_of(list_.begin(), list_.end(),
                        [unit](const IntrusivePtr<Unit>& held) { return held.get() == unit; }))
            continue;
        list_.push_back(candidates[j]);
        if (list_.size() >= wanted) return;
    }
}
