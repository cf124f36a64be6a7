#pragma once
// Music and sound effects, and the player's sound settings.
//
// For now only the persistence hooks are kept and pausing does nothing; the player behind
// it replaces this.
#include <functional>

#include "markup/singlton.h"

class AudioEngine : public Singlton<AudioEngine> {
public:
    void pauseAllEffects() {}
    void resumeAllEffects() {}
    void pauseBackgroundMusic() {}
    void resumeBackgroundMusic() {}

    // Persistence hooks, installed at launch.
    std::function<bool()> isSoundEnabledHook, isMusicEnabledHook;
    std::function<void(bool)> setSoundEnabledHook, setMusicEnabledHook;
    std::function<float()> getSoundVolumeHook, getMusicVolumeHook;
    std::function<void(float)> setSoundVolumeHook, setMusicVolumeHook;
};

inline void callback_isSoundEnabled(std::function<bool()> f) {
    AudioEngine::shared().isSoundEnabledHook = std::move(f);
}
inline void callback_setSoundEnabled(std::function<void(bool)> f) {
    AudioEngine::shared().setSoundEnabledHook = std::move(f);
}
inline void callback_getSoundVolume(std::function<float()> f) {
    AudioEngine::shared().getSoundVolumeHook = std::move(f);
}
inline void callback_setSoundVolume(std::function<void(float)> f) {
    AudioEngine::shared().setSoundVolumeHook = std::move(f);
}
inline void callback_isMusicEnabled(std::function<bool()> f) {
    AudioEngine::shared().isMusicEnabledHook = std::move(f);
}
inline void callback_setMusicEnabled(std::function<void(bool)> f) {
    AudioEngine::shared().setMusicEnabledHook = std::move(f);
}
inline void callback_getMusicVolume(std::function<float()> f) {
    AudioEngine::shared().getMusicVolumeHook = std::move(f);
}
inline void callback_setMusicVolume(std::function<void(float)> f) {
    AudioEngine::shared().setMusicVolumeHook = std::move(f);
}
