/*
 * Keeps the table of current plays, passes each change on to the backend if there is one, and logs
 * the calls. plays_ and order_ must change together, because the "all" calls walk order_ and look
 * up every id with at(), which throws for a missing one. A natural end takes a longer way:
 * notifyFinished posts the id to the main-thread queue, and finished later removes the play and
 * runs its callback.
 */
#include "engine/audio.h"

#include <algorithm>
#include <atomic>

#include "engine/platform.h"
#include "engine/texture_io.h"

namespace eng {

namespace {
// Process-wide, so an id from before a service reset never names a new play.
std::atomic<AudioId> nextId{1};
}  // namespace

// Fetched once, so notifyFinished can post from a backend thread without looking up the platform.
// The queue must outlive the player.
AudioPlayer::AudioPlayer() : queue_(&Platform::instance().mainThreadQueue()) {}

// The backend goes first: it may still report ends while it shuts down.
AudioPlayer::~AudioPlayer() {
    backend_.reset();
}

void AudioPlayer::record(Record::Kind kind, AudioId id, const Play* play) {
    Record r{kind, id, {}, false, 0};
    if (play) {
        r.path = play->path;
        r.loop = play->loop;
        r.volume = play->volume;
    }
    // The book keeps the recent calls only: a desktop session plays sounds for hours.
    if (records_.size() >= kMaxRecords) records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
    // At 4096 entries the oldest 2048 are dropped first, so this one makes 2049.
    records_.push_back(std::move(r));
}

AudioId AudioPlayer::play(const std::string& path, bool loop, float volume) {
    std::string full = path.empty() ? std::string() : media::fullPath(path);
    if (full.empty()) {
        if (!path.empty()) log("AudioPlayer: no sound file \"" + path + "\"");
        return kInvalidAudioId;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The id is used up even if the backend refuses the file; such a play is neither stored nor
    // recorded.
    AudioId id = nextId++;
    if (backend_ && !backend_->start(id, full, loop, volume)) {
        log("AudioPlayer: cannot play \"" + path + "\"");
        return kInvalidAudioId;
    }
    // Stored only after the backend accepted it. The path is kept as the game gave it, not the
    // resolved one, and the finish callback receives that form.
    Play& p = plays_[id] = Play{path, loop, volume, AudioState::Playing, {}};
    order_.push_back(id);
    record(Record::Kind::Play, id, &p);
    return id;
}

void AudioPlayer::setVolume(AudioId id, float volume) {
    auto it = plays_.find(id);
    if (it == plays_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setVolume(id, it->second.volume);
    record(Record::Kind::Volume, id, &it->second);
}

float AudioPlayer::getVolume(AudioId id) const {
    auto it = plays_.find(id);
    return it == plays_.end() ? 0.0f : it->second.volume;
}

void AudioPlayer::pause(AudioId id) {
    auto it = plays_.find(id);
    // Pausing a play that is already paused reaches neither the backend nor the records.
    if (it == plays_.end() || it->second.state != AudioState::Playing) return;
    it->second.state = AudioState::Paused;
    if (backend_) backend_->pause(id);
    record(Record::Kind::Pause, id, &it->second);
}

void AudioPlayer::resume(AudioId id) {
    auto it = plays_.find(id);
    if (it == plays_.end() || it->second.state != AudioState::Paused) return;
    it->second.state = AudioState::Playing;
    if (backend_) backend_->resume(id);
    record(Record::Kind::Resume, id, &it->second);
}

void AudioPlayer::stop(AudioId id) {
    auto it = plays_.find(id);
    if (it == plays_.end()) return;
    if (backend_) backend_->stop(id);
    // Must come before the erase, since the record is copied from the entry `it` points to.
    record(Record::Kind::Stop, id, &it->second);
    plays_.erase(it);
    std::erase(order_, id);
}

void AudioPlayer::pauseAll() {
    // One record stands for the whole call, even with no plays; the single pauses below add none.
    record(Record::Kind::PauseAll, kInvalidAudioId);
    for (AudioId id : order_) {
        Play& p = plays_.at(id);
        if (p.state != AudioState::Playing) continue;
        p.state = AudioState::Paused;
        if (backend_) backend_->pause(id);
    }
}

void AudioPlayer::resumeAll() {
    record(Record::Kind::ResumeAll, kInvalidAudioId);
    for (AudioId id : order_) {
        Play& p = plays_.at(id);
        if (p.state != AudioState::Paused) continue;
        p.state = AudioState::Playing;
        if (backend_) backend_->resume(id);
    }
}

void AudioPlayer::stopAll() {
    record(Record::Kind::StopAll, kInvalidAudioId);
    if (backend_)
        for (AudioId id : order_) backend_->stop(id);
    plays_.clear();
    order_.clear();
}

AudioState AudioPlayer::getState(AudioId id) const {
    auto it = plays_.find(id);
    // No entry is ever stored as Stopped: a play that ended, was stopped or never existed is
    // simply absent.
    return it == plays_.end() ? AudioState::Stopped : it->second.state;
}

void AudioPlayer::setFinishCallback(AudioId id, FinishCallback done) {
    auto it = plays_.find(id);
    if (it != plays_.end()) it->second.done = std::move(done);
}

// Ends the current plays without callbacks or records. The old backend is told to stop them before
// it is replaced.
void AudioPlayer::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_)
        for (AudioId id : order_) backend_->stop(id);
    plays_.clear();
    order_.clear();
    backend_ = std::move(backend);
}

void AudioPlayer::notifyFinished(AudioId id) {
    // Captures the id, not `this`: the player may be gone or replaced by the time the queue
    // drains. As ids are unique in the process, a new player finds no entry for an old one.
    queue_->post([id] {
        if (AudioPlayer* player = AudioPlayer::current()) player->finished(id);
    });
}

void AudioPlayer::finished(AudioId id) {
    auto it = plays_.find(id);
    if (it == plays_.end()) return;  // stopped before the end was delivered
    // Moved out and erased before the callback runs, so the callback can start or stop plays
    // without invalidating what is in use here. Inside it, getState for this id already answers
    // Stopped.
    Play p = std::move(it->second);
    plays_.erase(it);
    std::erase(order_, id);
    record(Record::Kind::Finish, id, &p);
    if (p.done) p.done(id, p.path);
}

}  // namespace eng
