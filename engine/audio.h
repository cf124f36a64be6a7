#pragma once
// The audio player: every play the game starts, with its id, state and volume.
//
// `AudioPlayer` keeps the book of plays and records every call, so a test sees exactly what
// the game asked for; the sound itself comes from an installed `AudioBackend` (SDL2_mixer
// on the desktop). Without a backend the player is the headless recorder: plays stay
// "playing" until stopped or until the test hook `finishForTest` ends them.
//
// - `play(path, loop, volume)` answers an id, or kInvalidAudioId (-1) when the path is
//   empty, the file service does not find the file, or the backend cannot play it. Ids are
//   never reused within a process.
// - A play that ends by itself (not by `stop`) calls its finish callback on the main thread,
//   at the next drain of the main-thread queue; the backend may report the end from any
//   thread. A stopped play calls nothing.
// - Volumes are clamped to 0..1. `pauseAll` pauses every playing play; `resumeAll` resumes
//   every paused one, whoever paused it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/service.h"

namespace eng {

class MainThreadQueue;

using AudioId = int;
inline constexpr AudioId kInvalidAudioId = -1;

enum class AudioState : uint8_t { Stopped, Playing, Paused };

// What actually makes the sound. Calls come from the main thread; a backend reports the
// natural end of a play with `AudioPlayer::notifyFinished`, from any thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // False when the file cannot be played.
    virtual bool start(AudioId id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void setVolume(AudioId id, float volume) = 0;
    virtual void pause(AudioId id) = 0;
    virtual void resume(AudioId id) = 0;
    virtual void stop(AudioId id) = 0;
};

class AudioPlayer : public Service<AudioPlayer> {
public:
    using FinishCallback = std::function<void(AudioId id, const std::string& path)>;

    struct Record {
        enum class Kind : uint8_t { Play, Volume, Pause, Resume, Stop, PauseAll, ResumeAll, StopAll, Finish };
        Kind kind;
        AudioId id = kInvalidAudioId;  // the play concerned (kInvalidAudioId for the "all" calls)
        std::string path;              // Play and Finish: the path as given
        bool loop = false;
        float volume = 0;
        bool operator==(const Record&) const = default;
    };

    AudioPlayer();
    ~AudioPlayer();

    AudioId play(const std::string& path, bool loop = false, float volume = 1.0f);
    void setVolume(AudioId id, float volume);
    // The play's volume; 0 for an id that is not playing.
    float getVolume(AudioId id) const;
    void pause(AudioId id);
    void resume(AudioId id);
    void stop(AudioId id);
    void pauseAll();
    void resumeAll();
    void stopAll();
    AudioState getState(AudioId id) const;
    // Replaces the play's finish callback; ignored for an id that is not playing.
    void setFinishCallback(AudioId id, FinishCallback done);
    size_t activeCount() const { return plays_.size(); }

    // Null goes back to the headless recorder.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // Thread-safe: the backend says a play ended by itself.
    void notifyFinished(AudioId id);
    // Test hook: ends a play as if its sound had run out.
    void finishForTest(AudioId id) { notifyFinished(id); }

    // The calls so far, oldest first; past kMaxRecords the oldest half is dropped.
    static constexpr size_t kMaxRecords = 4096;
    const std::vector<Record>& records() const { return records_; }
    void clearRecords() { records_.clear(); }

private:
    struct Play {
        std::string path;
        bool loop;
        float volume;
        AudioState state;
        FinishCallback done;
    };
    void finished(AudioId id);
    void record(Record::Kind kind, AudioId id, const Play* play = nullptr);

    std::unordered_map<AudioId, Play> plays_;
    std::vector<AudioId> order_;  // ids in the order they started, for the "all" calls
    std::vector<Record> records_;
    std::unique_ptr<AudioBackend> backend_;
    MainThreadQueue* queue_;
};

}  // namespace eng
