/*
 * Drives callbacks by marking and sweeping: removals set flags, and `compact`, run at the start of
 * `update`, takes out what is flagged. `targets_` finds a live target by key, while `order_` owns
 * the memory, so `updates_` can still point at a dropped target until the sweep. `update` calls
 * the per-frame updates first, then walks the targets' timers in arrival order, and last merges
 * updates that were added meanwhile.
 */
#include "engine/scheduler.h"

#include <algorithm>

namespace eng {

struct Scheduler::Timer {
    std::string key;
    SchedulerCallback fn;
    // `elapsed` counts towards `delay` while `waiting`, and towards `interval` after that.
    float interval = 0, delay = 0, elapsed = 0;
    unsigned repeat = 0, fired = 0;
    bool alive = true;
    bool waiting = true;  // the delay has not passed yet
};

struct Scheduler::Target {
    TimerTarget key{static_cast<const void*>(nullptr)};
    bool paused = false;
    bool dead = false;  // no longer in the map; freed by the next compaction
    std::vector<Timer> timers;
    bool timersDirty = false;
    bool hasUpdate = false;
    // Stays true after `unscheduleUpdate` until `compact` takes the pointer out, which prevents a
    // second entry and keeps the target from being freed while listed.
    bool inUpdateList = false;
    int priority = 0;
    uint64_t sequence = 0;
    SchedulerCallback updateFn;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Target* Scheduler::find(TimerTarget target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

Scheduler::Target& Scheduler::obtain(TimerTarget target, bool paused) {
    Target*& slot = targets_[target];
    if (!slot) {
        order_.push_back(std::make_unique<Target>());
        slot = order_.back().get();
        slot->key = target;
        slot->paused = paused;
    }
    return *slot;
}

// Cuts the target off from lookup at once but leaves its memory in `order_`. Scheduling the same
// target again before the next compaction builds a fresh entry beside the dead one.
void Scheduler::drop(Target* t) {
    for (Timer& timer : t->timers) timer.alive = false;
    t->timersDirty = true;
    if (t->hasUpdate) updatesDirty_ = true;
    t->hasUpdate = false;
    t->dead = true;
    targets_.erase(t->key);
}

void Scheduler::schedule(TimerTarget target, const std::string& key, SchedulerCallback fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!fn) return;
    Target& t = obtain(target, paused);
    for (Timer& old : t.timers) {
        // The old one may be running right now; retire it instead of overwriting its callback.
        if (old.alive && old.key == key) {
            old.alive = false;
            t.timersDirty = true;
        }
    }
    Timer timer;
    timer.key = key;
    timer.fn = std::move(fn);
    timer.interval = std::max(0.0f, interval);
    // `scheduleOnce` with a delay of 2 arrives as interval 0, repeat 0, and so fires once after 2
    // seconds. Without a delay the first wait is one interval.
    timer.delay = delay > 0 ? delay : timer.interval;
    timer.repeat = repeat;
    // Added while its target's timers run: it starts next frame (the loop stops at the old size).
    t.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(TimerTarget target, std::string_view key) {
    Target* t = find(target);
    if (!t) return;
    for (Timer& timer : t->timers) {
        if (timer.alive && timer.key == key) {
            timer.alive = false;
            t->timersDirty = true;
        }
    }
}

bool Scheduler::isScheduled(TimerTarget target, std::string_view key) const {
    Target* t = find(target);
    if (!t) return false;
    for (const Timer& timer : t->timers)
        if (timer.alive && timer.key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(TimerTarget target, int priority, SchedulerCallback fn, bool paused) {
    if (!fn) return;
    Target& t = obtain(target, paused);
    if (t.hasUpdate && t.priority != priority) updatesDirty_ = true;
    t.hasUpdate = true;
    t.priority = priority;
    t.updateFn = std::move(fn);
    // A target unscheduled and scheduled again before compaction is still listed, so it keeps its
    // old `sequence` and its place among equal priorities.
    if (!t.inUpdateList) {
        t.inUpdateList = true;
        t.sequence = nextSequence_++;
        (updating_ ? newUpdates_ : updates_).push_back(&t);
        updatesDirty_ = true;
    }
}

void Scheduler::unscheduleUpdate(TimerTarget target) {
    Target* t = find(target);
    if (!t || !t->hasUpdate) return;
    t->hasUpdate = false;
    updatesDirty_ = true;
}

bool Scheduler::hasUpdate(TimerTarget target) const {
    Target* t = find(target);
    return t && t->hasUpdate;
}

void Scheduler::unscheduleAllFor(TimerTarget target) {
    Target* t = find(target);
    if (!t) return;
    for (Timer& timer : t->timers) timer.alive = false;
    t->timersDirty = true;
    unscheduleUpdate(target);
}

void Scheduler::forgetTarget(TimerTarget target) {
    if (Target* t = find(target)) drop(t);
}

void Scheduler::unscheduleAll() {
    for (auto& t : order_)
        if (!t->dead) drop(t.get());
}

void Scheduler::pauseTarget(TimerTarget target) {
    // Creates an entry when there is none, so that timers scheduled later start out paused.
    obtain(target, true).paused = true;
}

void Scheduler::pauseKnownTarget(TimerTarget target) {
    if (Target* t = find(target)) t->paused = true;
}

void Scheduler::resumeTarget(TimerTarget target) {
    if (Target* t = find(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(TimerTarget target) const {
    Target* t = find(target);
    return t && t->paused;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& t : order_)
        for (const Timer& timer : t->timers) n += timer.alive ? 1 : 0;
    return n;
}

void Scheduler::compact() {
    if (updatesDirty_) {
        std::erase_if(updates_, [](Target* t) {
            if (t->hasUpdate && !t->dead) return false;
            // A dead target is freed from `order_` only once this is cleared, so this sweep has to
            // come before the one below.
            t->inUpdateList = false;
            return true;
        });
        std::stable_sort(updates_.begin(), updates_.end(), [](const Target* a, const Target* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
        });
        updatesDirty_ = false;
    }
    bool anyDead = false;
    for (auto& t : order_) {
        if (t->timersDirty) {
            std::erase_if(t->timers, [](const Timer& timer) { return !timer.alive; });
            t->timersDirty = false;
        }
        // A target with nothing scheduled and no pause to remember is dropped.
        if (!t->dead && !t->paused && t->timers.empty() && !t->inUpdateList) drop(t.get());
        anyDead = anyDead || (t->dead && !t->inUpdateList);
    }
    if (anyDead) std::erase_if(order_, [](const auto& t) { return t->dead && !t->inUpdateList; });
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    compact();
    updating_ = true;

    // `updates_` keeps its size here, since updates added by a callback go to `newUpdates_`; a
    // flag cleared by an earlier callback is seen before the call.
    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        Target* t = updates_[i];
        if (!t->hasUpdate || t->paused) continue;
        SchedulerCallback fn = t->updateFn;  // the update may reschedule itself
        fn(dt);
    }
    // Callbacks may append to `order_`, but the targets themselves stay put behind `unique_ptr`;
    // those appended now lie past `n`.
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        Target& t = *order_[i];
        if (!t.paused && !t.timers.empty()) runTimers(t, dt);
    }

    updating_ = false;
    if (!newUpdates_.empty()) {
        updates_.insert(updates_.end(), newUpdates_.begin(), newUpdates_.end());
        newUpdates_.clear();
        updatesDirty_ = true;
    }
}

// Advances each live timer by `dt` and fires it as often as that time covers. With interval 0.5,
// no delay and a `dt` of 1.2, the first wait leaves 0.7, the loop fires once more, and 0.2 is
// carried to the next frame.
void Scheduler::runTimers(Target& t, float dt) {
    // Index, never hold a reference across a callback: it may add timers and move the vector.
    auto fire = [&](size_t k, float tickDt) {
        Timer& timer = t.timers[k];
        ++timer.fired;
        // With `repeat` 2 the third firing exceeds it. The timer is retired before its callback
        // runs, so the callback sees the key as free and can schedule it again.
        if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) {
            timer.alive = false;
            t.timersDirty = true;
        }
        // The copy keeps the function alive if the callback grows `timers` and the vector moves.
        SchedulerCallback fn = timer.fn;
        fn(tickDt);
    };
    for (size_t k = 0, m = t.timers.size(); k < m; ++k) {
        if (!t.timers[k].alive) continue;
        Timer& timer = t.timers[k];
        timer.elapsed += dt;
        if (timer.waiting) {
            if (timer.elapsed < timer.delay) continue;
            timer.waiting = false;
            timer.elapsed -= timer.delay;
            fire(k, timer.interval > 0 ? timer.interval : dt);
        } else if (timer.interval <= 0) {
            timer.elapsed = 0;
            fire(k, dt);
            continue;
        }
        // Interval timers catch up on every interval this frame covered.
        while (t.timers[k].alive && !t.paused && t.timers[k].interval > 0 &&
               t.timers[k].elapsed >= t.timers[k].interval) {
            // Taken off before the call, and indexed afresh because the last callback may have
            // moved the vector. Pausing the target or unscheduling the key from the callback ends
            // the catch-up.
            t.timers[k].elapsed -= t.timers[k].interval;
            fire(k, t.timers[k].interval);
        }
        if (t.timers[k].alive && t.timers[k].interval <= 0) t.timers[k].elapsed = 0;
    }
}

}  // namespace eng
