/*
 * Reads skeleton and atlas files and runs the animation state of a SkeletonNode: which entry plays
 * on each track, what is queued, and which events the listener hears. Each update passes scaled
 * time to advance(), which splits it at the points where entries change; play() moves the current
 * entry's clock and reports completed passes, while start() and end() switch entries. Events are
 * emitted synchronously in the middle of this work, and the listener may call back into the node.
 * So names are copied before an emit, and track state is tested again after it.
 */
#include "engine/skeleton.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/platform.h"
#include "engine/texture_io.h"

namespace eng {

// ---------------------------------------------------------------- files

std::optional<SkeletonData> SkeletonData::parse(std::string_view json) {
    rapidjson::Document doc;
    // Iterative parsing: a hostile file cannot nest deep enough to exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    auto anims = doc.FindMember("animations");
    if (anims == doc.MemberEnd() || !anims->value.IsObject()) return std::nullopt;
    SkeletonData data;
    for (const auto& m : anims->value.GetObject()) {
        // An entry with an unusable duration is skipped rather than failing the file; the file
        // fails only if no entry is left.
        if (!m.value.IsNumber()) continue;
        float d = m.value.GetFloat();
        if (!std::isfinite(d) || d < 0) continue;
        std::string name(m.name.GetString(), m.name.GetStringLength());
        if (data.find(name)) continue;  // the first of two equal names wins
        data.animations.push_back({std::move(name), d});
    }
    if (data.animations.empty()) return std::nullopt;
    if (auto skins = doc.FindMember("skins"); skins != doc.MemberEnd() && skins->value.IsArray()) {
        for (const auto& s : skins->value.GetArray())
            if (s.IsString()) data.skins.emplace_back(s.GetString(), s.GetStringLength());
    }
    if (auto mix = doc.FindMember("defaultMix"); mix != doc.MemberEnd() && mix->value.IsNumber())
        data.defaultMix = std::max(0.0f, mix->value.GetFloat());
    return data;
}

const SkeletonAnimationInfo* SkeletonData::find(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::vector<std::string> parseSkeletonAtlas(std::string_view text) {
    std::vector<std::string> pages;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        // On a last line without a newline, nl is npos and substr takes all the rest.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
        // Tested after trimming, so an indented "#" line is a comment too, and a "\r" left by
        // Windows line ends does not make a blank line a page.
        if (line.empty() || line.front() == '#') continue;
        pages.emplace_back(line);
    }
    return pages;
}

// ---------------------------------------------------------------- node

SkeletonNode::SkeletonNode(SkeletonData data, std::vector<RefPtr<Texture>> pages)
    : data_(std::move(data)), pages_(std::move(pages)) {
    if (!data_.skins.empty()) skin_ = data_.skins.front();
}

RefPtr<SkeletonNode> SkeletonNode::create(SkeletonData data, std::vector<RefPtr<Texture>> pages) {
    // Holds for both ways of creating a node: one without animations is not built.
    if (data.animations.empty()) return nullptr;
    auto node = RefPtr<SkeletonNode>::adopt(new SkeletonNode(std::move(data), std::move(pages)));
    node->scheduleUpdate();  // waits, paused, until the node runs
    return node;
}

RefPtr<SkeletonNode> SkeletonNode::create(const std::string& skeletonFile, const std::string& atlasFile) {
    auto json = media::readText(skeletonFile);
    if (!json) {
        log("SkeletonNode: cannot read skeleton \"" + skeletonFile + "\"");
        return nullptr;
    }
    auto data = SkeletonData::parse(*json);
    if (!data) {
        log("SkeletonNode: \"" + skeletonFile + "\" is not a skeleton file");
        return nullptr;
    }
    auto atlas = media::readText(atlasFile);
    if (!atlas) {
        log("SkeletonNode: cannot read atlas \"" + atlasFile + "\"");
        return nullptr;
    }
    std::vector<RefPtr<Texture>> pages;
    for (const std::string& page : parseSkeletonAtlas(*atlas)) {
        // Page names are resolved against the atlas file's folder, not the skeleton's.
        if (Texture* t = TextureCache::instance().addImage(media::besideFile(atlasFile, page)))
            pages.emplace_back(t);
        else
            log("SkeletonNode: atlas \"" + atlasFile + "\" lacks its page \"" + page + "\"");
    }
    return create(std::move(*data), std::move(pages));
}

SkeletonNode::Track& SkeletonNode::track(int index) {
    // Creates an empty track on first use. References into a std::map stay valid when others are
    // added, so a listener may open new tracks while a caller still holds this one.
    return tracks_[index];
}

// Looks up without creating, so asking about an unused track leaves the map alone.
const SkeletonNode::Track* SkeletonNode::findTrack(int index) const {
    auto it = tracks_.find(index);
    return it == tracks_.end() ? nullptr : &it->second;
}

SkeletonNode::TrackEntry SkeletonNode::entryFor(const SkeletonAnimationInfo& info, bool loop,
                                                float delay) const {
    TrackEntry e;
    e.animation = info.name;
    e.duration = info.duration;
    e.loop = loop;
    e.delay = delay;
    return e;
}

void SkeletonNode::emit(int track, const std::string& animation, EventKind kind) {
    if (listener_) {
        Listener keep = listener_;  // the listener may replace itself
        keep(track, animation, kind);
    }
}

// Makes an entry current and announces it last, when the track is already complete, so the
// listener can query or change it. `replacing` names the entry to fade from; null means no
// cross-fade.
void SkeletonNode::start(int index, Track& t, TrackEntry entry, const std::string* replacing) {
    entry.time = 0;
    entry.mixDuration = replacing ? getMix(*replacing, entry.animation) : 0;
    t.current = std::move(entry);
    t.active = true;
    t.idle = 0;
    // A copy, because the listener may replace t.current while the name is still in use.
    std::string name = t.current.animation;
    emit(index, name, EventKind::Start);
}

// Empties the track before emitting End, so the listener sees no current animation and may start
// another. A track that is already empty emits nothing. The queue is left to the caller.
void SkeletonNode::end(int index, Track& t) {
    if (!t.active) return;
    t.active = false;
    std::string name = std::move(t.current.animation);
    t.current = TrackEntry{};
    emit(index, name, EventKind::End);
}

bool SkeletonNode::setAnimation(int index, const std::string& name, bool loop) {
    // Looked up before the track is touched, so an unknown name changes nothing and fires no
    // event.
    const SkeletonAnimationInfo* info = data_.find(name);
    if (!info) return false;
    Track& t = track(index);
    t.queue.clear();
    std::optional<std::string> from;
    if (t.active) {
        // Copied before end() clears the entry, since start() needs the old name to find the
        // cross-fade time.
        from = t.current.animation;
        end(index, t);
    }
    start(index, t, entryFor(*info, loop, 0), from ? &*from : nullptr);
    return true;
}

bool SkeletonNode::addAnimation(int index, const std::string& name, bool loop, float delay) {
    const SkeletonAnimationInfo* info = data_.find(name);
    if (!info) return false;
    Track& t = track(index);
    // On an empty track without a delay the entry starts inside this call, so the listener hears
    // Start before it returns.
    if (!t.active && t.queue.empty() && delay <= 0) {
        start(index, t, entryFor(*info, loop, 0), nullptr);
        return true;
    }
    // The wait of an empty track counts from its first queued entry; time left from an earlier,
    // cleared wait must not shorten it.
    if (!t.active && t.queue.empty()) t.idle = 0;
    t.queue.push_back(entryFor(*info, loop, delay));
    return true;
}

const SkeletonNode::TrackEntry* SkeletonNode::getCurrent(int index) const {
    const Track* t = findTrack(index);
    return t && t->active ? &t->current : nullptr;
}

std::string SkeletonNode::getCurrentAnimation(int index) const {
    const TrackEntry* e = getCurrent(index);
    return e ? e->animation : std::string();
}

size_t SkeletonNode::getQueuedCount(int index) const {
    const Track* t = findTrack(index);
    return t ? t->queue.size() : 0;
}

void SkeletonNode::clearTrack(int index) {
    // Uses find() so that clearing an unused track does not create it.
    auto it = tracks_.find(index);
    if (it == tracks_.end()) return;
    it->second.queue.clear();
    end(index, it->second);
}

void SkeletonNode::clearTracks() {
    for (auto& [index, t] : tracks_) {
        t.queue.clear();
        end(index, t);
    }
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
    // Anything not above zero is stored as 0, which is an explicit hard cut for this pair and
    // still overrides the default mix.
    mixes_[{from, to}] = seconds > 0 ? seconds : 0;
}

float SkeletonNode::getMix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? data_.defaultMix : it->second;
}

