/*
 * Keeps an action and runs its clone; null starts nothing new.
 */
#include "battle_ui/decoration.h"

void Decoration::setAction(IntrusivePtr<eng::Action> action) {
    action_ = std::move(action);
    if (action_) runAction(action_->clone());
}
