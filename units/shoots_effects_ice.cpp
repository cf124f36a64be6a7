/*
 * Lays ice images on rings around an attacker and lists them in a static table under the
 * attacker's object number. shoot either restarts the listed patches or has computePoints find
 * places and creates a patch on each; init enters a patch in the table, update ages it and leave
 * takes it out. The table holds raw pointers and owns nothing, so a patch has to be out of it
 * before its memory goes, which the destructor sees to.
 */
#include "units/shoots_effects_ice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/action_transform.h"
#include "markup/geometry.h"
#include "markup/random.h"
#include "units/unit.h"

namespace {
constexpr int kPatchZOrder = -9999;
constexpr int kPatchImages = 3;

// The patches of each attacker, keyed by its object number. Left to the system at exit.
std::unordered_map<uint64_t, std::vector<ShootsEffectsIce*>>& patches() {
    static auto* table = new std::unordered_map<uint64_t, std::vector<ShootsEffectsIce*>>();
    return *table;
}
}  // namespace

std::vector<IntrusivePtr<eng::Node>> ShootsEffectsIce::shoot(Unit* attacker, std::vector<int> layers) {
    std::vector<IntrusivePtr<eng::Node>> made;
    if (!attacker) return made;
    float duration = attacker->getEffect().velocityTime;
    // An entry exists only while a patch is listed. An attacker whose shot found no point near a
    // lane has none, so its next shot searches again.
    if (auto it = patches().find(attacker->objectId()); it != patches().end()) {
        for (ShootsEffectsIce* patch : it->second) patch->setDuration(duration);
        return made;
    }
    if (layers.empty()) layers = {kUnitLayerSea, kUnitLayerEarth};
    std::vector<eng::Vec2> points;
    computePoints(attacker, attacker->getPosition(), points, attacker->getRadius(), 20, layers);
    for (const eng::Vec2& point : points) {
        auto patch = createAndInit<ShootsEffectsIce>(attacker->objectId(), point, duration);
        if (patch) made.push_back(patch);
    }
    return made;
}

void ShootsEffectsIce::computePoints(Unit* attacker, eng::Vec2 centre, std::vector<eng::Vec2>& out,
                                     float radius, float maxDistance, const std::vector<int>& layers) {
    UnitBoard* board = attacker ? attacker->getGameBoard() : nullptr;
    // Lanes are tested through the board; without one no point is added and shoot returns an empty
    // list.
    if (!board) return;
    std::vector<eng::Vec2> ring;
    // The random start shifts all rings together: a draw of 0.5 with radius 90 gives rings at 15,
    // 45 and 75.
    for (float r = randomUnit() * kRingStep; r < radius; r += kRingStep) {
        // Sets the points about kRingStep apart along the ring: r = 45 gives int(9.42) = 9. A ring
        // with room for fewer than two, r below about 9.5, is skipped.
        int count = int(2 * std::numbers::pi_v<float> * r / kRingStep);
        if (count <= 1) continue;
        // Turns the ring by at most one gap, which is 40 degrees for 9 points, so that rings do
        // not line up.
        float start = randomUnit() * 360.0f / float(count);
        ring.clear();
        computePointsByRadius(ring, r, count, start);
        for (const eng::Vec2& p : ring) {
            eng::Vec2 point = centre + eng::Vec2(p.x, p.y * 0.5f);
            bool onLane = std::any_of(layers.begin(), layers.end(), [&](int layer) {
                return board->checkPointOnRoute(point, maxDistance, layer);
            });
            if (onLane) out.push_back(point);
        }
    }
}

std::vector<ShootsEffectsIce*> ShootsEffectsIce::patchesOf(const Unit* attacker) {
    if (!attacker) return {};
    auto it = patches().find(attacker->objectId());
    return it == patches().end() ? std::vector<ShootsEffectsIce*>() : it->second;
}

ShootsEffectsIce::~ShootsEffectsIce() {
    leave();
}

bool ShootsEffectsIce::init(uint64_t attacker, eng::Vec2 point, float duration) {
    // A draw of 0.5 gives image 2. The min covers a draw of exactly 1, which would otherwise ask
    // for image 4.
    int image = 1 + std::min(kPatchImages - 1, int(randomUnit() * kPatchImages));
    setTexture("images/effects/ice" + std::to_string(image) + ".png");
    attacker_ = attacker;
    duration_ = duration;
    setLocalZOrder(kPatchZOrder);
    setPosition(point);
    setOpacity(0);
    runAction(eng::FadeTo::create(kFadeIn, kOpacity));
    patches()[attacker].push_back(this);
    listed_ = true;
    scheduleUpdate();
    return true;
}

// Leaves the opacity alone: a patch that was fading out keeps its level until elapsed_ passes
// kFadeIn again.
void ShootsEffectsIce::setDuration(float duration) {
    duration_ = duration;
    elapsed_ = 0;
}

void ShootsEffectsIce::update(float dt) {
    IntrusivePtr<ShootsEffectsIce> self(this);
    elapsed_ += dt;
    // The FadeTo from init rules the opacity until then. Afterwards the time left, capped at 1 s,
    // scales it: 3 s left gives 200, 0.5 s gives 100.
    if (elapsed_ > kFadeIn)
        setOpacity(uint8_t(std::clamp(std::min(duration_ - elapsed_, 1.0f), 0.0f, 1.0f) * kOpacity));
    if (elapsed_ > duration_) {
        leave();
        removeFromParent();
    }
}

void ShootsEffectsIce::leave() {
    if (!listed_) return;
    listed_ = false;
    // Looks up the stored number, not the unit, so this works after the attacker itself is gone.
    auto it = patches().find(attacker_);
    if (it == patches().end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Ends the vector that list refers to, so it has to stay the last step.
    if (list.empty()) patches().erase(it);
}
