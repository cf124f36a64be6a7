#pragma once
// Frame animation: shows the frames of an `Animation` (engine/sprite_frame.h) on a sprite.
//
// The duration is one pass times the animation's loops. Within a pass, frame i shows from
// the sum of the delays before it up to the sum including it (delays in units times the
// delay per unit). The animation object is shared and never changed; many Animates may
// play it at once. When the animation asks for it, the sprite gets back the frame it
// showed before when the action stops. A target that is not a sprite is left alone.
#include <vector>

#include "engine/action.h"

namespace eng {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null without an animation.
    static RefPtr<Animate> create(Animation* animation);
    RefPtr<Action> clone() const override;
    // The frames in reverse order.
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const;
    // The frame index shown last; -1 before the first.
    int currentFrameIndex() const { return current_; }

    explicit Animate(Animation* animation);

private:
    RefPtr<Ref> animation_;      // an Animation
    std::vector<float> splits_;  // end of each frame within one pass, as a fraction
    RefPtr<Ref> original_;       // the sprite's frame before the action
    int current_ = -1;
    unsigned loopsDone_ = 0;
};

}  // namespace eng
