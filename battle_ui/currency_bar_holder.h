#pragma once
// The currency bar a window shows while it is open.
//
// A window adds a bar to the running scene only when the scene has none ("scorelayer"),
// and when it leaves it removes the bar it added and never one that was there before.
#include "battle_ui/score_layer.h"
#include "markup/intrusive_ptr.h"

class CurrencyBarHolder {
public:
    // Over every window of the scene but the hints.
    static constexpr int kZOrder = 999;

    // Adds a bar to the running scene unless it has one; true when it added one.
    bool show();
    // Removes the bar it added, if any (a bar removed already stays removed).
    void hide();
    bool hasAdded() const { return bar_ != nullptr; }
    ScoreLayer* getAdded() const { return bar_.get(); }

private:
    IntrusivePtr<ScoreLayer> bar_;
};
