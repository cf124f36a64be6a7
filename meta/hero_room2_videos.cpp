/*
 * Passes video requests and subscriptions to the advertising plugin, or to a replacement once one
 * has been installed.
 */
#include "meta/hero_room2_videos.h"

#include "services/ads_plugin.h"

namespace {

// The advertising facade: its result list tells every subscriber of every video.
class FacadeVideos : public HeroVideos {
public:
    void subscribe(int64_t key, Result onResult) override {
        AdsPlugin::shared().observerVideoResult.add(key, std::move(onResult));
    }
    void unsubscribe(int64_t key) override { AdsPlugin::shared().observerVideoResult.remove(key); }
    void showVideo() override { AdsPlugin::shared().showVideo(); }
};

FacadeVideos facade;
HeroVideos* installed = nullptr;

}  // namespace

// The choice is made on every call, so swapping while a screen is subscribed sends its unsubscribe
// to the new object, not the old one.
HeroVideos& heroVideos() {
    return installed ? *installed : facade;
}

void setHeroVideos(HeroVideos* videos) {
    installed = videos;
}
