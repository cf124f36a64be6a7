#pragma once
// Scenes with modal layers: one main layer and a stack of layers pushed above it.
//
// The stack is a list of groups. Group 0 holds the main layer; each exclusive push opens a
// new group and a non-exclusive push joins the top group. Only the top group runs: when an
// exclusive group opens, the layers of the group beneath leave the running state (no input,
// no time; a blurred layer turns into a still) and a shade fades in between the two. A
// pushed layer closes by leaving the scene: its on-exit callback tells the scene, which
// restarts the group beneath once the closed layer's group is empty and fades that shade
// out. So a "disappearance" list, a plain removal and `resetMainLayer` all restore what was
// beneath.
//
// The scene stops and starts layers itself; while it does, it is marked not active so that
// the on-exit callbacks of the layers it stops do not close them.
//
// A push may wait for its shade (`waitShadow`): an empty placeholder is pushed at once and
// the layer takes its place when the shade has faded in.

#include <deque>
#include <string>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"

class SmartScene : public eng::Scene {
public:
    using Group = std::deque<IntrusivePtr<eng::Layer>>;
    // 0: the caller's `exclusive` decides; 1: every push is exclusive; 2: none is.
    enum PushMode { kPushAsAsked = 0, kPushAllExclusive = 1, kPushNoneExclusive = 2 };

    static IntrusivePtr<SmartScene> create(eng::Layer* mainLayer);
    virtual bool init(eng::Layer* layer);

    // Replaces the main layer; every pushed group goes with the old one. Nothing happens
    // when `layer` is already the main layer.
    void resetMainLayer(eng::Layer* layer);

    // Pushes a modal layer (see above). All the game's callers use (layer, true, false,
    // false). A missing layer, or one that is already in a scene, is ignored.
    virtual void pushLayer(eng::Layer* layer, bool exclusive = true, bool waitShadow = false,
                           bool keepZOrder = false);

    // Empties the stack, removes every child and forgets the main layer.
    virtual void clearStack();
    // Hooks for subclasses, called after a layer joined or left the stack.
    virtual void onLayerPushed(eng::Layer* layer) {}
    virtual void onLayerPoped(eng::Layer* layer) {}

    virtual const std::string& getShadowResource() const { return shadowResource; }
    virtual void setShadowResource(const std::string& path) { shadowResource = path; }
    virtual float getDurationShadowFade() const { return durationShadowFade; }
    virtual void setDurationShadowFade(float seconds) { durationShadowFade = seconds; }
    // Kept and reported; the shade fades to the process-wide opacity below.
    virtual float getOpacityShadowFade() const { return opacityShadowFade; }
    virtual void setOpacityShadowFade(float opacity) { opacityShadowFade = opacity; }
    virtual const eng::Color3B& getColorShadow() const { return colorShadow; }
    virtual void setColorShadow(const eng::Color3B& colour) { colorShadow = colour; }
    virtual int getPushMode() const { return pushMode; }
    virtual void setPushMode(int mode) { pushMode = mode; }

    // The opacity (0..255) the shade behind modal layers fades to, for all scenes.
    static constexpr int kDefaultOpacityBackLayer = 204;
    static void setOpacityBackLayer(int opacity) { opacityBackLayer_ = opacity; }
    static int getOpacityBackLayer() { return opacityBackLayer_; }

    eng::Layer* getMainLayer() const { return mainLayer.get(); }
    // The groups, the main layer's first.
    const std::deque<Group>& getStack() const { return stack; }
    size_t getGroupCount() const { return stack.size(); }
    size_t getShadowCount() const { return shadows.size(); }
    eng::Sprite* getTopShadow() const { return shadows.empty() ? nullptr : shadows.back().get(); }
    // The layer waiting for its shade, if any.
    eng::Layer* getPendingLayer() const { return pendingLayer.get(); }
    bool isActive() const { return active; }

    ~SmartScene() override;

    // Only the top group ever runs, whatever the engine started or stopped.
    void onEnter() override;
    void onExit() override;

protected:
    // The on-exit callback of every pushed layer.
    void on_layerClosed(eng::Layer* layer);
    void onShadowAppearanceEnded();

    IntrusivePtr<eng::Layer> mainLayer;
    bool shadowAllowed = true;
    bool active = false;
    IntrusivePtr<eng::Layer> pendingLayer;
    IntrusivePtr<eng::Layer> placeholderLayer;
    bool pendingExclusive = false;
    std::deque<Group> stack;
    std::deque<IntrusivePtr<eng::Sprite>> shadows;
    std::string shadowResource;
    float durationShadowFade = 0.2f;
    float opacityShadowFade = 128;
    eng::Color3B colorShadow = eng::Color3B::black();
    int pushMode = kPushAsAsked;

private:
    // Pushed layers may outlive the scene: their on-exit callbacks must not call back.
    void forgetStackedLayers();
    // Stops (or starts) the layers of a group without closing them.
    void stopGroup(const Group& group);
    void startGroup(const Group& group);
    void pushShadow();
    void popShadow();
    static int lastZOrder(const Group& group) { return group.empty() ? 0 : group.back()->getLocalZOrder(); }

    static inline int opacityBackLayer_ = kDefaultOpacityBackLayer;
};
