#pragma once
// The skeleton-animation node: a stand-in that keeps the whole animation state (tracks,
// queues, cross-fade times, skin, flip, debug flags, time scale) and can be asked about it,
// without deforming any mesh. Drawing is a placeholder left to the desktop backend.
//
// Skeleton file (JSON, our own format):
//     { "animations": { "idle": 1.0, "walk": 0.8, "die": 1.25 },
//       "skins": ["default", "gold"],
//       "defaultMix": 0.1 }
// "animations" maps each name to its duration in seconds (required, at least one);
// "skins" and "defaultMix" are optional. The first skin, if any, is in use from the start.
// Atlas file (text, our own format): one page image per line, relative to the atlas file;
// blank lines and lines starting with "#" are skipped. Pages load through the texture
// cache; a missing page is logged and does not stop the node.
//
// Tracks are numbered from 0 (the default track). On each track:
// - `setAnimation` replaces what plays now and forgets the queue.
// - `addAnimation` queues an entry after the last one. With `delay` > 0 it starts once the
//   entry before it has played that long; otherwise when the entry before it completes a
//   pass (the end of a non-looping one, the end of the current loop of a looping one). On an
//   empty track it starts after `delay` seconds (at once when `delay` <= 0).
// - A non-looping entry with nothing queued completes at its duration and leaves the track
//   empty. Listeners hear start, complete (once per pass) and end (replaced, cleared or
//   finished), in that order for one entry.
// Time: `update(dt)` (the per-frame update, running while the node runs) advances every
// track by dt times the time scale.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

struct SkeletonAnimationInfo {
    std::string name;
    float duration = 0;
};

// What a skeleton file holds; none when the text is not one.
struct SkeletonData {
    std::vector<SkeletonAnimationInfo> animations;  // in file order
    std::vector<std::string> skins;
    float defaultMix = 0;

    static std::optional<SkeletonData> parse(std::string_view json);
    const SkeletonAnimationInfo* find(std::string_view name) const;
};

// Page image names of an atlas file, in order.
std::vector<std::string> parseSkeletonAtlas(std::string_view text);

class SkeletonNode : public Node {
public:
    struct TrackEntry {
        std::string animation;
        float duration = 0;
        bool loop = false;
        float delay = 0;        // queued entries: see the header comment
        float time = 0;         // seconds played
        float mixDuration = 0;  // cross-fade from the entry it replaced
    };
    enum class EventKind : uint8_t { Start, Complete, End };
    using Listener = std::function<void(int track, const std::string& animation, EventKind kind)>;

    // Null (and a log line) when either file cannot be read or the skeleton is malformed.
    static RefPtr<SkeletonNode> create(const std::string& skeletonFile, const std::string& atlasFile);
    static RefPtr<SkeletonNode> create(SkeletonData data, std::vector<RefPtr<Texture>> pages = {});

    const SkeletonData& getData() const { return data_; }
    bool hasAnimation(std::string_view name) const { return data_.find(name) != nullptr; }
    const std::vector<RefPtr<Texture>>& getAtlasPages() const { return pages_; }

    // --- tracks; false when the animation is unknown (the track is unchanged)
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // What plays on the track now; null when it is empty.
    const TrackEntry* getCurrent(int track = 0) const;
    // The name of what plays on the track now; "" when it is empty.
    std::string getCurrentAnimation(int track = 0) const;
    size_t getQueuedCount(int track = 0) const;
    void clearTrack(int track);
    void clearTracks();

    // --- cross-fades: per ordered pair, else the default
    void setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const std::string& from, const std::string& to) const;
    void setDefaultMix(float seconds) { data_.defaultMix = seconds; }

    // --- look
    // False (skin unchanged) for a name the skeleton lacks; "" takes the skin off.
    bool setSkin(const std::string& name);
    const std::string& getSkin() const { return skin_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool getFlipX() const { return flipX_; }
    void setDebugBonesEnabled(bool on) { debugBones_ = on; }
    bool getDebugBonesEnabled() const { return debugBones_; }
    void setDebugSlotsEnabled(bool on) { debugSlots_ = on; }
    bool getDebugSlotsEnabled() const { return debugSlots_; }
    void setTimeScale(float s) { timeScale_ = s > 0 ? s : 0; }
    float getTimeScale() const { return timeScale_; }

    void setListener(Listener l) { listener_ = std::move(l); }

    void update(float dt) override;

private:
    struct Track {
        bool active = false;
        TrackEntry current;
        std::deque<TrackEntry> queue;
        float idle = 0;  // time an empty track has waited for its first queued entry
    };
    SkeletonNode(SkeletonData data, std::vector<RefPtr<Texture>> pages);

    Track& track(int index);
    const Track* findTrack(int index) const;
    TrackEntry entryFor(const SkeletonAnimationInfo& info, bool loop, float delay) const;
    void start(int index, Track& t, TrackEntry entry, const std::string* replacing);
    void end(int index, Track& t);
    void advance(int index, Track& t, float dt);
    // Plays the current entry for `dt`, reporting the passes it completes.
    void play(int index, Track& t, float dt);
    void emit(int track, const std::string& animation, EventKind kind);

    SkeletonData data_;
    std::vector<RefPtr<Texture>> pages_;
    std::map<int, Track> tracks_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    std::string skin_;
    bool flipX_ = false, debugBones_ = false, debugSlots_ = false;
    float timeScale_ = 1;
    Listener listener_;
};

}  // namespace eng
