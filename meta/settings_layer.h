#pragma once
// The small settings window: "ini/settings_ui.xml" with the macros "sound_enabled" and
// "sound_disabled" (whether music or effects play) in force while it loads. "sound_on" and
// "sound_off" switch music and effects together; "fb_share_store" + N opens the sharing
// address and pays N gold once per player, a second later; "mailto:..." opens that
// address; any other description runs the event list of that name.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class SettingsLayer : public LayerExt {
public:
    static IntrusivePtr<SettingsLayer> create() { return createAndInit<SettingsLayer>(); }
    bool init() override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    void setSound(bool on);
    void shareForAward(int award);

    // The social network's share address, a setting of the build; the configured
    // "linkToFacebookSharing" is appended to it.
    static std::string shareAddress();

    static constexpr const char* kFile = "ini/settings_ui.xml";
    static constexpr float kAwardDelay = 1.0f;
};
