#pragma once
// Sprite frames and frame animations: immutable, so one object can be shared by every
// sprite and every running animation that shows it.
//
// A `SpriteFrame` is a rectangle of a texture. Sheets trim transparent borders: `rect` is
// the trimmed part inside the texture, `originalSize` the untrimmed picture, and `offset`
// moves the trimmed part from the centre of the untrimmed picture (y up). A `rotated`
// frame is stored turned 90 degrees clockwise in the texture, so `rect` keeps the
// picture's own (unrotated) width and height while it covers height x width texels.
//
// An `Animation` is a list of frames, each shown for its delay units x `delayPerUnit`
// seconds; one pass lasts totalDelayUnits() * delayPerUnit() seconds, and the animating
// action plays `loops` passes.
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace eng {

class Texture;

class SpriteFrame : public Ref {
public:
    // Null without a texture. `originalSize` zero means "the rectangle's size".
    static RefPtr<SpriteFrame> create(Texture* texture, const Rect& rect, bool rotated = false,
                                      Vec2 offset = {}, Size originalSize = {});
    // The whole texture as one frame.
    static RefPtr<SpriteFrame> create(Texture* texture);
    ~SpriteFrame() override;

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame(Texture* t, const Rect& r, bool rotated, Vec2 offset, Size original);
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

struct AnimationFrame {
    RefPtr<SpriteFrame> frame;
    float delayUnits = 1;
};

class Animation : public Ref {
public:
    // Null when there is no frame, a frame is null, or a delay is negative.
    static RefPtr<Animation> create(std::vector<AnimationFrame> frames, float delayPerUnit,
                                    unsigned loops = 1, bool restoreOriginalFrame = false);
    // Every frame for one unit.
    static RefPtr<Animation> create(const std::vector<RefPtr<SpriteFrame>>& frames, float delayPerUnit,
                                    unsigned loops = 1, bool restoreOriginalFrame = false);

    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const { return totalUnits_; }
    unsigned getLoops() const { return loops_; }
    // Whether the sprite goes back to the frame it showed before the animation ends.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // One pass over the frames, in seconds.
    float getDuration() const { return totalUnits_ * delayPerUnit_; }

private:
    Animation(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops, bool restore);
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_;
    float totalUnits_ = 0;
    unsigned loops_;
    bool restoreOriginalFrame_;
};

}  // namespace eng
