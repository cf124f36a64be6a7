#pragma once
// Services of the host platform, each captured so that tests can see what left the core.
//
// `Platform::instance()` is created on the main thread (the director creates it at
// start-up); it remembers that thread as the main thread. Headless, a message box or an
// opened URL is only recorded; a desktop backend installs handlers that also show or open
// them. The log goes to the installed sink (standard error by default) and the last lines
// are kept for tests.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/service.h"

namespace eng {

// Work handed from any thread to the main thread. `post` is safe from every thread; `drain`
// runs on the main thread (the director drains once at the start of every frame) and runs
// the work in the order it was posted. Work posted while draining waits for the next drain.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs everything posted so far; answers how many items ran.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
};

struct MessageBoxRecord {
    std::string title, text;
    bool operator==(const MessageBoxRecord&) const = default;
};

class Platform : public Service<Platform> {
public:
    using LogSink = std::function<void(std::string_view line)>;
    using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;
    using UrlHandler = std::function<void(const std::string& url)>;

    Platform();

    // --- log
    void log(std::string_view line);
    // Null restores the default sink (standard error).
    void setLogSink(LogSink sink);
    // The most recent lines (at most kKeptLogLines), oldest first.
    const std::deque<std::string>& logLines() const { return logLines_; }
    void clearLog() { logLines_.clear(); }
    static constexpr size_t kKeptLogLines = 2000;

    // --- message box: returns at once; recorded, then passed to the handler if any.
    void messageBox(const std::string& text, const std::string& title);
    void setMessageBoxHandler(MessageBoxHandler h) { messageBoxHandler_ = std::move(h); }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }

    // --- URLs: recorded, then passed to the handler if any.
    void openUrl(const std::string& url);
    void setUrlHandler(UrlHandler h) { urlHandler_ = std::move(h); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // --- device language: a lower-case ISO 639-1 code, "en" until the host sets one.
    const std::string& deviceLanguage() const { return language_; }
    void setDeviceLanguage(std::string code) { language_ = std::move(code); }

    // --- the application going to the background and coming back. The host (or a test)
    // calls the notify functions; the game installs the handlers.
    void setBackgroundHandler(std::function<void()> h) { onBackground_ = std::move(h); }
    void setForegroundHandler(std::function<void()> h) { onForeground_ = std::move(h); }
    void notifyDidEnterBackground();
    void notifyWillEnterForeground();
    bool inBackground() const { return inBackground_; }

    // --- threads
    MainThreadQueue& mainThreadQueue() { return queue_; }
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    LogSink sink_;
    std::deque<std::string> logLines_;
    MessageBoxHandler messageBoxHandler_;
    std::vector<MessageBoxRecord> messageBoxes_;
    UrlHandler urlHandler_;
    std::vector<std::string> openedUrls_;
    std::string language_ = "en";
    std::function<void()> onBackground_, onForeground_;
    bool inBackground_ = false;
    MainThreadQueue queue_;
    std::thread::id mainThread_;
};

// Short forms for the common calls.
inline void log(std::string_view line) {
    Platform::instance().log(line);
}
inline void runOnMainThread(std::function<void()> work) {
    Platform::instance().mainThreadQueue().post(std::move(work));
}

}  // namespace eng
