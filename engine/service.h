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
//
// `instance()` may be called from any thread (a worker handing work to the main thread
// reaches the platform's queue through it): creation happens once, under a lock. Resetting
// is for the main thread while no other thread uses the engine.
#include <atomic>
#include <mutex>

namespace eng {

namespace detail {
using ServiceDestroy = void (*)();
void registerService(ServiceDestroy destroy);
// Held while a service is created; recursive, since creating one may create another.
std::recursive_mutex& serviceMutex();
}  // namespace detail

// Destroys every live service, newest first.
void resetServices();

template <class T>
class Service {
public:
    static T& instance() {
        if (T* p = slot_.load(std::memory_order_acquire)) return *p;
        std::lock_guard lock(detail::serviceMutex());
        if (!slot_.load(std::memory_order_relaxed)) {
            T* p = new T();
            slot_.store(p, std::memory_order_release);
            detail::registerService(&destroy);
        }
        return *slot_.load(std::memory_order_relaxed);
    }
    // The live instance, or null when none exists (or it is being destroyed).
    static T* current() { return slot_.load(std::memory_order_acquire); }

protected:
    Service() = default;
    ~Service() = default;

private:
    static void destroy() { delete slot_.exchange(nullptr, std::memory_order_acq_rel); }
    static inline std::atomic<T*> slot_{nullptr};
};

}  // namespace eng
