#pragma once
// The hints: screens report what happened by name, and a hint may open or close on it.
//
// For now the manager keeps the names it was told and opens nothing, so every screen can
// already report its events; the hint files and windows replace the body.
#include <string>
#include <vector>

#include "markup/param_collection.h"
#include "markup/singlton.h"

class TutorialManager : public Singlton<TutorialManager> {
public:
    // Reports an event; true when a hint opened or closed because of it.
    bool dispatch(const std::string& event, const ParamCollection& params = {}) {
        (void)params;
        dispatched_.push_back(event);
        return false;
    }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // The events reported so far, oldest first (tests read them).
    const std::vector<std::string>& dispatchedEvents() const { return dispatched_; }

private:
    std::vector<std::string> dispatched_;
    bool enabled_ = true;
};
