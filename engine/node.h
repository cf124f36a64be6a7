#pragma once
// The node tree.
//
// A `Node` has a transform (position, scale, rotation, skew, anchor, content size), a
// colour and opacity that can cascade to its children, a local z-order, a tag and a name,
// and children that it owns. Conventions:
// - Coordinates are design points, y up. Rotation and skew are degrees; rotation is
//   clockwise. The anchor point is normalised (0..1 of the content size) and is both the
//   pivot of rotation and scale and the point that `position` places in the parent.
// - Children sort by local z-order, then by the order they were added; sorting is lazy
//   (on the next visit or `getChildren`).
// - Opacity and colour: `displayedOpacity` = opacity * parent's displayed opacity / 255
//   when the parent has cascading opacity on (likewise colour, per channel); otherwise the
//   node's own values.
// - Running state is apart from attachment: a node is running from `onEnter` (its scene
//   became the running one, or it was added to a running parent) to `onExit`. Leaving the
//   running state pauses the node's timers, per-frame update, actions and input listeners
//   (it is still drawn); entering resumes them. Timers and actions started on a node that is
//   not running wait until it enters. `pause`/`resume` do the same by hand and are
//   idempotent.
// - Removing a running child calls its `onExit` (and the on-exit callback), then, with
//   clean-up, stops its actions and timers (its listeners go with the node itself).
// - `visit` is virtual so a node can clip its children or draw them through a snapshot.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace eng {

class Action;
class Renderer;
class Scene;
class EventListener;

class Node : public Ref {
public:
    static RefPtr<Node> create() { return make<Node>(); }
    Node();
    ~Node() override;

    // --- transform
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The x scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    float getRotation() const { return rotation_; }
    virtual void setRotation(float degreesClockwise);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);

    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& normalised);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s);

    // Node space to the parent's space, and to world space (through every ancestor).
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const { return nodeToParentTransform().apply(Rect(Vec2(), contentSize_)); }

    // --- appearance
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setOpacity(uint8_t o);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setColor(const Color3B& c);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool on);
    void setCascadeColorEnabled(bool on);
    // Recompute the displayed values from the parent's (called down the tree on changes).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    static constexpr int kNoTag = -1;

    // --- tree
    Node* getParent() const { return parent_; }
    // Every form of adding ends in the virtual `attachChild`, which a container that keeps
    // its children elsewhere overrides. A child that already has a parent is not added.
    void addChild(Node* child) { attachChild(child, child ? child->localZ_ : 0); }
    void addChild(Node* child, int localZ) { attachChild(child, localZ); }
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, const std::string& name);
    virtual void attachChild(Node* child, int localZ);
    // Sorted by z-order, then by the order of adding. Copy it before removing children in
    // a loop over it.
    virtual const std::vector<RefPtr<Node>>& getChildren() const;
    virtual size_t getChildrenCount() const { return children_.size(); }
    // The first direct child with that name or tag; null when none.
    virtual Node* getChildByName(std::string_view name) const;
    virtual Node* getChildByTag(int tag) const;
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int localZ);
    void sortAllChildren() const;
    // The scene this node is in; null when it is in none.
    Scene* getScene() const;

    // --- running state
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    void setOnEnterCallback(std::function<void()> f) { onEnterCallback_ = std::move(f); }
    void setOnExitCallback(std::function<void()> f) { onExitCallback_ = std::move(f); }
    // Pauses or resumes timers, update, actions and listeners of this node (not children).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops actions and timers of this node and its children.
    virtual void cleanup();

    // --- actions (see engine/action.h)
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (see engine/scheduler.h); keys are per node.
    // The per-frame `update(dt)`; lower priorities run first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Every `interval` seconds (0: every frame), after `delay`, `repeat` more times after
    // the first (kRepeatForever: until unscheduled).
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // --- input: listeners bound to this node get events only while it runs.
    void addEventListener(RefPtr<EventListener> listener);

    // --- drawing
    // Draws this node and its children: children with negative z first, then the node,
    // then the rest. `parentFlags` carries kTransformDirty when an ancestor moved.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Draws this node alone; `world` is its node-to-world transform. Plain nodes draw nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint32_t flags) {}
    static constexpr uint32_t kTransformDirty = 1;

    // The world transform computed by the last visit.
    const AffineTransform& lastWorldTransform() const { return worldTransform_; }

protected:
    // The two halves of `visit`, for overrides that wrap the drawing (clipping, snapshots):
    // refreshes the world transform and answers the flags for the children...
    uint32_t updateWorldTransform(const AffineTransform& parentTransform, uint32_t parentFlags);
    // ...then draws the node between its negative-z and other children.
    void drawSelfAndChildren(Renderer& renderer, uint32_t flags);
    // Calls `onEnter`/`onExit` of the children (a clipping container overrides the list).
    void enterChildren();
    void exitChildren();
    void markTransformDirty() { transformDirty_ = worldDirty_ = true; }

    std::vector<RefPtr<Node>> children_;

private:
    void detachChild(size_t index, bool cleanup);
    void propagateOpacity();
    void propagateColor();

    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
    Vec2 anchor_;
    Size contentSize_;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    bool worldDirty_ = true;  // apart from transformDirty_: a getter may refresh the local one
    AffineTransform worldTransform_;

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;

    Node* parent_ = nullptr;
    mutable bool reorderDirty_ = false;
    bool running_ = false;
    bool paused_ = true;  // a node that has never entered is paused
    std::function<void()> onEnterCallback_, onExitCallback_;
};

}  // namespace eng
