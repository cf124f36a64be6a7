#pragma once
// A healing sparkle on a unit: it rises 20 points in a second, fading in over 0.2 s and out
// over the last 0.2 s, then goes.
#include <string>

#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "units/effect_frames.h"

class Unit;

class ShootsEffectHealing : public eng::Sprite, public LiveInstances<ShootsEffectHealing> {
public:
    static constexpr float kDuration = 1;
    // `image`: a texture to show (may be empty); `animation`: "blue" or "red" plays that
    // sparkle's frames, anything else none.
    static IntrusivePtr<ShootsEffectHealing> create(Unit* target, const std::string& image,
                                                    const std::string& animation) {
        return createAndInit<ShootsEffectHealing>(target, image, animation);
    }
    static int liveCount() { return LiveInstances<ShootsEffectHealing>::liveCount(); }

    bool init(Unit* target, const std::string& image, const std::string& animation);
};
