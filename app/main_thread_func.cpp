/*
 * A queue under a mutex, filled from any thread and emptied by a scheduled pass that takes whole
 * batches out.
 */
#include "app/main_thread_func.h"

#include "engine/director.h"

void MainThreadFunc::onCreate() {
    mainThread_ = std::this_thread::get_id();
    eng::Director::instance().scheduler().schedule(this, kSchedulerKey, [this](float) { update(); });
}

MainThreadFunc::~MainThreadFunc() {
    // The scheduled lambda holds `this`, so it must be dropped before the object goes, if a
    // director still exists.
    if (auto* director = eng::Director::current()) director->scheduler().forgetTarget(this);
}

void MainThreadFunc::push_back(std::function<void()> callback) {
    if (!callback) return;
    // Always under the lock: a push from the main thread outside the pass would otherwise
    // race the host's threads.
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
}

size_t MainThreadFunc::update() {
    size_t ran = 0;
    std::vector<std::function<void()>> batch;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) break;
            // The swap leaves the queue empty for new pushes. If A queues B, A runs in the first
            // round and B in the second, and the answer is 2.
            batch.swap(queue_);
        }
        for (auto& callback : batch) callback();
        ran += batch.size();
        batch.clear();
    }
    return ran;
}

size_t MainThreadFunc::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}
