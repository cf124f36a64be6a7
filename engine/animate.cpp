/*
 * Plays an Animation on a sprite by turning the action's progress into a pass number and a frame
 * index. The constructor converts the frame delays to cumulative fractions of one pass, and update
 * searches these. Starting the action remembers the sprite's frame and resets the position;
 * stopping it may put that frame back.
 */
#include "engine/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace eng {

namespace {
float durationOf(const Animation* a) {
    // A loop count of 0 plays once; update applies the same minimum, so both must agree.
    return a ? a->getDuration() * static_cast<float>(std::max(1u, a->getLoops())) : 0;
}
}  // namespace

Animate::Animate(Animation* animation)
    : ActionInterval(durationOf(animation)), animation_(RefPtr<Ref>(animation)) {
    float total = animation->getTotalDelayUnits();
    float acc = 0;
    for (const AnimationFrame& f : animation->getFrames()) {
        acc += f.delayUnits;
        // Delays of 1, 1 and 2 units give splits 0.25, 0.5 and 1. The division is skipped when the
        // total is 0.
        splits_.push_back(total > 0 ? acc / total : 1);
    }
}

RefPtr<Animate> Animate::create(Animation* animation) {
    // The constructor dereferences the animation, so null has to be stopped here.
    if (!animation || animation->getFrames().empty()) return nullptr;
    return make<Animate>(animation);
}

Animation* Animate::getAnimation() const {
    return static_cast<Animation*>(animation_.get());
}

RefPtr<Action> Animate::clone() const {
    return create(getAnimation());
}

RefPtr<Action> Animate::reverse() const {
    const Animation& a = *getAnimation();
    // Copies the frames into a new Animation, as other actions may be playing the shared one.
    std::vector<AnimationFrame> frames(a.getFrames().rbegin(), a.getFrames().rend());
    RefPtr<Animation> back =
        Animation::create(std::move(frames), a.getDelayPerUnit(), a.getLoops(), a.getRestoreOriginalFrame());
    return back ? RefPtr<Action>(create(back.get())) : nullptr;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Holds a reference, so the frame outlives its replacement on the sprite.
    original_ = RefPtr<Ref>(sprite ? sprite->getSpriteFrame() : nullptr);
    current_ = -1;
    loopsDone_ = 0;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && getAnimation()->getRestoreOriginalFrame() && original_)
        sprite->setSpriteFrame(static_cast<SpriteFrame*>(original_.get()));
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const Animation& a = *getAnimation();
    unsigned loops = std::max(1u, a.getLoops());
    // With 2 loops, t = 0.75 gives 1.5: pass 1, halfway through.
    float passes = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(loops);
    unsigned pass = static_cast<unsigned>(passes);
    float local = passes - static_cast<float>(pass);
    if (pass >= loops) {  // the very end shows the last frame
        pass = loops - 1;
        local = 1;
    }
    if (pass != loopsDone_) {
        loopsDone_ = pass;
        current_ = -1;  // a new pass shows its frames again from the first
    }
    // A split belongs to the next frame: with splits 0.25, 0.5 and 1, local 0.5 selects index 2.
    // The bound keeps local 1 on the last frame.
    int index = 0;
    while (index + 1 < static_cast<int>(splits_.size()) && local >= splits_[index]) ++index;
    if (index != current_) {
        current_ = index;
        sprite->setSpriteFrame(a.getFrames()[index].frame.get());
    }
}

}  // namespace eng
