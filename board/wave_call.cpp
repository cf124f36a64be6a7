#include "board/wave_call.h"

#include <algorithm>

float waveIconShowThreshold(float total, float cooldown) {
    return std::min(total, cooldown);
}

unsigned earlyCallBonus(unsigned maximum, float elapsed, float total) {
    constexpr float kShortestCountdown = 0.001f;
    if (total <= kShortestCountdown) return 0;
    float f = std::clamp(elapsed / total, 0.0f, 1.0f);
    return unsigned(float(maximum) * (1 - f));
}

bool WaveIconClock::update(float dt) {
    bool calls = false;
    if (shown_ || elapsed_ > threshold_) {
        if (!shown_) {
            shown_ = true;
        } else if (total_ > 0) {
            sweep_ += dt;
            calls = sweep_ >= total_;
        }
    }
    elapsed_ += dt;
    return calls;
}

void WaveIconClock::setActive() {
    // The board repeats this on every frame of an empty map: an icon that has reached its
    // threshold shows and its sweep keeps filling, while its elapsed time (and so the bonus)
    // stays pinned at the threshold.
    if (elapsed_ >= threshold_) shown_ = true;
    elapsed_ = std::min(elapsed_, threshold_);
}
