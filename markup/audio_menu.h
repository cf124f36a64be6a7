#pragma once
// A menu of four toggles for the player's sound settings: sound on, sound off, music on and
// music off. The "on" item shows while its channel is enabled and turns it off when pressed;
// the "off" item shows while it is disabled and turns it on. The items start with no
// images; a screen gives them its own (through the setters or by path in its file).
#include "engine/menu.h"
#include "markup/intrusive_ptr.h"

class AudioMenu : public eng::Menu {
public:
    static IntrusivePtr<AudioMenu> create();
    bool init();

    eng::ImageMenuItem* getSoundOnItem() const { return soundOn_.get(); }
    eng::ImageMenuItem* getSoundOffItem() const { return soundOff_.get(); }
    eng::ImageMenuItem* getMusicOnItem() const { return musicOn_.get(); }
    eng::ImageMenuItem* getMusicOffItem() const { return musicOff_.get(); }
    void setSoundOnItem(eng::RefPtr<eng::ImageMenuItem> item);
    void setSoundOffItem(eng::RefPtr<eng::ImageMenuItem> item);
    void setMusicOnItem(eng::RefPtr<eng::ImageMenuItem> item);
    void setMusicOffItem(eng::RefPtr<eng::ImageMenuItem> item);

    // Shows the item that matches each channel's setting.
    void refresh();

private:
    void replace(eng::RefPtr<eng::ImageMenuItem>& slot, eng::RefPtr<eng::ImageMenuItem> item,
                 const char* name, bool sound, bool enable);

    eng::RefPtr<eng::ImageMenuItem> soundOn_, soundOff_, musicOn_, musicOff_;
};
