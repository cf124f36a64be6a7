#include "markup/singlton.h"

#include <cstdlib>
#include <vector>

namespace {
std::vector<void (*)()>& destroyers() {
    static std::vector<void (*)()> list;
    return list;
}
bool exitHookInstalled = false;
}  // namespace

namespace detail {

std::recursive_mutex& singletonMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void registerSingleton(void (*destroy)()) {
    if (!exitHookInstalled) {
        // Build the list and the lock before the exit hook, so both outlive it.
        destroyers();
        singletonMutex();
        exitHookInstalled = true;
        std::atexit(&resetSingletons);
    }
    destroyers().push_back(destroy);
}

}  // namespace detail

void resetSingletons() {
    std::lock_guard lock(detail::singletonMutex());
    // A destructor may itself reach a singleton; take them one by one from the back.
    while (!destroyers().empty()) {
        auto destroy = destroyers().back();
        destroyers().pop_back();
        destroy();
    }
}
