#pragma once
// Process-wide objects, and how tests put the process back as it was at launch.
//
// Every process-wide object (the engine's director, file service, platform and caches; the
// game's singletons, which reach theirs as `Singlton<T>::shared()`) is a `Service<T>`:
// created on first use by `T::instance()`, and destroyed by `resetServices()`, newest
// first. After a reset the next `instance()` builds a fresh object. Nothing is torn down
// at process exit: the system takes the memory back, and no destructor runs against
// function-local statics that the exit has already destroyed.
//
// A service may override `onCreate()`: it runs exactly once, right after construction and
// before any other thread can see the object; it may call `instance()` itself, which then
// answers the object being created.
//
// While a service is being destroyed, `T::current()` answers null, so destructors of
// objects that the service releases can skip talking to it.
//
// `instance()` may be called from any thread (a worker handing work to the main thread
// reaches the platform's queue through it): creation happens once, under a lock. Resetting
// is for the main thread while no other thread uses the engine.
//
// Process-wide state that is not a service (tables, once-only logs, file caches, seeds)
// declares how it returns to its launch value with a `ProcessStateReset` in the file that
// owns the state. `resetProcessState()` is the one reset for tests: every service, the
// installed clock and random source, then every such state.
#include <atomic>
#include <mutex>
#include <utility>

namespace eng {

namespace detail {
using ServiceDestroy = void (*)();
void registerService(ServiceDestroy destroy);
// Held while a service is created; recursive, since creating one may create another.
std::recursive_mutex& serviceMutex();
}  // namespace detail

// Destroys every live service, newest first; a destructor may create another, which goes
// too.
void resetServices();

// Puts the whole process back as it was at launch: `resetServices()`, the system clock, the
// engine's own random source with its fixed seed, then every registered state reset.
void resetProcessState();

// Registers, at static initialisation, how one piece of process-wide state goes back to its
// launch value. Declared as a namespace-scope object beside the state it resets.
class ProcessStateReset {
public:
    explicit ProcessStateReset(void (*reset)());
};

template <class T>
class Service {
public:
    static T& instance() {
        if (T* p = slot_.load(std::memory_order_acquire)) return *p;
        std::lock_guard lock(detail::serviceMutex());
        if (T* p = slot_.load(std::memory_order_relaxed)) return *p;
        // Asked again by its own creation (the same thread: the lock is recursive).
        if (creating_) return *creating_;
        creating_ = new T();
        detail::registerService(&destroy);
        static_cast<Service&>(*creating_).onCreate();
        // Other threads see the object only once its hook has run.
        slot_.store(std::exchange(creating_, nullptr), std::memory_order_release);
        return *slot_.load(std::memory_order_relaxed);
    }
    // The live instance, or null when none exists (or it is being created or destroyed).
    static T* current() { return slot_.load(std::memory_order_acquire); }

    virtual ~Service() = default;

protected:
    Service() = default;
    virtual void onCreate() {}

private:
    static void destroy() { delete slot_.exchange(nullptr, std::memory_order_acq_rel); }
    static inline std::atomic<T*> slot_{nullptr};
    static inline T* creating_ = nullptr;  // guarded by serviceMutex()
};

}  // namespace eng
