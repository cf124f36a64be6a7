#include "engine/service.h"

#include <vector>

#include "engine/clock.h"
#include "engine/random.h"

namespace eng {

namespace {
std::vector<detail::ServiceDestroy>& liveServices() {
    static std::vector<detail::ServiceDestroy> list;
    return list;
}

std::vector<void (*)()>& stateResets() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

void detail::registerService(ServiceDestroy destroy) {
    std::lock_guard lock(serviceMutex());
    liveServices().push_back(destroy);
}

std::recursive_mutex& detail::serviceMutex() {
    static std::recursive_mutex m;
    return m;
}

void resetServices() {
    // One at a time from the back, without holding the lock across a destructor: a
    // destructor may create another service (it asks for a collaborator) or wait for a
    // worker that is creating one.
    for (;;) {
        detail::ServiceDestroy destroy = nullptr;
        {
            std::lock_guard lock(detail::serviceMutex());
            auto& list = liveServices();
            if (list.empty()) return;
            destroy = list.back();
            list.pop_back();
        }
        destroy();
    }
}

ProcessStateReset::ProcessStateReset(void (*reset)()) {
    if (reset) stateResets().push_back(reset);
}

void resetProcessState() {
    // Services first: their destructors may still log, read the clock or draw.
    resetServices();
    setClock(nullptr);
    setRandomSource(nullptr);
    for (void (*reset)() : stateResets()) reset();
}

}  // namespace eng
