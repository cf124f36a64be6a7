#pragma once
// The advertising facade: screens ask it for a rewarded video and hear the outcome through
// its two notification lists (a video started; a video finished, true when it may be
// rewarded).
//
// Results may arrive on any thread; they only join a queue under a mutex, and the queue is
// handed out on the main thread every frame ("adsplugin_updater"), in arrival order. The
// networks themselves live outside this program: a `VideoNetwork` is installed at launch
// (the stand-in window on the desktop and headless); with none installed, or when it has
// nothing to show, the listeners hear false at once.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "markup/observer.h"
#include "markup/singlton.h"

// A source of rewarded videos.
class VideoNetwork {
public:
    virtual ~VideoNetwork() = default;
    virtual bool isVideoAvailabled() = 0;
    // True when a video is being shown; its end comes back through `AdsPlugin::onVideoFinihed`.
    virtual bool showVideo() = 0;
};

class AdsPlugin : public Singlton<AdsPlugin> {
public:
    enum Result { kRewarded = 0, kNotRewarded = 1 };
    using StartedObserver = ObServer<AdsPlugin, void()>;
    using FinishedObserver = ObServer<AdsPlugin, void(bool)>;

    ~AdsPlugin() override;

    StartedObserver observerVideoStarted;
    FinishedObserver observerVideoResult;

    void setVideoNetwork(std::shared_ptr<VideoNetwork> network) { network_ = std::move(network); }
    VideoNetwork* getVideoNetwork() const { return network_.get(); }

    void showVideo();
    bool isVideoAvailabled();

    // Called by the network, possibly from another thread.
    void onVideoStarted();
    void onVideoFinihed(Result result, int amount);
    void onVideoNoOffers();

    // Hands the queued events to the listeners (every frame on the main thread).
    void update(float dt);
    size_t pendingEvents() const;

    static constexpr const char* kUpdaterKey = "adsplugin_updater";

protected:
    void onCreate() override;

private:
    enum Event { kFinishedRewarded = 0, kFinishedNotRewarded = 1, kStarted = 2, kNothing = 3, kNoAds = 4 };
    void push(Event event);

    std::shared_ptr<VideoNetwork> network_;
    mutable std::mutex mutex_;
    std::deque<Event> events_;
    std::deque<Event> handling_;
};

// Whether the device is online. Desktop and headless runs answer true: their shops show
// their online offers.
inline bool requestInternetConnectionStatus() {
    return true;
}
