#pragma once
// Process-wide engine services and how tests reset them.
//
// Every process-wide object of the engine (director, file service, platform, caches) is a
// `Service<T>`: created on first use by `T::instance()`, and destroyed by
// `resetServices()`, newest first. After a reset the next `instance()` builds a fresh
// object, so a test fixture that calls `eng::resetServices()` in its set-up (or tear-down)
// starts from the state of a freshly launched process. This is the one documented way to
// reset the engine; nothing needs a process of its own.
//
// While a service is being destroyed, `T::current()` answers null, so destructors of
// objects that the service releases can skip talking to it.
#include <type_traits>

namespace eng {

namespace detail {
using ServiceDestroy = void (*)();
void registerService(ServiceDestroy destroy);
}  // namespace detail

// Destroys every live service, newest first.
void resetServices();

template <class T>
class Service {
public:
    static T& instance() {
        if (!slot_) {
            slot_ = new T();
            detail::registerService(&destroy);
        }
        return *slot_;
    }
    // The live instance, or null when none exists (or it is being destroyed).
    static T* current() { return slot_; }

protected:
    Service() = default;
    ~Service() = default;

private:
    static void destroy() {
        T* p = slot_;
        slot_ = nullptr;
        delete p;
    }
    static inline T* slot_ = nullptr;
};

}  // namespace eng
