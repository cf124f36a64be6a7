#pragma once
// Ice patches on the road around an ice tower.
//
// A tower's first frost shot lays a set of patches on the lanes around it; each later shot
// starts their time again instead of laying more, so a tower keeps one set. A patch fades
// in over 0.2 s, fades out over the last second of its time and then goes. The sets are
// kept by the tower's object number, never reused: a tower born where an old one lay lays
// a set of its own. A tower's entry goes with its last patch.
#include <cstdint>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "units/effect_frames.h"

class Unit;

class ShootsEffectsIce : public eng::Sprite, public LiveInstances<ShootsEffectsIce> {
public:
    static constexpr float kFadeIn = 0.2f;
    static constexpr int kOpacity = 200;
    static constexpr float kRingStep = 30;

    // The attacker's first shot: a new set on the points near its lanes, returned for the
    // map; a later shot: the set's time starts again and nothing new is returned. The time
    // is the attacker's slowing time; `layers` default to sea, then earth.
    static std::vector<IntrusivePtr<eng::Node>> shoot(Unit* attacker, std::vector<int> layers);
    // Points on rings around `centre` (squeezed to half height) every 30 points out to
    // `radius`, each within `maxDistance` of a main lane of one of the layers.
    static void computePoints(Unit* attacker, eng::Vec2 centre, std::vector<eng::Vec2>& out, float radius,
                              float maxDistance, const std::vector<int>& layers);
    // The attacker's patches in laying order; empty when it has none.
    static std::vector<ShootsEffectsIce*> patchesOf(const Unit* attacker);
    static int liveCount() { return LiveInstances<ShootsEffectsIce>::liveCount(); }

    ~ShootsEffectsIce() override;
    bool init(uint64_t attacker, eng::Vec2 point, float duration);
    void update(float dt) override;
    // A new time, counted from now.
    void setDuration(float duration);
    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }

private:
    void leave();

    uint64_t attacker_ = 0;
    bool listed_ = false;
    float duration_ = 0;
    float elapsed_ = 0;
};
