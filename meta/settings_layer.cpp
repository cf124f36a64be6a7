/*
 * Builds the settings window, switches sound and pays a one-time award for sharing. The layout's
 * descriptions drive it: a few have their own handlers, a fixed set goes to the base class, and
 * the remaining ones run as events of the same name. The share flag in UserData is what limits the
 * award to one payment.
 */
#include "meta/settings_layer.h"

#include "board/score_counter.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/user_data.h"
#include "markup/values.h"

#ifndef REDOUBT_SHARE_ADDRESS
#define REDOUBT_SHARE_ADDRESS ""
#endif

namespace {

constexpr const char* kShareFlag = "fb_share_store";

// A text shorter than the prefix simply fails to match, and rest is written only on a match.
// "fb_share_store50" leaves "50", which becomes the award amount.
bool startsWith(const std::string& text, const std::string& prefix, std::string& rest) {
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    rest = text.substr(prefix.size());
    return true;
}

}  // namespace

std::string SettingsLayer::shareAddress() {
    return REDOUBT_SHARE_ADDRESS;
}

bool SettingsLayer::init() {
    if (!eng::FileService::instance().exists(kFile) || !LayerExt::init()) return false;
    AudioEngine& audio = AudioEngine::shared();
    // Either channel being on counts as sound on, since setSound switches both together.
    const bool sound = audio.isMusicEnabled() || audio.isSoundEnabled();
    // The macros must be set before load, which reads the layout, and are erased right after so
    // that later layouts do not see them.
    macros::set("sound_enabled", boolToStr(sound));
    macros::set("sound_disabled", boolToStr(!sound));
    load(kFile);
    macros::erase("sound_enabled");
    macros::erase("sound_disabled");
    runEvent("show");
    return true;
}

MenuCallback SettingsLayer::get_callback_by_description(const std::string& description) {
    std::string rest;
    if (description == "sound_on") return [this](eng::Ref*) { setSound(true); };
    if (description == "sound_off") return [this](eng::Ref*) { setSound(false); };
    if (startsWith(description, kShareFlag, rest))
        return [this, award = strTo<int>(rest)](eng::Ref*) { shareForAward(award); };
    if (description.rfind("mailto:", 0) == 0)
        return [description](eng::Ref*) { eng::Platform::instance().openUrl(description); };
    // These must be named here, or the fallback below would treat them as events of the window.
    if (description == "close" || description == "disappearance" || description.rfind("runevent:", 0) == 0 ||
        description.rfind("openurl:", 0) == 0 || description.rfind("pushlayer:", 0) == 0 ||
        description == "popscene")
        return LayerExt::get_callback_by_description(description);
    return [this, description](eng::Ref*) { runEvent(description); };
}

void SettingsLayer::setSound(bool on) {
    AudioEngine& audio = AudioEngine::shared();
    audio.soundEnabled(on);
    audio.musicEnabled(on);
    runEvent(on ? "sound_on" : "sound_off");
}

void SettingsLayer::shareForAward(int award) {
    eng::Platform::instance().openUrl(shareAddress() + Config::shared().get("linkToFacebookSharing"));
    // The award waits a second after the page opens and is paid once per player.
    scheduleOnce(
        "settings_share_award",
        [award](float) {
            // The flag is tested when the award is due, not at the press, so a press made before
            // an earlier payment landed still adds nothing more.
            UserData& data = UserData::shared();
            if (data.get<bool>(kShareFlag, false)) return;
            ScoreCounter::shared().addMoney(1, award, true);
            data.write(kShareFlag, true);
            data.save();
        },
        kAwardDelay);
}
