#pragma once
// A lightning bolt stretched from a shooter to its target for half a second.
//
// Each frame the bolt runs from the attacker's position + start offset to the target's
// position + end offset: placed at the start, turned to the end and stretched to the
// length. It goes when its life is over, or earlier when the target leaves the scene or
// has no health left. A bolt whose art is missing (width 0) is not stretched.
#include <string>

#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "units/effect_frames.h"

class Unit;

class ShootsEffectsLighting : public eng::Sprite, public LiveInstances<ShootsEffectsLighting> {
public:
    static constexpr float kLife = 0.5f;
    // `animationFile`: a file whose root's first child is the action to repeat; empty for
    // the built-in frames.
    static IntrusivePtr<ShootsEffectsLighting> create(Unit* attacker, Unit* target, eng::Vec2 offset,
                                                      const std::string& animationFile) {
        return createAndInit<ShootsEffectsLighting>(attacker, target, offset, animationFile);
    }
    static int liveCount() { return LiveInstances<ShootsEffectsLighting>::liveCount(); }

    bool init(Unit* attacker, Unit* target, eng::Vec2 offset, const std::string& animationFile);
    void update(float dt) override;

    const eng::Vec2& getStartOffset() const { return startOffset_; }
    // The target's "head", moved at random within half its "random_bullet" box.
    const eng::Vec2& getEndOffset() const { return endOffset_; }
    float getLife() const { return life_; }

private:
    void runAnimation(const std::string& animationFile);
    bool targetGone() const;
    void stretch();

    IntrusivePtr<Unit> attacker_;
    IntrusivePtr<Unit> target_;
    eng::Vec2 startOffset_;
    eng::Vec2 endOffset_;
    float life_ = kLife;
};
