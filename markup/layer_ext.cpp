/*
 * Gives layers their appearance and disappearance, the back key, callbacks described by text, and
 * a temporary layer that blocks the screen. Closing by button or back key goes through
 * disappearance, so an event of that name can replace the plain removal. Layers are pushed through
 * the SmartScene they stand in; outside one, pushing does nothing. The blocking layer must be set
 * up by initBlockLayer before it can be pushed.
 */
#include "markup/layer_ext.h"

#include <string_view>

#include "engine/action_transform.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "markup/image_manager.h"
#include "markup/layer_blur.h"
#include "markup/macros.h"
#include "markup/smart_scene.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

namespace {

// The tag of the block layer's timed removal, so a new push or a pop can cancel it.
constexpr int kBlockRemovalTag = 0x626c6b;

// Writes `rest` only on a match: "runevent:open" with the prefix "runevent:" leaves "open". A text
// shorter than the prefix just fails the comparison.
bool startsWith(std::string_view text, std::string_view prefix, std::string& rest) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    rest = std::string(text.substr(prefix.size()));
    return true;
}

eng::RefPtr<eng::KeyboardListener> backKeyListener(eng::Node* layer, std::function<void()> onBack) {
    auto listener = eng::KeyboardListener::create();
    listener->onReleased = [onBack = std::move(onBack)](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) onBack();
    };
    layer->addEventListener(listener);
    return listener;
}

}  // namespace

bool LayerExt::init() {
    if (!NodeExt::init()) return false;
    // The layer holds its listener; the listener's callback holds the layer only by a raw
    // pointer, so the two do not keep each other alive.
    keyboardListener = backKeyListener(this, [this] {
        // Read when the key is released, so the property may be set long after init.
        if (dispatchBackButton) disappearance();
    });
    return true;
}

void LayerExt::onEnter() {
    eng::Layer::onEnter();
    if (!appearanceOnEnter) return;
    // Cleared first, so that entering the scene again does not repeat the appearance.
    appearanceOnEnter = false;
    appearance();
}

void LayerExt::appearance() {
    runEvent("appearance");
}

void LayerExt::disappearance() {
    // When the event runs, nothing here removes the layer; the event has to do it.
    if (runEvent("disappearance")) return;
    runAction(eng::RemoveSelf::create());
}

bool LayerExt::setProperty(const std::string& name, const std::string& value) {
    if (name == "dispatchbackbutton") {
        dispatchBackButton = strToBool(value);
        return true;
    }
    return NodeExt::setProperty(name, value);
}

bool LayerExt::setProperty(int number, const std::string& value) {
    // LayerBlur is a mix-in and not a base of this class, so only a cast at run time can find it.
    // A layer without it passes the property on.
    if (number == xmlLoader::kUseBlur)
        if (auto* blur = dynamic_cast<LayerBlur*>(this)) {
            blur->setIsUseBlur(strToBool(value));
            return true;
        }
    return NodeExt::setProperty(number, value);
}

SmartScene* LayerExt::getSmartScene() const {
    // Null when the layer is in no scene or in one of another type; callers must check.
    return dynamic_cast<SmartScene*>(getScene());
}

MenuCallback LayerExt::get_callback_by_description(const std::string& description) {
    // Raw pointers: a button's callback lives inside the layer it closes or pushes on.
    std::string rest;
    if (description == "close" || description == "disappearance")
        return [this](eng::Ref*) { disappearance(); };
    // `rest` is captured by value, because the local string is gone by the time the button is
    // pressed.
    if (startsWith(description, "runevent:", rest)) return [this, rest](eng::Ref*) { runEvent(rest); };
    if (startsWith(description, "openurl:", rest)) {
        // Every configuration key is a loader macro; the address is read now, once.
        std::string url = macros::get(rest);
        return [url](eng::Ref*) { eng::Platform::instance().openUrl(url); };
    }
    if (description == "popscene") return [](eng::Ref*) { eng::Director::instance().popScene(); };
    if (startsWith(description, "pushlayer:", rest)) {
        return [this, rest](eng::Ref*) {
            // Looked up at the press, since the layer may not be in a scene yet when the callback
            // is made. The file is also loaded anew each time.
            SmartScene* scene = getSmartScene();
            if (!scene) return;
            IntrusivePtr<eng::Node> node = xmlLoader::load_node(rest);
            // Anything but a LayerExt is dropped here, freed with `node` if nothing else holds it.
            if (auto* layer = dynamic_cast<LayerExt*>(node.get()))
                scene->pushLayer(layer, true, false, false);
        };
    }
    return NodeExt::get_callback_by_description(description);
}

void LayerExt::initBlockLayer(const std::string& image) {
    blockIcon = ImageManager::shared().sprite(image);
    blockLayer = LayerExt::create();
    // Without an icon the layer still blocks; it just shows nothing.
    if (blockIcon) {
        const auto& director = eng::Director::instance();
        eng::Size visible = director.getVisibleSize();
        blockIcon->setPosition(director.getVisibleOrigin() +
                               eng::Vec2(visible.width / 2, visible.height / 2));
        if (blockLayer) blockLayer->addChild(blockIcon.get());
    }
    // One full turn per second, kept as a pattern: each push runs a clone of it.
    blockIconAction = eng::RepeatForever::create(eng::RotateBy::create(1, 360));
}

void LayerExt::pushBlockLayer(bool showIcon, float duration) {
    SmartScene* scene = getSmartScene();
    if (!scene || !blockLayer) return;
    if (blockIcon) {
        blockIcon->setVisible(showIcon);
        // Ends the spin of an earlier push, which would otherwise add to the new one.
        blockIcon->stopAllActions();
        if (showIcon && blockIconAction) blockIcon->runAction(blockIconAction->clone());
    }
    // Pushing again restarts the time. With 5 seconds pushed at 0 and again at 3, the layer goes
    // at 8; the first timer left running would remove it at 5.
    blockLayer->stopAllActionsByTag(kBlockRemovalTag);
    // A layer already on screen is not pushed twice; only its icon and timer are renewed.
    if (!blockLayer->getParent()) scene->pushLayer(blockLayer.get(), true, false, false);
    auto removal = eng::Sequence::create({eng::DelayTime::create(duration), eng::RemoveSelf::create()});
    // The tag goes on the whole sequence, so cancelling it stops both the delay and the removal.
    removal->setTag(kBlockRemovalTag);
    blockLayer->runAction(removal);
}

void LayerExt::popBlockLayer() {
    if (!blockLayer) return;
    // The layer is kept for the next push, so no old timer may stay on it.
    blockLayer->stopAllActionsByTag(kBlockRemovalTag);
    blockLayer->removeFromParent();
}

void setKeyDispatcherBackButton(LayerExt* layer) {
    if (!layer) return;
    // Independent of dispatchBackButton and added beside the listener from init, so both react to
    // the same key. Each call adds another listener, and the event would run once for each.
    backKeyListener(layer, [layer] { layer->runEvent("onexit"); });
}
