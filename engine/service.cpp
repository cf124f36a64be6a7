#include "engine/service.h"

#include <vector>

namespace eng {

namespace {
std::vector<detail::ServiceDestroy>& liveServices() {
    static std::vector<detail::ServiceDestroy> list;
    return list;
}
}  // namespace

void detail::registerService(ServiceDestroy destroy) {
    liveServices().push_back(destroy);
}

std::recursive_mutex& detail::serviceMutex() {
    static std::recursive_mutex m;
    return m;
}

void resetServices() {
    // A service's destructor may create another one (it asks for a collaborator); keep
    // going until nothing is left.
    auto& list = liveServices();
    while (!list.empty()) {
        detail::ServiceDestroy d = list.back();
        list.pop_back();
        d();
    }
}

}  // namespace eng
