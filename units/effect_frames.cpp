/*
 * Builds a list of numbered frames in which a missing one stays as an empty slot, and an action
 * that steps a sprite through those slots in equal shares of its time.
 */
#include "units/effect_frames.h"

#include <algorithm>
#include <cstdio>

#include "engine/sprite.h"
#include "markup/action_loader.h"

std::vector<IntrusivePtr<eng::SpriteFrame>> effectFrames(const std::string& prefix, int first, int last,
                                                         int digits) {
    std::vector<IntrusivePtr<eng::SpriteFrame>> frames;
    for (int number = first; number <= last; ++number) {
        char text[16];
        // Zeros pad but never shorten: with 4 digits 7 gives "0007", with 1 digit 12 stays "12".
        std::snprintf(text, sizeof text, "%0*d", digits, number);
        frames.push_back(action_text::lookupFrame(prefix + text + ".png"));
    }
    return frames;
}

IntrusivePtr<EffectFrames> EffectFrames::create(float duration,
                                                std::vector<IntrusivePtr<eng::SpriteFrame>> frames) {
    if (frames.empty()) return nullptr;
    return eng::make<EffectFrames>(duration, std::move(frames));
}

EffectFrames::EffectFrames(float duration, std::vector<IntrusivePtr<eng::SpriteFrame>> frames)
    : ActionInterval(duration), frames_(std::move(frames)) {}

IntrusivePtr<eng::Action> EffectFrames::clone() const {
    return create(duration_, frames_);
}

void EffectFrames::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    // Forgets the last slot, so a repeated run shows its first frame again even when the index is
    // the same.
    current_ = -1;
}

void EffectFrames::update(float t) {
    int count = int(frames_.size());
    // With 11 slots, t = 0.5 gives slot 5; t = 1 would give 11 and is clamped to 10, the last.
    int index = std::clamp(int(t * float(count)), 0, count - 1);
    if (index != current_) show(index);
}

void EffectFrames::show(int index) {
    current_ = index;
    auto* sprite = dynamic_cast<eng::Sprite*>(target_);
    if (!sprite) return;
    // Without a texture the sprite draws nothing and keeps its size.
    if (frames_[index])
        sprite->setSpriteFrame(frames_[index].get());
    else
        sprite->setTexture(static_cast<eng::Texture*>(nullptr));
}
