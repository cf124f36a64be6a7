#pragma once
// A beam from a shooter to its target: a tinted bar that fades in to 192 over 0.1 s, down to
// 64 over the next 0.1 s, and is gone after 0.2 s.
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "units/effect_frames.h"

class Unit;

class ShootsEffectLaser : public eng::Sprite, public LiveInstances<ShootsEffectLaser> {
public:
    static constexpr float kDuration = 0.2f;
    static IntrusivePtr<ShootsEffectLaser> create(Unit* attacker, Unit* target, eng::Vec2 offset, float width,
                                                  eng::Color3B colour) {
        return createAndInit<ShootsEffectLaser>(attacker, target, offset, width, colour);
    }
    static int liveCount() { return LiveInstances<ShootsEffectLaser>::liveCount(); }

    // The beam runs from the attacker's position + offset to 20 points above the target's.
    bool init(Unit* attacker, Unit* target, eng::Vec2 offset, float width, eng::Color3B colour);
    // The bar of "images/square.png" (an empty sprite when the image is missing).
    eng::Sprite* beam() const { return beam_.get(); }

private:
    IntrusivePtr<eng::Sprite> beam_;
};
