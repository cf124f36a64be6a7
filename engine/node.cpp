/*
 * Implements the tree node that the renderer walks: it places, tints, orders, starts and stops
 * itself and its children. Setters store a value and mark the transforms dirty; the matrix is
 * rebuilt when a getter or a visit next asks for it, and a visit hands the world transform and a
 * dirty flag down the tree. Opacity and colour work the other way and are pushed through the
 * subtree as soon as they change. Entering and exiting also run down the tree, and switch the
 * node's timers and actions on and off through the director. Child lists are copied before loops
 * that can run callbacks, because a callback may add or remove nodes.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace eng {

namespace {
// One counter serves all nodes, so no two attached children share a number. That makes it a full
// tie-break for equal z, and the sort gives one fixed order although std::sort is not stable.
uint64_t nextArrival = 0;

// The director if one exists; teardown paths never create one.
Director* liveDirector() {
    return Director::current();
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}
}  // namespace

Node::Node() = default;

// A child that something else still references outlives this node, and its parent_ is a bare
// pointer, so it is cleared before the list is released.
Node::~Node() {
    for (auto& c : children_) c->parent_ = nullptr;
    if (Director* d = liveDirector()) {
        d->actionManager().removeAllActionsFromTarget(this);
        d->scheduler().forgetTarget(this);
        d->eventDispatcher().removeListenersFor(this);
    }
}

// ---------------------------------------------------------------- transform

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& normalised) {
    anchor_ = normalised;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    markTransformDirty();
}

// The reference returned is to the node's own cache, so its contents change when the transform is
// next rebuilt after a setter.
const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // parent <- translate(position) * rotate * skew * scale * translate(-anchor in points)
    // Most nodes neither rotate nor skew; they skip the trigonometry (this runs for every
    // moving node every frame).
    AffineTransform lin{scaleX_, 0, 0, scaleY_, 0, 0};
    if (skewX_ != 0 || skewY_ != 0) {
        // Skew along x of 45 degrees has tangent 1, so at unit scale the point (0, 1) lands on (1,
        // 1).
        AffineTransform skew{1, std::tan(radians(skewY_)), std::tan(radians(skewX_)), 1, 0, 0};
        lin = skew * lin;
    }
    if (rotation_ != 0) {
        float r = radians(rotation_);
        float c = std::cos(r), s = std::sin(r);
        // Clockwise rotation with y up: the x axis turns towards -y.
        lin = AffineTransform{c, -s, s, c, 0, 0} * lin;
    }
    // The translation is chosen so that the anchor lands exactly on the position. With size
    // 100x50, anchor (0.5, 0.5), scale 2 and position (10, 20), ap is (50, 25), tx is 10 - 100 =
    // -90 and ty is 20 - 50 = -30; the local point (50, 25) then maps to (10, 20).
    Vec2 ap(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    lin.tx = position_.x - (lin.a * ap.x + lin.c * ap.y);
    lin.ty = position_.y - (lin.b * ap.x + lin.d * ap.y);
    transform_ = lin;
    transformDirty_ = false;
    return transform_;
}

// Multiplies the local matrices up to the root instead of reading worldTransform_, so changes made
// since the last visit are included.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

// ---------------------------------------------------------------- appearance

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    // 255 is the neutral factor: with no parent, or one that does not cascade, the node shows its
    // own opacity.
    uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setColor(const Color3B& c) {
    color_ = c;
    Color3B parentColor = parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, at most 65025, so it cannot overflow before the division.
    // The result rounds down: 200 under a parent at 128 gives 25600 / 255 = 100.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    propagateOpacity();
}

void Node::updateDisplayedColor(const Color3B& p) {
    displayedColor_ = {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                       static_cast<uint8_t>(color_.b * p.b / 255)};
    propagateColor();
}

void Node::propagateOpacity() {
    uint8_t mine = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (auto& c : getChildren()) c->updateDisplayedOpacity(mine);
}

void Node::propagateColor() {
    Color3B mine = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (auto& c : getChildren()) c->updateDisplayedColor(mine);
}

// The switch affects only what the children receive, so this node's own displayed value is not
// recomputed.
void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    propagateOpacity();
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    propagateColor();
}

void Node::setLocalZOrder(int z) {
    // An attached node goes through its parent, which must also renew the arrival number and flag
    // its list for sorting. A detached node just keeps the value, which addChild without a z
    // argument uses later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) return;
    // Set before attaching, because attachChild may run onEnter, which can then already see the
    // tag.
    child->tag_ = tag;
    attachChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    attachChild(child, localZ);
}

void Node::attachChild(Node* child, int localZ) {
    if (!child || child->parent_ || child == this) return;
    // The new child has the highest arrival number, so appending keeps a sorted list sorted unless
    // its z is below the last one's. After z values 0 and 5, adding 5 needs no sort, while adding
    // 2 sets the flag.
    if (!children_.empty()) {
        const Node& last = *children_.back();
        if (reorderDirty_ || localZ < last.localZ_) reorderDirty_ = true;
    }
    child->localZ_ = localZ;
    child->orderOfArrival_ = ++nextArrival;
    child->parent_ = this;
    children_.emplace_back(child);
    // The child's world transform may come from an earlier parent, so the next visit has to
    // rebuild it.
    child->markTransformDirty();
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // Comes last, so that callbacks run from onEnter find the child fully linked and its displayed
    // values up to date.
    if (running_) child->onEnter();
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

void Node::sortAllChildren() const {
    if (!reorderDirty_) return;
    auto& list = const_cast<std::vector<RefPtr<Node>>&>(children_);
    std::sort(list.begin(), list.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->parent_ != this) return;
    // An unchanged z returns before a new arrival number is given, so the child keeps its place
    // among its equals.
    if (child->localZ_ == localZ) return;
    child->localZ_ = localZ;
    // A reordered child goes behind its new z-siblings that were there before it.
    child->orderOfArrival_ = ++nextArrival;
    reorderDirty_ = true;
}

// With duplicate names the first in sorted order wins: the lowest z, then the earliest arrival.
Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : getChildren())
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : getChildren())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];  // alive until we are done with it
    // Exit and clean-up run while parent_ is still set, so an exit callback can still reach the
    // parent. If that callback removes the child itself, the nested call finds running_ already
    // false and does not exit it twice.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return detachChild(i, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// removeChild erases from children_, so the loop runs over a copy, which also keeps the nodes
// alive. A child that a callback has already detached fails the parent check there and is skipped.
void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> list = children_;
    for (auto& c : list) removeChild(c.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor need not be a scene; the cast gives null for a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---------------------------------------------------------------- running state

void Node::onEnter() {
    if (running_) return;
    // Set before anything else runs, so that a nested onEnter returns at once and a child attached
    // during the callbacks is entered by attachChild.
    running_ = true;
    resume();
    enterChildren();
    if (onEnterCallback_) {
        auto fn = onEnterCallback_;
        fn();
    }
}

void Node::onExit() {
    if (!running_) return;
    running_ = false;
    pause();
    // The callback runs before the children exit, the mirror of onEnter, where it runs after they
    // have entered. In both cases it finds them still running.
    if (onExitCallback_) {
        auto fn = onExitCallback_;  // the callback may replace itself or remove the node
        fn();
    }
    exitChildren();
}

void Node::enterChildren() {
    std::vector<RefPtr<Node>> list = getChildren();
    // Entering one child may remove a later one that is still in the copy; the parent check keeps
    // it from being started.
    for (auto& c : list)
        if (c->parent_ == this) c->onEnter();
}

void Node::exitChildren() {
    std::vector<RefPtr<Node>> list = getChildren();
    for (auto& c : list) c->onExit();
}

void Node::pause() {
    // The flag is kept even without a director, and is passed along with later actions and timers
    // so that they start in the matching state.
    paused_ = true;
    if (Director* d = liveDirector()) {
        d->scheduler().pauseKnownTarget(this);
        d->actionManager().pauseTarget(this);
    }
}

void Node::resume() {
    paused_ = false;
    if (Director* d = liveDirector()) {
        d->scheduler().resumeTarget(this);
        d->actionManager().resumeTarget(this);
    }
}

void Node::cleanup() {
    if (Director* d = liveDirector()) {
        d->actionManager().removeAllActionsFromTarget(this);
        d->scheduler().unscheduleAllFor(this);
    }
    std::vector<RefPtr<Node>> list = children_;
    for (auto& c : list) c->cleanup();
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) return nullptr;
    // Taken before the move, which hands the reference over to the action manager. The caller gets
    // a pointer that does not own the action.
    Action* raw = action.get();
    Director::instance().actionManager().addAction(std::move(action), this, paused_);
    return raw;
}

void Node::stopAllActions() {
    if (Director* d = liveDirector()) d->actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (Director* d = liveDirector()) d->actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = liveDirector()) d->actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (Director* d = liveDirector()) d->actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Director* d = liveDirector();
    return d ? d->actionManager().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* d = liveDirector();
    return d ? d->actionManager().getNumberOfRunningActions(this) : 0;
}

// ---------------------------------------------------------------- scheduling

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare this and does not keep the node alive, so the scheduler has to drop
    // it when the node is destroyed.
    Director::instance().scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, paused_);
}

void Node::unscheduleUpdate() {
    if (Director* d = liveDirector()) d->scheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                    float delay) {
    Director::instance().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay, paused_);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    // Zero repeats means no calls after the first, so the interval of 0 has no effect.
    schedule(key, std::move(fn), 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
    if (Director* d = liveDirector()) d->scheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    Director* d = liveDirector();
    return d && d->scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = liveDirector()) d->scheduler().unscheduleAllFor(this);
}

void Node::addEventListener(RefPtr<EventListener> listener) {
    Director::instance().eventDispatcher().addListener(std::move(listener), this);
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    drawSelfAndChildren(renderer, updateWorldTransform(parentTransform, parentFlags));
}

uint32_t Node::updateWorldTransform(const AffineTransform& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    // A change here is added to the inherited flags and returned for the children, so a whole
    // subtree follows a moved node although the descendants' own flags are clear. With no flag
    // set, the cached world transform is reused.
    if (worldDirty_) flags |= kTransformDirty;
    if (flags & kTransformDirty) worldTransform_ = parentTransform * nodeToParentTransform();
    worldDirty_ = false;
    return flags;
}

void Node::drawSelfAndChildren(Renderer& renderer, uint32_t flags) {
    // The first loop stops at the first child whose z is not negative, so the list must be sorted.
    // With z values -2, -1, 0 and 3 it visits two children, the node draws, and the second loop
    // carries on from index 2.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(renderer, worldTransform_, flags);
    draw(renderer, worldTransform_, flags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, worldTransform_, flags);
}

}  // namespace eng
