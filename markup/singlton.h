#pragma once
// The game's name for a process-wide object: `Singlton<T>::shared()` is the engine's
// `Service<T>::instance()`, one registry and one lifetime for both. The one T is created on
// first use and then its `onCreate()` hook runs exactly once; the hook may call `shared()`
// itself. Instances are destroyed in reverse order of creation by
// `eng::resetProcessState()` (tests call it to start from a fresh process state); a
// process that ends leaves them to the system, as it does the engine's services.
#include "engine/service.h"

template <class T>
class Singlton : public eng::Service<T> {
public:
    static T& shared() { return eng::Service<T>::instance(); }
    // The live instance, or null when none exists yet.
    static T* existing() { return eng::Service<T>::current(); }

protected:
    Singlton() = default;
};

// The registry's reset under its former game name, for callers not yet moved to
// `eng::resetProcessState()`.
inline void resetSingletons() {
    eng::resetServices();
}
