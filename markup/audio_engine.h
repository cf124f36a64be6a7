#pragma once
// Music and sound effects, and the player's sound settings.
//
// One music plays at a time; effects play beside it and are tracked until they end. The
// settings (enabled flags and volumes) are read and written through persistence hooks that
// the launch installs (the player data keeps them); without hooks sound and music are on,
// the sound volume is 1.0 and the music volume 0.3. A disabled channel still plays, at
// volume 0, so that turning it back on is heard at once.
//
// File names may carry macros ("##sound_dir##click##sound_ext##"); they are expanded first.
// `playMusic` with the name of the music last asked for starts nothing, even after that
// music ended or was stopped: only a different name starts music.
#include <functional>
#include <list>
#include <string>

#include "engine/audio.h"
#include "markup/singlton.h"

class AudioEngine : public Singlton<AudioEngine> {
public:
    // The persistence hooks; process-wide, so they can be installed before first use.
    struct Hooks {
        std::function<bool()> isSoundEnabled, isMusicEnabled;
        std::function<void(bool)> setSoundEnabled, setMusicEnabled;
        std::function<float()> getSoundVolume, getMusicVolume;
        std::function<void(float)> setSoundVolume, setMusicVolume;
    };
    static Hooks& hooks();

    bool isSoundEnabled() const;
    bool isMusicEnabled() const;
    float getSoundVolume() const;
    float getMusicVolume() const;
    // Stores the flag, saves it, then applies the stored volume again.
    void soundEnabled(bool on);
    void musicEnabled(bool on);
    // Saves the volume and gives it to what is playing (0 while the channel is disabled).
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);

    void playMusic(const std::string& name, bool loop = true);
    void stopMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // The play id, or -1 when the file does not exist. The pan is accepted and not used.
    int playEffect(const std::string& name, bool loop = false, float pan = 0);
    int playEffect2(const std::string& name) { return playEffect(name, false, 0); }
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopEffect(int id);
    void stopAllEffects();
    // Pauses everything that plays, except the music when it was playing.
    void pauseAllEffects();
    // Resumes everything, except the music when it had been paused.
    void resumeAllEffects();

    const std::string& getCurrentMusic() const { return currentMusic; }
    int getMusicId() const { return musicId; }
    const std::list<int>& getEffects() const { return effects; }

protected:
    // Applies the stored settings.
    void onCreate() override;

private:
    float effectVolume() const { return soundEnabled_ ? getSoundVolume() : 0.f; }
    float musicVolume() const { return musicEnabled_ ? getMusicVolume() : 0.f; }

    std::string currentMusic;
    bool soundEnabled_ = true, musicEnabled_ = true;
    std::list<int> effects;
    int musicId = eng::kInvalidAudioId;
};

void callback_isSoundEnabled(std::function<bool()> f);
void callback_setSoundEnabled(std::function<void(bool)> f);
void callback_getSoundVolume(std::function<float()> f);
void callback_setSoundVolume(std::function<void(float)> f);
void callback_isMusicEnabled(std::function<bool()> f);
void callback_setMusicEnabled(std::function<void(bool)> f);
void callback_getMusicVolume(std::function<float()> f);
void callback_setMusicVolume(std::function<void(float)> f);
