#pragma once
// Analytics sinks and the app-metrics store. For now nothing is sent; the host bridge
// replaces these bodies.
#include "markup/param_collection.h"

namespace flurry {
inline void logEvent(const ParamCollection&) {}
}  // namespace flurry
namespace facebook {
inline void logEvent(const ParamCollection&) {}
}  // namespace facebook
namespace appsflyer {
inline void logEvent(const ParamCollection&) {}
}  // namespace appsflyer
namespace firebase {
inline void logEvent(const ParamCollection&) {}
}  // namespace firebase

class MetricaEvents {
public:
    static MetricaEvents& instance() {
        static MetricaEvents metrica;
        return metrica;
    }
    void initialize() {}
    // Reports the day marks passed since installation.
    void checkonDaysPassed() {}
};
