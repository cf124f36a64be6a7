/*
 * Plays one music and a set of effects on the engine's audio player and applies the player's
 * settings to them. A setting travels one way: the flag setter stores and saves the flag, then
 * calls the volume setter, which saves the volume and passes it to the play ids held in musicId
 * and effects. Starting a sound records its id; stopping it, or its finish callback, removes the
 * id again.
 */
#include "markup/audio_engine.h"

#include "engine/file_service.h"
#include "markup/macros.h"

namespace {
eng::AudioPlayer& player() {
    return eng::AudioPlayer::instance();
}
}  // namespace

AudioEngine::Hooks& AudioEngine::hooks() {
    static Hooks h;
    return h;
}

void AudioEngine::onCreate() {
    // Hooks installed after this has run change what the getters return, but the stored flags
    // follow only at the next soundEnabled or musicEnabled call.
    soundEnabled(isSoundEnabled());
    musicEnabled(isMusicEnabled());
    setSoundVolume(getSoundVolume());
    setMusicVolume(getMusicVolume());
}

bool AudioEngine::isSoundEnabled() const {
    return hooks().isSoundEnabled ? hooks().isSoundEnabled() : true;
}
bool AudioEngine::isMusicEnabled() const {
    return hooks().isMusicEnabled ? hooks().isMusicEnabled() : true;
}
float AudioEngine::getSoundVolume() const {
    return hooks().getSoundVolume ? hooks().getSoundVolume() : 1.0f;
}
float AudioEngine::getMusicVolume() const {
    return hooks().getMusicVolume ? hooks().getMusicVolume() : 0.3f;
}

void AudioEngine::soundEnabled(bool on) {
    // Stored before the volume is applied again, since setSoundVolume reads the flag to choose
    // between the volume and 0.
    soundEnabled_ = on;
    if (hooks().setSoundEnabled) hooks().setSoundEnabled(on);
    setSoundVolume(getSoundVolume());
}

void AudioEngine::musicEnabled(bool on) {
    musicEnabled_ = on;
    if (hooks().setMusicEnabled) hooks().setMusicEnabled(on);
    setMusicVolume(getMusicVolume());
}

void AudioEngine::setSoundVolume(float volume) {
    // The hook gets the volume asked for even while sound is off: with 0.6 on a disabled channel,
    // 0.6 is saved and the player gets 0.
    if (hooks().setSoundVolume) hooks().setSoundVolume(volume);
    for (int id : effects) player().setVolume(id, soundEnabled_ ? volume : 0.f);
}

void AudioEngine::setMusicVolume(float volume) {
    if (hooks().setMusicVolume) hooks().setMusicVolume(volume);
    if (musicId != eng::kInvalidAudioId) player().setVolume(musicId, musicEnabled_ ? volume : 0.f);
}

void AudioEngine::playMusic(const std::string& name, bool loop) {
    std::string file = macros::parse(name);
    if (file == currentMusic) return;
    // Recorded before the lookup, so a name that leads to no path still counts as the last one
    // asked for, and the music before it plays on.
    currentMusic = file;
    std::string full = eng::FileService::instance().fullPathFor(file);
    if (full.empty()) return;
    stopMusic();
    musicId = player().play(full, loop, musicVolume());
    if (musicId == eng::kInvalidAudioId) return;
    // The engine may outlive this service (tests reset it), so the callback finds it anew.
    player().setFinishCallback(musicId, [](eng::AudioId id, const std::string&) {
        AudioEngine* audio = AudioEngine::existing();
        // The ids are compared because a late callback of an earlier music must not clear the id
        // of the one playing now.
        if (audio && audio->musicId == id) audio->musicId = eng::kInvalidAudioId;
    });
}

void AudioEngine::stopMusic() {
    if (musicId != eng::kInvalidAudioId) player().stop(musicId);
    musicId = eng::kInvalidAudioId;
}

void AudioEngine::pauseBackgroundMusic() {
    if (musicId != eng::kInvalidAudioId) player().pause(musicId);
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicId != eng::kInvalidAudioId) player().resume(musicId);
}

int AudioEngine::playEffect(const std::string& name, bool loop, float) {
    std::string file = macros::parse(name);
    if (!eng::FileService::instance().exists(file)) return eng::kInvalidAudioId;
    int id = player().play(file, loop, effectVolume());
    if (id == eng::kInvalidAudioId) return id;
    effects.push_back(id);
    player().setFinishCallback(id, [](eng::AudioId done, const std::string&) {
        if (AudioEngine* audio = AudioEngine::existing()) audio->effects.remove(done);
    });
    return id;
}

void AudioEngine::pauseEffect(int id) {
    player().pause(id);
}

void AudioEngine::resumeEffect(int id) {
    player().resume(id);
}

void AudioEngine::stopEffect(int id) {
    player().stop(id);
    effects.remove(id);
}

void AudioEngine::stopAllEffects() {
    // Walks a copy, because stopEffect removes the id from effects, which would invalidate the
    // iterator of a loop over the list itself.
    std::list<int> playing = effects;
    for (int id : playing) stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    // Read before pauseAll, after which playing music would look paused; resumeAllEffects reads
    // the state first for the same reason.
    bool musicPlaying =
        musicId != eng::kInvalidAudioId && player().getState(musicId) == eng::AudioState::Playing;
    player().pauseAll();
    if (musicPlaying) player().resume(musicId);
}

void AudioEngine::resumeAllEffects() {
    bool musicPaused =
        musicId != eng::kInvalidAudioId && player().getState(musicId) == eng::AudioState::Paused;
    player().resumeAll();
    if (musicPaused) player().pause(musicId);
}

// This and the functions below only replace a hook and apply nothing to a running engine; an empty
// function brings back the behaviour without that hook.
void callback_isSoundEnabled(std::function<bool()> f) {
    AudioEngine::hooks().isSoundEnabled = std::move(f);
}
void callback_setSoundEnabled(std::function<void(bool)> f) {
    AudioEngine::hooks().setSoundEnabled = std::move(f);
}
void callback_getSoundVolume(std::function<float()> f) {
    AudioEngine::hooks().getSoundVolume = std::move(f);
}
void callback_setSoundVolume(std::function<void(float)> f) {
    AudioEngine::hooks().setSoundVolume = std::move(f);
}
void callback_isMusicEnabled(std::function<bool()> f) {
    AudioEngine::hooks().isMusicEnabled = std::move(f);
}
void callback_setMusicEnabled(std::function<void(bool)> f) {
    AudioEngine::hooks().setMusicEnabled = std::move(f);
}
void callback_getMusicVolume(std::function<float()> f) {
    AudioEngine::hooks().getMusicVolume = std::move(f);
}
void callback_setMusicVolume(std::function<void(float)> f) {
    AudioEngine::hooks().setMusicVolume = std::move(f);
}
