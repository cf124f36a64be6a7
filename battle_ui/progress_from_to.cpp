/*
 * Moves a progress bar's percentage linearly between two stored ends. Cloning and reversing build
 * new actions from the same values, so a running action is left as it is.
 */
#include "battle_ui/progress_from_to.h"

#include "engine/progress_bar.h"

eng::RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to) {
    return eng::make<ProgressFromTo>(duration, from, to);
}

ProgressFromTo::ProgressFromTo(float duration, float from, float to)
    : eng::ActionInterval(duration), from_(from), to_(to) {}

eng::RefPtr<eng::Action> ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

eng::RefPtr<eng::Action> ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

void ProgressFromTo::update(float t) {
    // From 20 to 60 at t = 0.25 sets 30.
    if (auto* bar = dynamic_cast<eng::ProgressBar*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}
