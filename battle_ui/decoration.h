#pragma once
// A picture on the map that is not a unit: trees, flags, smoke, the heroes' gathering
// point. It may run an action of its own, given as an action text in the level file.
#include <string>

#include "engine/action.h"
#include "engine/sprite.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"

class Decoration : public eng::Sprite {
public:
    static IntrusivePtr<Decoration> create() { return eng::make<Decoration>(); }

    // Keeps the action and runs a copy of it, so the kept one can run again.
    void setAction(IntrusivePtr<eng::Action> action);
    eng::Action* getAction() const { return action_.get(); }
    void setActionDescription(const std::string& text) { actionDescription_ = text; }
    const std::string& getActionDescription() const { return actionDescription_; }
    void setStartPosition(const eng::Vec2& at) { startPosition_ = at; }
    const eng::Vec2& getStartPosition() const { return startPosition_; }

private:
    IntrusivePtr<eng::Action> action_;
    std::string actionDescription_;
    eng::Vec2 startPosition_;
};
