/*
 * Keeps three things in step: the scene's children, the stack of layer groups and the shades
 * between groups. `pushLayer` adds a child, files it in a group and gives it an exit callback;
 * when the layer leaves, `on_layerClosed` takes it out again and, if a pushed group is now empty,
 * wakes the group beneath and fades the shade. `active` decides whether an exit means a close, so
 * code that stops or starts layers itself clears the flag first. A push that waits for its shade
 * is finished by `onShadowAppearanceEnded`, at the end of the fade-in.
 */
#include "markup/smart_scene.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/texture.h"

namespace {
const eng::ProcessStateReset resetShadeOpacity([] {
    SmartScene::setOpacityBackLayer(SmartScene::kDefaultOpacityBackLayer);
});
}  // namespace

IntrusivePtr<SmartScene> SmartScene::create(eng::Layer* mainLayer) {
    return createAndInit<SmartScene>(mainLayer);
}

bool SmartScene::init(eng::Layer* layer) {
    shadowResource = "images/square.png";
    resetMainLayer(layer);
    return true;
}

SmartScene::~SmartScene() {
    forgetStackedLayers();
}

void SmartScene::clearStack() {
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

void SmartScene::forgetStackedLayers() {
    for (auto& group : stack)
        for (auto& layer : group)
            if (layer != mainLayer) layer->setOnExitCallback(nullptr);
}

void SmartScene::resetMainLayer(eng::Layer* layer) {
    if (layer && layer == mainLayer.get()) return;
    while (stack.size() >= 2) {
        // Removing a layer closes it while the scene is active; otherwise (or when a layer
        // had already left) the group is dropped here, so the loop always ends.
        size_t before = stack.size();
        // A copy, because a removal can call `on_layerClosed`, which erases from the group being
        // walked.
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

void SmartScene::pushLayer(eng::Layer* layer, bool exclusive, bool waitShadow, bool keepZOrder) {
    if (pushMode == kPushAllExclusive) exclusive = true;
    if (pushMode == kPushNoneExclusive) exclusive = false;
    // A missing layer is ignored before anything else: a placeholder pushed for nothing
    // would never be taken away.
    if (!layer) return;
    if (waitShadow) {
        pendingLayer = layer;
        pendingExclusive = exclusive;
        if (exclusive) {
            // The placeholder opens the new group and starts the shade now, so what is beneath
            // stops at once; the fade's last step swaps in the real layer.
            placeholderLayer = eng::Layer::create();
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
    // The step of 2 leaves a free level for the shade: over a main layer at 0 the first exclusive
    // push gets 2 and its shade 1, the next gets 4 and its shade 3.
    int z = keepZOrder ? layer->getLocalZOrder() : lastZOrder(stack.back()) + 2;
    layer->setOnExitCallback([this, layer] { on_layerClosed(layer); });
    addChild(layer, z);
    if (!exclusive) {
        stack.back().push_back(keep);
    } else {
        stack.push_back(Group{keep});
        // Stopping the group beneath fires the exit callbacks of its pushed layers; with `active`
        // set they would be taken for closed. The old value is put back, not plain true, since a
        // push may come before the scene is entered.
        bool wasActive = active;
        active = false;
        stopGroup(stack[stack.size() - 2]);
        if (shadowAllowed) pushShadow();
        active = wasActive;
    }
    onLayerPushed(layer);
}

void SmartScene::on_layerClosed(eng::Layer* layer) {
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
                // The placeholder's shade stays up for the layer about to replace it.
                if (layer != placeholderLayer.get()) popShadow();
                stack.erase(stack.begin() + std::ptrdiff_t(g));
            }
            onLayerPoped(layer);
            return;
        }
    }
    // A layer in no group (clearStack is removing the children) needs nothing.
}

void SmartScene::onShadowAppearanceEnded() {
    if (!pendingLayer) return;
    IntrusivePtr<eng::Layer> pending = pendingLayer;
    IntrusivePtr<eng::Layer> placeholder = placeholderLayer;
    pendingLayer.reset();
    // Removing the placeholder wakes the group beneath and an exclusive push stops it again; the
    // shade already shown serves the new layer, so no second one is made. `placeholderLayer` is
    // kept until after the removal because `on_layerClosed` compares against it.
    shadowAllowed = false;
    if (placeholder) placeholder->removeFromParent();
    pushLayer(pending.get(), pendingExclusive, false, false);
    shadowAllowed = true;
    placeholderLayer.reset();
}

void SmartScene::onEnter() {
    eng::Scene::onEnter();
    active = false;
    // The base call may have started layers below the top group; they are stopped again, with
    // `active` off so they stay in the stack.
    for (size_t g = 0; g + 1 < stack.size(); ++g) stopGroup(stack[g]);
    if (!stack.empty()) startGroup(stack.back());
    active = true;
}

void SmartScene::onExit() {
    // Cleared first so the exits that follow do not empty the stack, which is needed when the
    // scene is entered again.
    active = false;
    if (!stack.empty()) stopGroup(stack.back());
    eng::Scene::onExit();
}

void SmartScene::stopGroup(const Group& group) {
    Group copy = group;
    for (auto& layer : copy)
        if (layer->isRunning()) layer->onExit();
}

void SmartScene::startGroup(const Group& group) {
    Group copy = group;
    for (auto& layer : copy)
        if (!layer->isRunning() && layer->getParent() == this && isRunning()) layer->onEnter();
}

void SmartScene::pushShadow() {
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
    // Limited before the cast: 300 becomes 255, where a bare `uint8_t` would wrap to 44.
    int opacity = std::clamp(opacityBackLayer_, 0, 255);
    shadow->runAction(eng::Sequence::create({eng::FadeTo::create(durationShadowFade, uint8_t(opacity)),
                                             eng::CallFunc::create([this] { onShadowAppearanceEnded(); })}));
    shadows.push_back(shadow);
}

void SmartScene::popShadow() {
    if (shadows.empty()) return;
    IntrusivePtr<eng::Sprite> shadow = shadows.back();
    shadows.pop_back();
    // Ends a fade-in still under way, together with its closing call to `onShadowAppearanceEnded`.
    shadow->stopAllActions();
    // A stopped scene gives the fade no time, so the shade is taken away at once.
    if (!isRunning()) {
        shadow->removeFromParent();
        return;
    }
    shadow->runAction(
        eng::Sequence::create({eng::FadeTo::create(durationShadowFade, 0), eng::RemoveSelf::create()}));
}
