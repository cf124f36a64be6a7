#pragma once
// Fills a progress bar from one percentage to another over the action's duration.
#include "engine/action.h"

class ProgressFromTo : public eng::ActionInterval {
public:
    static eng::RefPtr<ProgressFromTo> create(float duration, float from, float to);
    ProgressFromTo(float duration, float from, float to);

    eng::RefPtr<eng::Action> clone() const override;
    eng::RefPtr<eng::Action> reverse() const override;
    // A target that is no progress bar is left alone; the action only waits.
    void update(float t) override;

private:
    float from_;
    float to_;
};
