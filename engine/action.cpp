#include "engine/action.h"

#include <algorithm>

#include "engine/node.h"

namespace eng {

namespace {
RefPtr<FiniteTimeAction> asTimed(RefPtr<Action> a) {
    return RefPtr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(a.get()));
}

ActionList cloneAll(const ActionList& list) {
    ActionList out;
    out.reserve(list.size());
    for (const auto& a : list) out.push_back(a->cloneTimed());
    return out;
}

// Drops null entries so a composite never steps nothing.
ActionList withoutNulls(ActionList list) {
    std::erase_if(list, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    return list;
}

// How many runs of their actions the repeats nested in one outermost update may start
// together. A repeat of an action that takes (next to) no time finishes many runs per
// frame; content may ask for billions, or nest such repeats, which would freeze the frame.
// Runs beyond the budget are dropped, as a skeleton drops the passes of a loop beyond its
// cap, and the repeat carries on from where its time says it should be.
constexpr unsigned kRepeatRunsPerUpdate = 4096;

// The budget is shared by every repeat nested in the outermost one (actions run on the
// main thread only); it is filled again when the outermost update begins.
class RepeatBudget {
public:
    RepeatBudget() {
        if (depth_++ == 0) left_ = kRepeatRunsPerUpdate;
    }
    ~RepeatBudget() { --depth_; }
    RepeatBudget(const RepeatBudget&) = delete;
    RepeatBudget& operator=(const RepeatBudget&) = delete;

    // Takes one run; false when none is left.
    bool take() {
        if (left_ == 0) return false;
        --left_;
        return true;
    }

private:
    static inline thread_local int depth_ = 0;
    static inline thread_local unsigned left_ = 0;
};
}  // namespace

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneTimed() const {
    return asTimed(clone());
}
RefPtr<FiniteTimeAction> FiniteTimeAction::reverseTimed() const {
    return asTimed(reverse());
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    if (duration_ <= 0) elapsed_ = std::max(elapsed_, 0.0f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    done_ = true;
    update(1);
}

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(ActionList actions) : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
    float end = 0;
    for (const auto& a : actions_) ends_.push_back(end += a->getDuration());
    duration_ = end;
}

RefPtr<Sequence> Sequence::create(ActionList actions) {
    return make<Sequence>(std::move(actions));
}

RefPtr<Action> Sequence::clone() const {
    return create(cloneAll(actions_));
}

RefPtr<Action> Sequence::reverse() const {
    ActionList out;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        RefPtr<FiniteTimeAction> r = asTimed((*it)->reverse());
        if (!r) return nullptr;
        out.push_back(r);
    }
    return create(std::move(out));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    float now = t * duration_;
    // Finish every action whose end has passed, in order, each started and stopped once.
    while (current_ < actions_.size() && (now >= ends_[current_] || t >= 1)) {
        FiniteTimeAction& a = *actions_[current_];
        if (!currentStarted_) a.startWithTarget(target);
        a.update(1);
        a.stop();
        currentStarted_ = false;
        ++current_;
        if (!target_) return;  // an inner action stopped this sequence (its node was cleaned up)
    }
    if (current_ >= actions_.size()) return;
    FiniteTimeAction& a = *actions_[current_];
    if (!currentStarted_) {
        a.startWithTarget(target);
        currentStarted_ = true;
    }
    float begin = current_ == 0 ? 0 : ends_[current_ - 1];
    float d = a.getDuration();
    a.update(d > 0 ? std::clamp((now - begin) / d, 0.0f, 1.0f) : 1.0f);
}

// ---------------------------------------------------------------- Spawn

Spawn::Spawn(ActionList actions) : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
    for (const auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
    finished_.assign(actions_.size(), 0);
}

RefPtr<Spawn> Spawn::create(ActionList actions) {
    return make<Spawn>(std::move(actions));
}

RefPtr<Action> Spawn::clone() const {
    return create(cloneAll(actions_));
}

