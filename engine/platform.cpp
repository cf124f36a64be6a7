/*
 * Records what the core sends to the host and forwards it to a handler when one is installed. Work
 * for the main thread goes through a queue that is filled under a lock and run outside it. Only
 * that queue is locked; the log, the records and the background flag are plain members.
 */
#include "engine/platform.h"

#include <cstdio>

namespace eng {

void MainThreadQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        // Needs running_ empty, as the previous drain left it; the two vectors trade storage, so
        // capacity is reused.
        running_.swap(queue_);
    }
    // Run outside the lock: the work may post more (it runs on the next drain).
    size_t n = running_.size();
    for (auto& w : running_) w();
    running_.clear();
    return n;
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

Platform::Platform() : mainThread_(std::this_thread::get_id()) {}

void Platform::log(std::string_view line) {
    if (logLines_.size() >= kKeptLogLines) logLines_.pop_front();
    logLines_.emplace_back(line);
    if (sink_) {
        sink_(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void Platform::setLogSink(LogSink sink) {
    sink_ = std::move(sink);
}

void Platform::messageBox(const std::string& text, const std::string& title) {
    messageBoxes_.push_back({title, text});
    if (messageBoxHandler_) messageBoxHandler_(title, text);
}

void Platform::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    if (urlHandler_) urlHandler_(url);
}

void Platform::notifyDidEnterBackground() {
    // A repeated notification stops here, so the handler runs once per change of state.
    if (inBackground_) return;
    inBackground_ = true;
    if (onBackground_) onBackground_();
}

void Platform::notifyWillEnterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (onForeground_) onForeground_();
}

}  // namespace eng
