#pragma once
#include <string>
// Calling the next wave: the wave icon's countdown and the early-call bonus, without any
// drawing, so the head-up display, the headless layer and the automatic player share one
// economy.
//
// An icon has a total time (the wave's announcement delay) and the level's wave cooldown.
// It shows once its elapsed time passes min(total, cooldown); from then on its sweep fills
// over `total` seconds and the icon calls the wave itself when full. An icon with total 0
// fills at once and waits for the player. The early call is measured on the visible sweep:
// a call as the icon appears pays the whole bonus, the icon's own call when full nothing.

// The early-call bonus maximum, "max_score_for_start_wave" of "ini/gameparams.xml": the
// value of the entry of that name among the root element's children, or among the children
// of a section under it (both forms are read); 0 when the file or the entry is missing.
unsigned readEarlyCallBonusMaximum(const std::string& path = "ini/gameparams.xml");

// The elapsed time after which the icon shows.
float waveIconShowThreshold(float total, float cooldown);

// Gold for calling the wave at `elapsed` of `total`: the maximum at the start, nothing at
// the end, and nothing when total is 0.001 s or less.
unsigned earlyCallBonus(unsigned maximum, float elapsed, float total);

class WaveIconClock {
public:
    WaveIconClock(float total, float cooldown)
        : total_(total), threshold_(waveIconShowThreshold(total, cooldown)) {}

    // One frame; true when the icon calls the wave itself in it.
    bool update(float dt);
    // The icon has become visible.
    bool isShown() const { return shown_; }
    float getElapsed() const { return elapsed_; }
    float getTotal() const { return total_; }
    // Seconds the sweep has filled since the icon showed: what an early call is paid by.
    float getShownTime() const { return sweep_; }
    // Lowers the elapsed time to the show threshold and shows an icon that has reached it
    // (icons shown again after a wave); the sweep of a shown icon goes on filling.
    void setActive();

private:
    float total_;
    float threshold_;
    float elapsed_ = 0;
    float sweep_ = 0;  // seconds the sweep has filled since the icon showed
    bool shown_ = false;
};
