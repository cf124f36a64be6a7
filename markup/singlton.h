#pragma once
// The base of every process-wide service.
//
// `Singlton<T>::shared()` creates the one T on first use and then calls its `onCreate()`
// hook exactly once. The first-run flag is cleared before the hook runs, so the hook may
// call `shared()` itself. Instances are destroyed in reverse order of creation, at process
// exit or by `resetSingletons()` (tests call it to start from a fresh process state).
#include <atomic>
#include <mutex>

namespace detail {
void registerSingleton(void (*destroy)());
std::recursive_mutex& singletonMutex();
}  // namespace detail

// Destroys every live singleton, newest first; the next `shared()` builds a fresh one.
void resetSingletons();

template <class T>
class Singlton {
public:
    static T& shared() {
        // Once created and hooked, no lock is taken (services are reached every frame).
        if (T* ready = ready_.load(std::memory_order_acquire)) return *ready;
        std::lock_guard lock(detail::singletonMutex());
        if (!instance_) {
            instance_ = new T();
            detail::registerSingleton(&destroy);
        }
        if (firstRun_) {
            firstRun_ = false;
            static_cast<Singlton&>(*instance_).onCreate();
            ready_.store(instance_, std::memory_order_release);
        }
        return *instance_;
    }
    // The live instance, or null when none exists yet.
    static T* existing() { return instance_; }

    virtual ~Singlton() = default;

protected:
    Singlton() = default;
    virtual void onCreate() {}

private:
    static void destroy() {
        T* p = instance_;
        ready_.store(nullptr, std::memory_order_release);
        instance_ = nullptr;
        firstRun_ = true;
        delete p;
    }
    static inline T* instance_ = nullptr;
    static inline bool firstRun_ = true;
    static inline std::atomic<T*> ready_ = nullptr;
};
