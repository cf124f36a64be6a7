#pragma once
// Per-frame updates and keyed timers for any target.
//
// A target is an engine object (a node, which schedules itself through Node::schedule) or
// a plain object outside the scene graph. Engine objects are filed under their object
// number, which is never reused: an object born where a freed one lay starts with nothing
// scheduled and not paused. Plain objects are filed under their address, so their owner
// forgets them (`forgetTarget`) before they go. Plain targets are never paused unless
// someone calls `pauseTarget`; nodes pause and resume theirs as they leave and enter the
// running state. A target's pause state outlives its timers until `forgetTarget`.
//
// Timers are keyed by (target, key). Scheduling a key that is already scheduled replaces
// the timer (new callback, interval, repeat and delay). A timer fires first after `delay`,
// or after one `interval` when there is no delay (an every-frame timer without delay fires
// on the next update), and then every `interval` seconds (0: every frame), `repeat`
// more times after the first (kRepeatForever: until unscheduled). When one frame covers
// several intervals the timer fires several times in that frame, each with `interval` as
// its dt, so long frames lose no ticks. The callback of an every-frame timer and of an
// update gets the frame's dt.
//
// Everything may be scheduled and unscheduled from inside a callback: new timers and
// updates start on the next frame; removed ones never run again.
//
// `update(dt)` multiplies dt by the time scale first; everything it runs sees scaled time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"

namespace eng {

using SchedulerCallback = std::function<void(float dt)>;

// What timers are filed under: an engine object by its object number, anything else by
// its address. A pointer to an engine object always takes the first form.
class TimerTarget {
public:
    TimerTarget(const Ref* object) : key_(object ? object->objectId() : 0), isObject_(object != nullptr) {}
    TimerTarget(const void* address) : key_(reinterpret_cast<uintptr_t>(address)), isObject_(false) {}
    bool operator==(const TimerTarget&) const = default;
    size_t hash() const { return std::hash<uint64_t>()(key_ * 2 + (isObject_ ? 1 : 0)); }

private:
    uint64_t key_;
    bool isObject_;
};

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // `paused` applies only when the target is new to the scheduler; a known target keeps
    // its pause state.
    void schedule(TimerTarget target, const std::string& key, SchedulerCallback fn, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void scheduleOnce(TimerTarget target, const std::string& key, SchedulerCallback fn, float delay,
                      bool paused = false) {
        schedule(target, key, std::move(fn), 0, 0, delay, paused);
    }
    void unschedule(TimerTarget target, std::string_view key);
    bool isScheduled(TimerTarget target, std::string_view key) const;

    // One per-frame update per target; lower priorities run first, equal ones in the order
    // they were scheduled. Updates run before timers.
    void scheduleUpdate(TimerTarget target, int priority, SchedulerCallback fn, bool paused = false);
    void unscheduleUpdate(TimerTarget target);
    bool hasUpdate(TimerTarget target) const;

    // Removes every timer and the update of the target; it stays paused if it was.
    void unscheduleAllFor(TimerTarget target);
    // Removes the target completely, pause state included.
    void forgetTarget(TimerTarget target);
    void unscheduleAll();

    void pauseTarget(TimerTarget target);
    // Pauses only a target the scheduler knows (nodes use this; they pass their pause state
    // when they schedule, so nothing is kept for nodes that never schedule).
    void pauseKnownTarget(TimerTarget target);
    void resumeTarget(TimerTarget target);
    bool isTargetPaused(TimerTarget target) const;

    void update(float dt);

    size_t timerCount() const;

private:
    struct Timer;
    struct Target;
    struct TargetHash {
        size_t operator()(const TimerTarget& t) const { return t.hash(); }
    };
    Target* find(TimerTarget target) const;
    Target& obtain(TimerTarget target, bool paused);
    void drop(Target* t);
    void compact();
    void runTimers(Target& t, float dt);

    // Removal only marks; memory is reclaimed at the start of the next update, so nothing a
    // running callback may still touch goes away under it, and removing many targets costs
    // one pass, not one per target.
    float timeScale_ = 1;
    bool updating_ = false;
    bool updatesDirty_ = false;
    std::unordered_map<TimerTarget, Target*, TargetHash> targets_;
    std::vector<std::unique_ptr<Target>> order_;  // owns targets; arrival order
    std::vector<Target*> updates_;                // targets with an update, sorted by priority
    std::vector<Target*> newUpdates_;             // scheduled while updating; merged afterwards
    uint64_t nextSequence_ = 0;
};

}  // namespace eng