bool SkeletonNode::setSkin(const std::string& name) {
    if (!name.empty() && std::find(data_.skins.begin(), data_.skins.end(), name) == data_.skins.end())
        return false;
    skin_ = name;
    return true;
}

// ---------------------------------------------------------------- time

void SkeletonNode::play(int index, Track& t, float dt) {
    TrackEntry& cur = t.current;
    // Passes are found by comparing the clock before and after the step, so each is reported in
    // the step that crosses its end.
    const float before = cur.time;
    cur.time += dt;
    if (cur.duration <= 0) {
        // A zero-length one-shot with nothing queued completes and ends at once. A zero-length
        // loop stays on the track without Complete events, as passes of no length cannot be
        // counted.
        if (!cur.loop && t.queue.empty()) {
            std::string name = cur.animation;
            emit(index, name, EventKind::Complete);
            end(index, t);
        }
        return;
    }
    if (cur.loop) {
        // A long frame can complete several passes; report each one.
        // In double, as a file may give a duration so short that the float quotient is inf.
        double passes =
            std::floor(double(cur.time) / cur.duration) - std::floor(double(before) / cur.duration);
        std::string name = cur.animation;
        // With a duration of 0.8, going from 0.5 to 1.7 seconds gives floor(2.125) - floor(0.625)
        // = 2 passes. The cap bounds the callbacks in one step and keeps the conversion to long in
        // range.
        const long reported = passes > 0 ? long(std::min(passes, 64.0)) : 0;
        for (long i = 0; i < reported; ++i) emit(index, name, EventKind::Complete);
        return;
    }
    // True only in the step that crosses the end, so an entry held past its duration by a queued
    // delay does not complete twice.
    if (before < cur.duration && cur.time >= cur.duration) {
        std::string name = cur.animation;
        // Read before the emit: an entry that the listener queues during Complete does not keep
        // this one from ending.
        bool last = t.queue.empty();
        emit(index, name, EventKind::Complete);
        // The listener may have replaced the entry; end only the one that completed.
        if (last && t.active && t.current.animation == name && t.current.time >= t.current.duration)
            end(index, t);
    }
}

