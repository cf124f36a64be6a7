#pragma once
// A splash where a shot lands: eleven frames over half a second near the point, then gone.
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "units/effect_frames.h"

class ShootsEffectsBullet : public eng::Sprite, public LiveInstances<ShootsEffectsBullet> {
public:
    static constexpr float kDuration = 0.5f;
    // Within 25 points to the side and 12 / "isometricValue" up or down of the point.
    static IntrusivePtr<ShootsEffectsBullet> create(eng::Vec2 point) {
        return createAndInit<ShootsEffectsBullet>(point);
    }
    static int liveCount() { return LiveInstances<ShootsEffectsBullet>::liveCount(); }

    bool init(eng::Vec2 point);
};
