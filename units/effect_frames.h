#pragma once
// The frame animations of the shot effects.
//
// Effects name their frames by sheet and number ("splash::splash1_0001.png" to
// "..._0011.png"). A frame the sheet does not hold keeps its slot: the sprite shows nothing
// for that share of the time, so an effect with missing art still lasts as long as with
// it. The engine's `Animate` holds found frames only and would stretch the others over the
// gap, which is why the effects step their own list.
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/sprite_frame.h"
#include "markup/intrusive_ptr.h"

// The frames prefix + number + ".png" for the numbers first..last, each number padded with
// zeros to `digits`; a missing frame is a null slot.
std::vector<IntrusivePtr<eng::SpriteFrame>> effectFrames(const std::string& prefix, int first, int last,
                                                         int digits);

class EffectFrames : public eng::ActionInterval {
public:
    // Every slot lasts duration / slots; null without a slot.
    static IntrusivePtr<EffectFrames> create(float duration,
                                             std::vector<IntrusivePtr<eng::SpriteFrame>> frames);
    IntrusivePtr<eng::Action> clone() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    // The slot shown last; -1 before the first.
    int currentFrameIndex() const { return current_; }
    size_t frameCount() const { return frames_.size(); }

    EffectFrames(float duration, std::vector<IntrusivePtr<eng::SpriteFrame>> frames);

private:
    void show(int index);

    std::vector<IntrusivePtr<eng::SpriteFrame>> frames_;
    int current_ = -1;
};

// A process-wide count of the live instances of T, for tests and leak checks; a class
// counts itself by deriving from LiveInstances<itself>.
template <class T>
class LiveInstances {
public:
    static int liveCount() { return count_; }

protected:
    LiveInstances() { ++count_; }
    LiveInstances(const LiveInstances&) { ++count_; }
    ~LiveInstances() { --count_; }

private:
    static inline int count_ = 0;
};