void SkeletonNode::advance(int index, Track& t, float dt) {
    // Time not yet spent. Each switch takes only what it needs and hands the rest to the next
    // entry, so long frames do not make the track drift.
    float remaining = dt;
    // Each turn starts an entry from the queue, so the queue's length bounds the turns;
    // the cap guards against a listener that keeps queueing.
    for (int turn = 0; turn < 256; ++turn) {
        if (!t.active) {
            if (t.queue.empty()) return;
            const float wait = std::max(0.0f, t.queue.front().delay);
            if (t.idle + remaining < wait) {
                t.idle += remaining;
                return;
            }
            // Only the missing part of the wait is used up. With a delay of 0.5, 0.4 already
            // waited and 0.3 to spend, 0.1 goes to the wait and 0.2 plays the new entry.
            remaining -= std::max(0.0f, wait - t.idle);
            TrackEntry next = std::move(t.queue.front());
            t.queue.pop_front();
            start(index, t, std::move(next), nullptr);
            continue;
        }
        if (!t.queue.empty()) {
            const TrackEntry& cur = t.current;
            const TrackEntry& next = t.queue.front();
            // The point on the current entry's clock where its present pass ends. A loop of 0.8
            // seconds at time 1.0 gives (1 + 1) * 0.8 = 1.6; a zero-length entry can be followed
            // at once.
            float passEnd = cur.duration;
            if (cur.duration <= 0)
                passEnd = cur.time;
            else if (cur.loop)
                passEnd = (std::floor(cur.time / cur.duration) + 1) * cur.duration;
            // A positive delay is measured from the start of the current entry, not from the end
            // of its pass.
            const float startAt = next.delay > 0 ? next.delay : passEnd;
            if (cur.time + remaining >= startAt) {
                // Zero when the start point has already passed, as when an entry is queued behind
                // one that has played longer than the delay; the switch then happens at once.
                const float used = std::max(0.0f, startAt - cur.time);
                play(index, t, used);
                remaining -= used;
                // play() may have called the listener, which can clear the track or its queue, so
                // both are tested again before the front is used.
                if (!t.active || t.queue.empty()) continue;
                std::string from = t.current.animation;
                end(index, t);
                if (t.queue.empty()) continue;  // the end listener took the queue away
                // Taken off the queue before start(), whose event may lead the listener to change
                // the queue.
                TrackEntry e = std::move(t.queue.front());
                t.queue.pop_front();
                start(index, t, std::move(e), &from);
                continue;
            }
        }
        play(index, t, remaining);
        return;
    }
}

void SkeletonNode::update(float dt) {
    const float scaled = dt * timeScale_;
    // A zero time scale pauses every track, and time does not run backwards.
    if (scaled <= 0) return;
    // Listeners may add tracks during this loop: inserting into a std::map keeps its iterators
    // valid, and clearing a track empties it without erasing it from the map.
    for (auto& [index, t] : tracks_) advance(index, t, scaled);
}

}  // namespace eng