RefPtr<Action> Spawn::reverse() const {
    ActionList out;
    for (const auto& a : actions_) {
        RefPtr<FiniteTimeAction> r = asTimed(a->reverse());
        if (!r) return nullptr;
        out.push_back(r);
    }
    return create(std::move(out));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), 1);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction& a = *actions_[i];
        float d = a.getDuration();
        float local = d > 0 ? std::min(1.0f, now / d) : 1.0f;
        if (t >= 1) local = 1;
        a.update(local);
        if (local >= 1) {
            finished_[i] = 1;
            a.stop();
        }
        if (!target_) return;
    }
}

// ---------------------------------------------------------------- Repeat

Repeat::Repeat(RefPtr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * times : 0), inner_(std::move(action)), times_(times) {}

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    if (!action) return nullptr;
    return make<Repeat>(std::move(action), times);
}

RefPtr<Action> Repeat::clone() const {
    return create(inner_->cloneTimed(), times_);
}

RefPtr<Action> Repeat::reverse() const {
    RefPtr<FiniteTimeAction> r = asTimed(inner_->reverse());
    return r ? RefPtr<Action>(create(r, times_)) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    RepeatBudget budget;
    Node* target = target_;
    float total = t * static_cast<float>(times_);
    // Every run that this progress completes ends with update(1), so none is cut short.
    while (completed_ < times_ && (total >= static_cast<float>(completed_ + 1) || t >= 1)) {
        if (!budget.take()) {
            skipRunsUntil(t >= 1 ? times_ : static_cast<unsigned>(total));
            break;
        }
        if (!innerRunning_) inner_->startWithTarget(target);
        inner_->update(1);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        if (!target_) return;
    }
    if (completed_ >= times_) return;
    if (!innerRunning_) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
    inner_->update(total - static_cast<float>(completed_));
}

void Repeat::skipRunsUntil(unsigned runs) {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    completed_ = std::clamp(runs, completed_, times_);
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever::RepeatForever(RefPtr<ActionInterval> action) : inner_(std::move(action)) {}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<ActionInterval> action) {
    if (!action) return nullptr;
    return make<RepeatForever>(std::move(action));
}

RefPtr<Action> RepeatForever::clone() const {
    return create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(inner_->clone().get())));
}

RefPtr<Action> RepeatForever::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    auto* interval = dynamic_cast<ActionInterval*>(r.get());
    return interval ? RefPtr<Action>(create(RefPtr<ActionInterval>(interval))) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    RepeatBudget budget;
    Node* target = target_;
    inner_->step(dt);
    // A zero-length action would restart forever within one frame; it runs once per frame.
    // A very short one restarts at most as often as the budget of the frame allows.
    for (int guard = 0; inner_->isDone() && target_ && guard < 1000 && budget.take(); ++guard) {
        float overflow = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        if (inner_->getDuration() <= 0) break;
        inner_->step(std::max(0.0f, overflow));
        if (overflow <= 0) break;
    }
}

// ---------------------------------------------------------------- Speed

Speed::Speed(RefPtr<Action> action, float speed) : inner_(std::move(action)), speed_(speed) {}

RefPtr<Speed> Speed::create(RefPtr<Action> action, float speed) {
    if (!action) return nullptr;
    return make<Speed>(std::move(action), speed);
}

RefPtr<Action> Speed::clone() const {
    return create(inner_->clone(), speed_);
}

RefPtr<Action> Speed::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    return r ? RefPtr<Action>(create(r, speed_)) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// ---------------------------------------------------------------- instants

void CallFunc::update(float t) {
    if (fn_) fn_();
}

void RemoveSelf::update(float t) {
    if (target_) target_->removeFromParent(cleanup_);
}

RefPtr<Action> Show::reverse() const {
    return Hide::create();
}
void Show::update(float t) {
    if (target_) target_->setVisible(true);
}
void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}

// ---------------------------------------------------------------- moves

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    Vec2 now = target_->getPosition();
    start_ += now - previous_;  // whatever else moved the node meanwhile stays
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

}  // namespace eng
