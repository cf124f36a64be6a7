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

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"

class SmartScene : public eng::Scene {
public:
    using Group = std::deque<IntrusivePtr<eng::Layer>>;
    // 0: the caller's `exclusive` decides; 1: every push is exclusive; 2: none is.
    enum PushMode { kPushAsAsked = 0, kPushAllExclusive = 1, kPushNoneExclusive = 2 };

    static IntrusivePtr<SmartScene> create(eng::Layer* mainLayer) {
        return createAndInit<SmartScene>(mainLayer);
    }
    virtual bool init(eng::Layer* layer) {
        shadowResource = "images/square.png";
        resetMainLayer(layer);
        return true;
    }

    // Replaces the main layer; every pushed group goes with the old one. Nothing happens
    // when `layer` is already the main layer.
    void resetMainLayer(eng::Layer* layer);

    // Pushes a modal layer (see above). All the game's callers use (layer, true, false,
    // false). A missing layer, or one that is already in a scene, is ignored.
    virtual void pushLayer(eng::Layer* layer, bool exclusive = true, bool waitShadow = false,
                           bool keepZOrder = false);

    // Empties the stack, removes every child and forgets the main layer.
    virtual void clearStack() {
        active = false;
        forgetStackedLayers();
        stack.clear();
        shadows.clear();
        pendingLayer.reset();
        placeholderLayer.reset();
        removeAllChildren();
        mainLayer.reset();
        active = isRunning();
    }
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

    ~SmartScene() override { forgetStackedLayers(); }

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
    void forgetStackedLayers() {
        for (auto& group : stack)
            for (auto& layer : group)
                if (layer != mainLayer) layer->setOnExitCallback(nullptr);
    }
    // Stops (or starts) the layers of a group without closing them.
    void stopGroup(const Group& group);
    void startGroup(const Group& group);
    void pushShadow();
    void popShadow();
    static int lastZOrder(const Group& group) { return group.empty() ? 0 : group.back()->getLocalZOrder(); }

    static inline int opacityBackLayer_ = 204;
};

// ---- implementation

inline void SmartScene::resetMainLayer(eng::Layer* layer) {
    if (layer && layer == mainLayer.get()) return;
    while (stack.size() >= 2) {
        // Removing a layer closes it while the scene is active; otherwise (or when a layer
        // had already left) the group is dropped here, so the loop always ends.
        size_t before = stack.size();
        Group top = stack.back();
        for (auto& pushed : top) pushed->removeFromParent();
        if (stack.size() == before) {
            stack.pop_back();
            popShadow();
        }
    }
    if (mainLayer) mainLayer->removeFromParent();
    forgetStackedLayers();
    stack.clear();
    mainLayer = layer;
    if (!layer) return;
    addChild(layer, 0);
    stack.push_back(Group{IntrusivePtr<eng::Layer>(layer)});
}

inline void SmartScene::pushLayer(eng::Layer* layer, bool exclusive, bool waitShadow, bool keepZOrder) {
    if (pushMode == kPushAllExclusive) exclusive = true;
    if (pushMode == kPushNoneExclusive) exclusive = false;
    // A missing layer is ignored before anything else: a placeholder pushed for nothing
    // would never be taken away.
    if (!layer) return;
    if (waitShadow) {
        pendingLayer = layer;
        pendingExclusive = exclusive;
        if (exclusive) {
            placeholderLayer = eng::Layer::create().get();
            pushLayer(placeholderLayer.get(), true, false, false);
        }
        return;
    }
    if (layer->getParent()) {
        eng::log("SmartScene: a layer that is already shown is not pushed again");
        return;
    }
    if (stack.empty()) stack.emplace_back();  // a scene without a main layer still stacks
    IntrusivePtr<eng::Layer> keep(layer);
    int z = keepZOrder ? layer->getLocalZOrder() : lastZOrder(stack.back()) + 2;
    layer->setOnExitCallback([this, layer] { on_layerClosed(layer); });
    addChild(layer, z);
    if (!exclusive) {
        stack.back().push_back(keep);
    } else {
        stack.push_back(Group{keep});
        bool wasActive = active;
        active = false;
        stopGroup(stack[stack.size() - 2]);
        if (shadowAllowed) pushShadow();
        active = wasActive;
    }
    onLayerPushed(layer);
}

