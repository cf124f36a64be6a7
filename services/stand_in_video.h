#pragma once
// The rewarded video of desktop and headless runs: no network, a window
// ("ini/ads/standin_video.xml") whose button "video_watched" or "video_skip" is the result.
#include "services/ads_plugin.h"

class StandInVideo : public VideoNetwork {
public:
    bool isVideoAvailabled() override { return true; }
    // False (nothing shown) when the window cannot be read or pushed.
    bool showVideo() override;

    static constexpr const char* kWindowFile = "ini/ads/standin_video.xml";
    static constexpr const char* kWindowName = "standin_video";
};
