#pragma once
// The two process-wide caches behind `load_action`: parsed texts kept as prototypes, and
// frame animations kept under their description. Both are engine services, so a reset of
// the engine (a test's set-up, reloading content) starts them empty.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/action.h"
#include "engine/service.h"

namespace action_text {

class PrototypeCache : public eng::Service<PrototypeCache> {
public:
    // The prototype kept for that final text, or null.
    eng::Action* find(const std::string& text) const;
    void keep(const std::string& text, eng::RefPtr<eng::Action> prototype);
    size_t size() const { return prototypes_.size(); }
    void clear() { prototypes_.clear(); }

private:
    std::unordered_map<std::string, eng::RefPtr<eng::Action>> prototypes_;
};

// A new frame animation action for the description, lasting `duration` the first time the
// description is seen (later uses keep that first duration); null when it names no frame.
eng::RefPtr<eng::Action> animationFor(const std::string& description, float duration);

}  // namespace action_text
