#pragma once
// Work handed from other threads (the host's callbacks) to the engine's main thread.
//
// `push_back` is safe from any thread. Once a frame, on the main thread, the queued
// callbacks run in the order they were queued; a callback queued during that pass (by a
// callback, or by another thread meanwhile) still runs in the same pass. The callbacks run
// without the lock held, so they may queue more work and other threads never wait for them.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "markup/singlton.h"

class MainThreadFunc : public Singlton<MainThreadFunc> {
public:
    ~MainThreadFunc() override;

    void push_back(std::function<void()> callback);
    // The per-frame pass: runs everything queued, until the queue stays empty; answers how
    // many callbacks ran.
    size_t update();
    size_t pending() const;
    // The thread that created the runner (the engine's main thread at launch).
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // The key of the per-frame pass in the engine's scheduler.
    static constexpr const char* kSchedulerKey = "MainThreadFunc";

protected:
    // Records the calling thread as the main thread and starts the per-frame pass.
    void onCreate() override;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::thread::id mainThread_;
};
