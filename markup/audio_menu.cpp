/*
 * Ties four menu items to the two channels of AudioEngine. Every setter goes through replace,
 * which swaps the item in its slot and wires its press; a press changes the setting, and refresh
 * then reads the settings back to choose which items show.
 */
#include "markup/audio_menu.h"

#include "engine/sprite.h"
#include "markup/audio_engine.h"

IntrusivePtr<AudioMenu> AudioMenu::create() {
    return createAndInit<AudioMenu>();
}

namespace {
// An item whose image is an empty sprite, waiting for the screen's own.
eng::RefPtr<eng::ImageMenuItem> emptyItem() {
    return eng::ImageMenuItem::create(eng::Sprite::create());
}
}  // namespace

bool AudioMenu::init() {
    setSoundOnItem(emptyItem());
    setSoundOffItem(emptyItem());
    setMusicOnItem(emptyItem());
    setMusicOffItem(emptyItem());
    return soundOn_ && soundOff_ && musicOn_ && musicOff_;
}

void AudioMenu::setSoundOnItem(eng::RefPtr<eng::ImageMenuItem> item) {
    // The last argument is the flag a press sets, not the state the item stands for: "sound_on"
    // passes false, so pressing it turns sound off.
    replace(soundOn_, std::move(item), "sound_on", true, false);
}
void AudioMenu::setSoundOffItem(eng::RefPtr<eng::ImageMenuItem> item) {
    replace(soundOff_, std::move(item), "sound_off", true, true);
}
void AudioMenu::setMusicOnItem(eng::RefPtr<eng::ImageMenuItem> item) {
    replace(musicOn_, std::move(item), "music_on", false, false);
}
void AudioMenu::setMusicOffItem(eng::RefPtr<eng::ImageMenuItem> item) {
    replace(musicOff_, std::move(item), "music_off", false, true);
}

void AudioMenu::replace(eng::RefPtr<eng::ImageMenuItem>& slot, eng::RefPtr<eng::ImageMenuItem> item,
                        const char* name, bool sound, bool enable) {
    if (slot) slot->removeFromParent();
    slot = std::move(item);
    if (!slot) return;
    slot->setName(name);
    // The callback holds a bare `this`, so the item must not be pressed once the menu is gone.
    slot->setCallback([this, sound, enable](eng::MenuItem*) {
        auto& audio = AudioEngine::shared();
        if (sound)
            audio.soundEnabled(enable);
        else
            audio.musicEnabled(enable);
        refresh();
    });
    if (!slot->getParent()) addChild(slot.get());
    refresh();
}

void AudioMenu::refresh() {
    auto& audio = AudioEngine::shared();
    bool sound = audio.isSoundEnabled(), music = audio.isMusicEnabled();
    // Slots can be null here: replace calls refresh during init, when the first item is set and
    // the other three are still empty.
    if (soundOn_) soundOn_->setVisible(sound);
    if (soundOff_) soundOff_->setVisible(!sound);
    if (musicOn_) musicOn_->setVisible(music);
    if (musicOff_) musicOff_->setVisible(!music);
}
