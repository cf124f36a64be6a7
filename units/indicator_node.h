#pragma once
// The small health bar every unit carries: a red background and a green foreground of
// `IndicatorWidth` points, the foreground scaled to the progress. The unit decides the
// progress and when the bar shows.
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"

class IndicatorNode : public eng::Node {
public:
    static constexpr float IndicatorWidth = 30;

    static IntrusivePtr<IndicatorNode> create() { return createAndInit<IndicatorNode>(); }
    // Named "health_indicator"; without "images/square.png" the bars are empty sprites.
    bool init();
    // Clamped to [0, 1].
    void setProgress(float progress);
    float getProgress() const { return progress_; }
    // The text slot stays empty.
    void displayHP(float health) {}

    eng::Sprite* background() const { return background_.get(); }
    eng::Sprite* foreground() const { return foreground_.get(); }

private:
    IntrusivePtr<eng::Sprite> background_;
    IntrusivePtr<eng::Sprite> foreground_;
    float progress_ = 1;
};
