#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <utility>

#include "engine/platform.h"

namespace eng {

namespace {
// The mixer's end callbacks carry no user data: they find the backend here.
std::atomic<MixerAudioBackend*> live{nullptr};
constexpr int kStartChannels = 32;

int mixVolume(float v) {
    return int(v * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (live.load()) {
        log("MixerAudioBackend: the mixer is open already");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("MixerAudioBackend: no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(std::string("MixerAudioBackend: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kStartChannels);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    live = b.get();
    Mix_ChannelFinished(&MixerAudioBackend::channelFinished);
    Mix_HookMusicFinished(&MixerAudioBackend::musicFinished);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    live = nullptr;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::channelFinished(int channel) {
    MixerAudioBackend* self = live.load();
    if (!self) return;
    AudioId id = kInvalidAudioId;
    {
        std::lock_guard lock(self->mutex_);
        auto it = self->byChannel_.find(channel);
        if (it == self->byChannel_.end()) return;
        id = it->second;
        self->byChannel_.erase(it);
    }
    if (AudioPlayer* p = AudioPlayer::current()) p->notifyFinished(id);
}

void MixerAudioBackend::musicFinished() {
    MixerAudioBackend* self = live.load();
    if (!self) return;
    AudioId id;
    {
        std::lock_guard lock(self->mutex_);
        id = std::exchange(self->musicId_, kInvalidAudioId);
    }
    if (id != kInvalidAudioId)
        if (AudioPlayer* p = AudioPlayer::current()) p->notifyFinished(id);
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
    if (!c) {
        log("MixerAudioBackend: cannot read \"" + fullPath + "\": " + Mix_GetError());
        return nullptr;
    }
    return chunks_[fullPath] = c;
}

// The mixer calls the end callbacks with its own lock held, and its functions take that
// lock, so `mutex_` is never held while calling the mixer. A play is booked on its channel
// (or the music stream) before it starts, so even a sound that ends at once reports its end.
bool MixerAudioBackend::start(AudioId id, const std::string& fullPath, bool loop, float volume) {
    if (loop && bookMusic(id)) {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (music_) {
            Mix_VolumeMusic(mixVolume(volume));
            if (Mix_PlayMusic(music_, -1) == 0) return true;
        }
        std::lock_guard lock(mutex_);
        musicId_ = kInvalidAudioId;
        // Not streamable: it may still play as an effect.
    }
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return false;
    int channel = bookChannel(id);
    if (channel < 0 || Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        log(std::string("MixerAudioBackend: cannot play \"") + fullPath + "\": " + Mix_GetError());
        std::lock_guard lock(mutex_);
        byChannel_.erase(channel);
        return false;
    }
    Mix_Volume(channel, mixVolume(volume));
    return true;
}

bool MixerAudioBackend::bookMusic(AudioId id) {
    std::lock_guard lock(mutex_);
    if (musicId_ != kInvalidAudioId) return false;
    musicId_ = id;
    return true;
}

int MixerAudioBackend::bookChannel(AudioId id) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int count = Mix_AllocateChannels(-1);
        for (int c = 0; c < count; ++c) {
            if (Mix_Playing(c)) continue;
            std::lock_guard lock(mutex_);
            // A channel still booked is ending right now; its end has not been reported yet.
            if (byChannel_.count(c)) continue;
            byChannel_[c] = id;
            return c;
        }
        // Every channel busy: twice as many.
        Mix_AllocateChannels(count * 2);
    }
    return -1;
}

int MixerAudioBackend::channelOf(AudioId id) const {
    std::lock_guard lock(mutex_);
    if (id == musicId_) return kMusic;
    for (auto& [channel, playing] : byChannel_)
        if (playing == id) return channel;
    return -1;
}

void MixerAudioBackend::setVolume(AudioId id, float volume) {
    int c = channelOf(id);
    if (c == kMusic)
        Mix_VolumeMusic(mixVolume(volume));
    else if (c >= 0)
        Mix_Volume(c, mixVolume(volume));
}

void MixerAudioBackend::pause(AudioId id) {
    int c = channelOf(id);
    if (c == kMusic)
        Mix_PauseMusic();
    else if (c >= 0)
        Mix_Pause(c);
}

void MixerAudioBackend::resume(AudioId id) {
    int c = channelOf(id);
    if (c == kMusic)
        Mix_ResumeMusic();
    else if (c >= 0)
        Mix_Resume(c);
}

void MixerAudioBackend::stop(AudioId id) {
    int c = channelOf(id);
    {
        // Forgotten first, so the halt below reports no end.
        std::lock_guard lock(mutex_);
        if (c == kMusic)
            musicId_ = kInvalidAudioId;
        else if (c >= 0)
            byChannel_.erase(c);
    }
    if (c == kMusic)
        Mix_HaltMusic();
    else if (c >= 0)
        Mix_HaltChannel(c);
}

}  // namespace eng
