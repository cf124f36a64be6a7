#include "meta/hero_room2_videos.h"

#include "markup/observer.h"

namespace {

class StandInVideos : public HeroVideos {
public:
    void subscribe(int64_t key, Result onResult) override { results_.add(key, std::move(onResult)); }
    void unsubscribe(int64_t key) override { results_.remove(key); }
    void showVideo() override { results_.pushevent(true); }

private:
    ObServer<StandInVideos, void(bool)> results_;
};

StandInVideos standIn;
HeroVideos* installed = nullptr;

}  // namespace

HeroVideos& heroVideos() {
    return installed ? *installed : standIn;
}

void setHeroVideos(HeroVideos* videos) {
    installed = videos;
}
