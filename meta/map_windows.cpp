/*
 * Keeps one process-wide table of window builders, looked up by name at each opening, so a builder
 * must be installed before its window is asked for. The leaderboard functions only log or answer
 * 0.
 */
#include "meta/map_windows.h"

#include <map>

#include "engine/service.h"
#include "markup/log.h"

namespace {

// A function-local static is constructed on first use, so static initializers elsewhere can reach
// it in any order.
std::map<std::string, MapWindows::Builder>& builders() {
    static std::map<std::string, MapWindows::Builder> table;
    return table;
}

// Installed at launch and by tests; a reset process has none.
const eng::ProcessStateReset resetBuilders([] { builders().clear(); });

}  // namespace

// A second install under the same name replaces the first; an empty builder removes the entry.
void MapWindows::install(const std::string& name, Builder builder) {
    if (builder)
        builders()[name] = std::move(builder);
    else
        builders().erase(name);
}

IntrusivePtr<eng::Layer> MapWindows::build(const std::string& name, const std::string& argument) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        log_once("The window \"%s\" is not in this build; the map opens nothing", name);
        return nullptr;
    }
    // The builder's own null passes through unlogged, so callers must check even installed
    // windows.
    return it->second(argument);
}

bool MapWindows::isInstalled(const std::string& name) {
    return builders().count(name) != 0;
}

namespace Leaderboard {
void openGLobal() {
    log_once("Leaderboards are not in this build");
}
void openLevel(int) {
    log_once("Leaderboards are not in this build");
}
int getScoreGlobal() {
    return 0;
}
int getScoreLevel(int) {
    return 0;
}
}  // namespace Leaderboard
