#pragma once
// Actions: changes of a node over time, stepped once per frame by the action manager.
//
// Kinds:
// - `ActionInterval` lasts `duration` seconds. Each step adds the frame's dt to the elapsed
//   time and calls `update(t)` with t = elapsed / duration clamped to [0, 1]; a zero
//   duration reaches t = 1 on the first step. The first step already uses its full dt, so
//   an action run before a step of 0.5 s is half-way through a 1 s duration after it.
// - `ActionInstant` does its work in its first step (`update(1)`) and is then done.
// - Composites (Sequence, Spawn, Repeat, RepeatForever, Speed) drive their inner actions
//   through `update`, starting and stopping each exactly once per run.
//
// Every action can be cloned (a fresh copy that has never run); `reverse` answers the
// opposite action, or null for kinds that have none (CallFunc, RemoveSelf, absolute
// "To" actions). A tag (kNoTag by default) lets callers find and stop actions in groups.
// The target is a raw pointer, valid while the action runs: the manager keeps the target
// alive while it steps it.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    virtual RefPtr<Action> clone() const = 0;
    virtual RefPtr<Action> reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the state at progress t in [0, 1] (eased progress may leave that range).
    virtual void update(float t) {}
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // clone() and reverse() typed for composing: Sequence::create({a, a->reverseTimed()}).
    RefPtr<FiniteTimeAction> cloneTimed() const;
    RefPtr<FiniteTimeAction> reverseTimed() const;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    float elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    bool done_ = false;
};

using ActionList = std::vector<RefPtr<FiniteTimeAction>>;

// Runs its actions one after another; its duration is their sum.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(ActionList actions);
    RefPtr<Action> clone() const override;
    // The reversed actions in reverse order; null when one of them has no reverse.
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    explicit Sequence(ActionList actions);

private:
    ActionList actions_;
    std::vector<float> ends_;  // end time of each action within the sequence
    size_t current_ = 0;       // the action in progress
    bool currentStarted_ = false;
};

// Runs its actions together; its duration is the longest of theirs. Each action ends at its
// own duration.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(ActionList actions);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    explicit Spawn(ActionList actions);

private:
    ActionList actions_;
    std::vector<char> finished_;
};

// Runs its action `times` times back to back; duration = times * the action's duration.
// Work per frame is bounded: together with the repeats nested in it, one update starts at
// most a few thousand runs, and the runs due beyond those are skipped (which only happens
// when the action takes next to no time).
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Repeat(RefPtr<FiniteTimeAction> action, unsigned times);

private:
    // Counts the runs up to `runs` as done without running them.
    void skipRunsUntil(unsigned runs);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Restarts its action whenever it ends, carrying the time left over into the next run;
// never done.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<ActionInterval> action);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

    explicit RepeatForever(RefPtr<ActionInterval> action);

private:
    RefPtr<ActionInterval> inner_;
};

// Steps its action with dt multiplied by `speed` (the per-action time scale).
class Speed : public Action {
public:
    static RefPtr<Speed> create(RefPtr<Action> action, float speed);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override { inner_->step(dt * speed_); }
    bool isDone() const override { return inner_->isDone(); }
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

    Speed(RefPtr<Action> action, float speed);

private:
    RefPtr<Action> inner_;
    float speed_;
};

// Waits; does nothing else.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float seconds) { return make<DelayTime>(seconds); }
    RefPtr<Action> clone() const override { return create(duration_); }
    RefPtr<Action> reverse() const override { return create(duration_); }
    explicit DelayTime(float seconds) : ActionInterval(seconds) {}
};

// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }
    RefPtr<Action> clone() const override { return create(fn_); }
    void update(float t) override;
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

private:
    std::function<void()> fn_;
};

// Removes its target from the parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true) { return make<RemoveSelf>(cleanup); }
    RefPtr<Action> clone() const override { return create(cleanup_); }
    void update(float t) override;
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

private:
    bool cleanup_;
};

// Makes the target visible or hidden; each is the other's reverse.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create() { return make<Show>(); }
    RefPtr<Action> clone() const override { return create(); }
    RefPtr<Action> reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create() { return make<Hide>(); }
    RefPtr<Action> clone() const override { return create(); }
    RefPtr<Action> reverse() const override { return Show::create(); }
    void update(float t) override;
};

// Moves by `delta` over the duration. Moves running together on one node add up: each
// step applies only the change since its previous step, so another action (or code)
// moving the node meanwhile is kept.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta) { return make<MoveBy>(duration, delta); }
    RefPtr<Action> clone() const override { return create(duration_, delta_); }
    RefPtr<Action> reverse() const override { return create(duration_, -delta_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

protected:
    Vec2 delta_, start_, previous_;
};

// Moves to `end`; the distance is taken when the action starts.
class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 end) { return make<MoveTo>(duration, end); }
    RefPtr<Action> clone() const override { return create(duration_, end_); }
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    MoveTo(float duration, Vec2 end) : MoveBy(duration, Vec2()), end_(end) {}

private:
    Vec2 end_;
};

}  // namespace eng
