#pragma once
// Sound through SDL2_mixer, behind the engine's audio player.
//
// - Every effect plays on a mixer channel of its own (the channel count grows when all are
//   busy); sounds are decoded once per file and kept.
// - Music goes on the mixer's music stream, which streams from the file: a looping play
//   takes the stream when it is free (the game's music loops; its effects do not), any
//   other play a channel. A second loop while music plays takes a channel too, so no play
//   is ever cut off behind the player's back.
// - The mixer reports ends on its audio thread; they reach the player through
//   `AudioPlayer::notifyFinished`, which delivers the finish callback on the main thread.
//   A stopped play is forgotten before the mixer halts it, so it reports nothing.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null (and a log line) when there is none.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    bool start(AudioId id, const std::string& fullPath, bool loop, float volume) override;
    void setVolume(AudioId id, float volume) override;
    void pause(AudioId id) override;
    void resume(AudioId id) override;
    void stop(AudioId id) override;

private:
    MixerAudioBackend() = default;
    static void channelFinished(int channel);
    static void musicFinished();
    Mix_Chunk* chunk(const std::string& fullPath);
    bool bookMusic(AudioId id);
    int bookChannel(AudioId id);
    // The channel of a play, kMusic for the music stream, or -1.
    int channelOf(AudioId id) const;
    static constexpr int kMusic = -2;

    mutable std::mutex mutex_;  // guards the two maps below against the audio thread
    std::unordered_map<int, AudioId> byChannel_;
    AudioId musicId_ = kInvalidAudioId;

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
};

}  // namespace eng
