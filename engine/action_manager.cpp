#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/node.h"

namespace eng {

struct ActionManager::Target {
    Node* node = nullptr;
    uint64_t id = 0;  // the node's object number, its key
    bool paused = false;
    bool dead = false;
    // Null slots are actions removed during a step; compacted after it.
    std::vector<RefPtr<Action>> actions;
};

ActionManager::ActionManager() = default;

// Actions still held are dropped without stop(): their targets may be gone already.
ActionManager::~ActionManager() = default;

ActionManager::Target* ActionManager::find(const Node* target) const {
    if (!target) return nullptr;
    auto it = targets_.find(target->objectId());
    return it == targets_.end() ? nullptr : it->second;
}

ActionManager::Target& ActionManager::obtain(Node* target, bool paused) {
    Target*& slot = targets_[target->objectId()];
    if (!slot) {
        order_.push_back(std::make_unique<Target>());
        slot = order_.back().get();
        slot->node = target;
        slot->id = target->objectId();
        slot->paused = paused;
    }
    return *slot;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Target& t = obtain(target, paused);
    // An action runs on one target at a time; running it again restarts it here.
    for (auto& a : t.actions)
        if (a == action) return;
    action->startWithTarget(target);
    t.actions.push_back(std::move(action));
}

void ActionManager::stopAndDrop(Target& t, size_t index) {
    RefPtr<Action> a = std::move(t.actions[index]);
    t.actions[index] = nullptr;
    dirty_ = true;
    a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Target* t = find(action->getTarget());
    if (!t) return;
    for (size_t i = 0; i < t->actions.size(); ++i)
        if (t->actions[i].get() == action) return stopAndDrop(*t, i);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (Target* t = find(target)) removeAllFrom(*t);
}

void ActionManager::removeAllFrom(Target& t) {
    for (size_t i = 0; i < t.actions.size(); ++i)
        if (t.actions[i]) stopAndDrop(t, i);
    // The record is freed by the next update's compaction, so removing many nodes costs
    // one pass.
    t.dead = true;
    dirty_ = true;
    targets_.erase(t.id);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Target* t = find(target);
    if (!t) return;
    for (size_t i = 0; i < t->actions.size(); ++i)
        if (t->actions[i] && t->actions[i]->getTag() == tag) return stopAndDrop(*t, i);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Target* t = find(target);
    if (!t) return;
    for (size_t i = 0; i < t->actions.size(); ++i)
        if (t->actions[i] && t->actions[i]->getTag() == tag) stopAndDrop(*t, i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Target* t = find(target);
    if (!t) return nullptr;
    for (const auto& a : t->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    Target* t = find(target);
    return t ? countActions(*t) : 0;
}

size_t ActionManager::countActions(const Target& t) {
    return static_cast<size_t>(
        std::count_if(t.actions.begin(), t.actions.end(), [](const auto& a) { return !!a; }));
}

// The records are walked directly: a node may be gone although its record is not.
size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& t : order_)
        if (!t->dead) n += countActions(*t);
    return n;
}

void ActionManager::removeAllActions() {
    std::vector<Target*> live;
    for (const auto& t : order_)
        if (!t->dead) live.push_back(t.get());
    for (Target* t : live)
        if (!t->dead) removeAllFrom(*t);
}

void ActionManager::pauseTarget(const Node* target) {
    if (Target* t = find(target)) t->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Target* t = find(target)) t->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Target* t = find(target);
    return t && t->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        Target* t = order_[i].get();
        if (t->dead || t->paused || t->actions.empty()) continue;
        RefPtr<Node> keep(t->node);
        for (size_t k = 0, m = t->actions.size(); k < m && !t->dead; ++k) {
            RefPtr<Action> a = t->actions[k];  // held: the step may remove it
            if (!a) continue;
            a->step(dt);
            if (t->dead || !t->actions[k] || t->actions[k] != a) continue;
            if (a->isDone()) stopAndDrop(*t, k);
        }
        // `keep` may drop the last reference here; the node's destructor marks it dead.
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    // Only after a removal: a frame where every action just steps costs no pass here.
    if (!dirty_) return;
    for (auto& t : order_) std::erase_if(t->actions, [](const RefPtr<Action>& a) { return !a; });
    // Records with no actions left go too (a node passes its pause state with each action).
    for (auto& t : order_) {
        if (!t->dead && t->actions.empty()) {
            t->dead = true;
            targets_.erase(t->id);
        }
    }
    std::erase_if(order_, [](const auto& t) { return t->dead; });
    dirty_ = false;
}

}  // namespace eng
