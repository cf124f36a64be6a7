#pragma once
// Rewarded videos as the hero screens see them: subscribe under the subscriber's object
// number, ask for a video, hear whether it was watched. Every subscriber hears every
// result, so a screen acts only on the videos it asked for.
//
// Until the advertising facade is installed the stand-in plays: every video it is asked
// for counts as watched at once.
#include <cstdint>
#include <functional>

class HeroVideos {
public:
    using Result = std::function<void(bool watched)>;
    virtual ~HeroVideos() = default;
    virtual void subscribe(int64_t key, Result onResult) = 0;
    virtual void unsubscribe(int64_t key) = 0;
    virtual void showVideo() = 0;
};

// The installed facade (the stand-in when none is).
HeroVideos& heroVideos();
// Installs `videos` (not owned; null restores the stand-in).
void setHeroVideos(HeroVideos* videos);