inline void SmartScene::on_layerClosed(eng::Layer* layer) {
    if (!active) return;
    IntrusivePtr<eng::Layer> keep(layer);
    for (size_t g = 0; g < stack.size(); ++g) {
        Group& group = stack[g];
        for (auto it = group.begin(); it != group.end(); ++it) {
            if (it->get() != layer) continue;
            group.erase(it);
            layer->setOnExitCallback(nullptr);  // the layer may outlive this scene
            // The bottom group is never dropped: the main layer is replaced only through
            // resetMainLayer.
            if (group.empty() && g > 0) {
                active = false;
                startGroup(stack[g - 1]);
                active = true;
                if (layer != placeholderLayer.get()) popShadow();
                stack.erase(stack.begin() + std::ptrdiff_t(g));
            }
            onLayerPoped(layer);
            return;
        }
    }
    // A layer in no group (clearStack is removing the children) needs nothing.
}

inline void SmartScene::onShadowAppearanceEnded() {
    if (!pendingLayer) return;
    IntrusivePtr<eng::Layer> pending = pendingLayer;
    IntrusivePtr<eng::Layer> placeholder = placeholderLayer;
    pendingLayer.reset();
    shadowAllowed = false;
    if (placeholder) placeholder->removeFromParent();
    pushLayer(pending.get(), pendingExclusive, false, false);
    shadowAllowed = true;
    placeholderLayer.reset();
}

inline void SmartScene::onEnter() {
    eng::Scene::onEnter();
    active = false;
    for (size_t g = 0; g + 1 < stack.size(); ++g) stopGroup(stack[g]);
    if (!stack.empty()) startGroup(stack.back());
    active = true;
}

inline void SmartScene::onExit() {
    active = false;
    if (!stack.empty()) stopGroup(stack.back());
    eng::Scene::onExit();
}

inline void SmartScene::stopGroup(const Group& group) {
    Group copy = group;
    for (auto& layer : copy)
        if (layer->isRunning()) layer->onExit();
}

inline void SmartScene::startGroup(const Group& group) {
    Group copy = group;
    for (auto& layer : copy)
        if (!layer->isRunning() && layer->getParent() == this && isRunning()) layer->onEnter();
}

inline void SmartScene::pushShadow() {
    // The shade covers everything beneath the new top group: one step above the last layer
    // of the group beneath, one step below the new layer.
    int z = stack.size() >= 2 ? lastZOrder(stack[stack.size() - 2]) + 1 : 1;
    eng::RefPtr<eng::Sprite> shadow = eng::Sprite::create(shadowResource);
    if (!shadow) {
        eng::log("SmartScene: no shade image \"" + shadowResource + "\"; a plain square is used");
        shadow = eng::Sprite::createWithTexture(eng::Texture::create(1, 1, {255, 255, 255, 255}).get());
    }
    const auto& director = eng::Director::instance();
    eng::Size visible = director.getVisibleSize();
    shadow->setName("shadow");
    shadow->setScale(visible.width, visible.height);
    shadow->setColor(colorShadow);
    shadow->setOpacity(0);
    shadow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    shadow->setPosition(director.getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));
    addChild(shadow.get(), z);
    int opacity = std::clamp(opacityBackLayer_, 0, 255);
    shadow->runAction(eng::Sequence::create({eng::FadeTo::create(durationShadowFade, uint8_t(opacity)),
                                             eng::CallFunc::create([this] { onShadowAppearanceEnded(); })}));
    shadows.push_back(IntrusivePtr<eng::Sprite>(shadow.get()));
}

inline void SmartScene::popShadow() {
    if (shadows.empty()) return;
    IntrusivePtr<eng::Sprite> shadow = shadows.back();
    shadows.pop_back();
    shadow->stopAllActions();
    if (!isRunning()) {
        shadow->removeFromParent();
        return;
    }
    shadow->runAction(
        eng::Sequence::create({eng::FadeTo::create(durationShadowFade, 0), eng::RemoveSelf::create()}));
}
