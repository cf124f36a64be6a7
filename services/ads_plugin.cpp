/*
 * Carries video results from the network to the listeners. Callbacks append events to a locked
 * queue, and a scheduled update swaps that queue out and notifies listeners in arrival order. A
 * request that no network can serve skips the queue and reports false at once.
 */
#include "services/ads_plugin.h"

#include "engine/director.h"
#include "engine/platform.h"
#include "markup/language.h"

AdsPlugin::~AdsPlugin() {
    // The scheduled callback captures this object, so it has to go first; the director may already
    // be gone at shutdown.
    if (auto* director = eng::Director::current()) director->scheduler().unschedule(this, kUpdaterKey);
}

void AdsPlugin::onCreate() {
    eng::Director::instance().scheduler().schedule(this, kUpdaterKey, [this](float dt) { update(dt); });
}

void AdsPlugin::showVideo() {
    if (network_ && network_->showVideo()) return;
    observerVideoResult.pushevent(false);
}

bool AdsPlugin::isVideoAvailabled() {
    return network_ && network_->isVideoAvailabled();
}

void AdsPlugin::onVideoStarted() {
    push(kStarted);
}

void AdsPlugin::onVideoFinihed(Result result, int) {
    push(result == kRewarded ? kFinishedRewarded : kFinishedNotRewarded);
}

void AdsPlugin::onVideoNoOffers() {
    eng::Platform::instance().messageBox(Language::shared().string("novideoads_now"), "");
    push(kFinishedNotRewarded);
}

void AdsPlugin::push(Event event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
}

// Counts only events not yet taken by an update, not those being handed out.
size_t AdsPlugin::pendingEvents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

void AdsPlugin::update(float) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (events_.empty()) return;
        // The swap keeps the lock short. Events arriving during the hand-out join the other queue
        // and wait for the next update.
        handling_.swap(events_);
    }
    // Listeners run outside the lock: they may ask for the next video at once.
    while (!handling_.empty()) {
        Event event = handling_.front();
        // Removed before its listeners run, so a nested update cannot deliver it twice.
        handling_.pop_front();
        switch (event) {
            case kFinishedRewarded:
                observerVideoResult.pushevent(true);
                break;
            case kFinishedNotRewarded:
                observerVideoResult.pushevent(false);
                break;
            case kStarted:
                observerVideoStarted.pushevent();
                break;
            case kNoAds:
                eng::Platform::instance().messageBox("No ads available. Please try again later", "");
                break;
            case kNothing:
                break;
        }
    }
}
