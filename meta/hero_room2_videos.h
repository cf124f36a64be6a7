#pragma once
// Rewarded videos as the hero screens see them: subscribe under the subscriber's object
// number, ask for a video, hear whether it was watched. Every subscriber hears every
// result, so a screen acts only on the videos it asked for.
//
// They go to the advertising facade (`AdsPlugin`, with the network it has: the stand-in
// window on the desktop and headless); tests install a recorder instead.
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

// The installed videos (the advertising facade when none is).
HeroVideos& heroVideos();
// Installs `videos` (not owned; null restores the facade).
void setHeroVideos(HeroVideos* videos);
