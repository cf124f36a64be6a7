/*
 * Shows a window in place of a video and reports the pressed button to the ads plugin as the
 * result.
 */
#include "services/stand_in_video.h"

#include "markup/log.h"
#include "services/answer_window.h"

bool StandInVideo::showVideo() {
    auto finish = [](AdsPlugin::Result result) {
        // The plugin is looked up when the answer runs, not when it is built, and may be gone by
        // then.
        return [result] {
            if (AdsPlugin* ads = AdsPlugin::current()) ads->onVideoFinihed(result, 0);
        };
    };
    IntrusivePtr<AnswerWindow> window = AnswerWindow::create(
        kWindowFile,
        {{"video_watched", finish(AdsPlugin::kRewarded)}, {"video_skip", finish(AdsPlugin::kNotRewarded)}},
        "video_skip");
    if (window) window->setName(kWindowName);
    if (!pushOnRunningScene(window.get())) {
        log_once("%s: the stand-in video cannot be shown", kWindowFile);
        return false;
    }
    AdsPlugin::shared().onVideoStarted();
    return true;
}
