/*
 * Builds sprite frames and frame animations, checking the input in the create functions so that
 * the constructors can take it as given. Bad input yields null instead of an object, and callers
 * have to test for it.
 */
#include "engine/sprite_frame.h"

#include "engine/texture.h"

namespace eng {

SpriteFrame::SpriteFrame(Texture* t, const Rect& r, bool rotated, Vec2 offset, Size original)
    : texture_(t), rect_(r), rotated_(rotated), offset_(offset), originalSize_(original) {}

SpriteFrame::~SpriteFrame() = default;

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                        Size originalSize) {
    if (!texture) return nullptr;
    // One missing side is enough to discard the given size, so a 50 x 0 original becomes the
    // rectangle's size.
    if (originalSize.width <= 0 || originalSize.height <= 0) originalSize = rect.size;
    return RefPtr<SpriteFrame>::adopt(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture) {
    if (!texture) return nullptr;
    return create(texture, Rect(Vec2(), texture->getContentSize()));
}

Animation::Animation(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops, bool restore)
    : frames_(std::move(frames)), delayPerUnit_(delayPerUnit), loops_(loops), restoreOriginalFrame_(restore) {
    // Sums the member, since the parameter has been moved from. Units 1, 2 and 1 give 4, which at
    // 0.1 seconds per unit makes a pass of 0.4 seconds.
    for (const AnimationFrame& f : frames_) totalUnits_ += f.delayUnits;
}

RefPtr<Animation> Animation::create(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops,
                                    bool restoreOriginalFrame) {
    // Written as a negated comparison so that NaN is refused along with negative delays; zero is
    // accepted.
    if (frames.empty() || !(delayPerUnit >= 0)) return nullptr;
    for (const AnimationFrame& f : frames)
        if (!f.frame || !(f.delayUnits >= 0)) return nullptr;
    return RefPtr<Animation>::adopt(
        new Animation(std::move(frames), delayPerUnit, loops, restoreOriginalFrame));
}

RefPtr<Animation> Animation::create(const std::vector<RefPtr<SpriteFrame>>& frames, float delayPerUnit,
                                    unsigned loops, bool restoreOriginalFrame) {
    std::vector<AnimationFrame> list;
    list.reserve(frames.size());
    // Null entries are passed on as they are and make the other create return null.
    for (const auto& f : frames) list.push_back({f, 1});
    return create(std::move(list), delayPerUnit, loops, restoreOriginalFrame);
}

}  // namespace eng
