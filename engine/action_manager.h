#pragma once
// Runs the actions of every node, once per frame.
//
// The director steps it with the scheduler's scaled dt. A target's actions are paused while
// the target is paused (a node that is not running); they keep their progress and go on
// when it resumes. Actions added while the manager steps start on the next frame. A
// finished action is stopped and dropped in the step that finished it. The manager keeps
// each target alive while it steps its actions, so an action may remove its own node.
//
// Targets are filed under their object number, never reused: a node born where a freed one
// lay starts with no actions and not paused, even if the freed one's actions were never
// removed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (calls startWithTarget). `paused` applies when the
    // target is new to the manager.
    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    // The first action with the tag, or every one.
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActions(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void removeAllActions();

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Target;
    Target* find(const Node* target) const;
    Target& obtain(Node* target, bool paused);
    void stopAndDrop(Target& t, size_t index);
    void removeAllFrom(Target& t);
    static size_t countActions(const Target& t);
    void compact();

    std::unordered_map<uint64_t, Target*> targets_;  // by object number
    std::vector<std::unique_ptr<Target>> order_;     // owns the records; arrival order
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace eng
