#pragma once
// A layer with NodeExt: the base of every screen and dialog.
//
// It runs its "appearance" list on its first entry into a running scene (once per layer),
// its "disappearance" list when closed by a button or the back key, and removes itself
// when it has no such list (so a "disappearance" list must end by removing the layer, for
// instance with "RemoveSelf[]"). Buttons name what they do with the callback vocabulary:
//
//   "close", "disappearance"   closes the layer through `disappearance()`
//   "runevent:NAME"            runs the layer's event list NAME
//   "openurl:KEY"              opens the address the configuration key KEY holds
//   "popscene"                 pops the running scene
//   "pushlayer:PATH"           loads the node file PATH when pressed, and pushes it as a
//                              modal layer when it is a LayerExt and the scene a SmartScene
//
// Classes extend the vocabulary and pass what they do not know on to this one. The block
// layer is an empty modal layer with a spinning icon that holds off every touch beneath it
// for a while (a purchase waiting for its answer).
#include <string>

#include "engine/action.h"
#include "engine/events.h"
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class SmartScene;

class LayerExt : public eng::Layer, public NodeExt {
public:
    static IntrusivePtr<LayerExt> create() { return createAndInit<LayerExt>(); }

    MenuCallback get_callback_by_description(const std::string& description) override;
    // "dispatchbackbutton" (truth value); the rest goes to NodeExt.
    bool setProperty(const std::string& name, const std::string& value) override;
    using NodeExt::setProperty;
    // Runs the list "appearance".
    virtual void appearance();
    // Runs the list "disappearance", or removes the layer from its parent when it has none
    // (from the next action step, not inside the caller).
    virtual void disappearance();

    bool init() override;
    // Property 80 "useblur" on a layer that mixes in LayerBlur.
    bool setProperty(int number, const std::string& value) override;
    void onEnter() override;

    // The scene that holds the layer when it is a SmartScene; null otherwise.
    SmartScene* getSmartScene() const;

    void initBlockLayer(const std::string& image);
    // Pushes the block layer (a modal layer that blocks every touch beneath it) for
    // `duration` seconds; a second push while it is up only restarts the wait.
    void pushBlockLayer(bool showIcon, float duration);
    // Takes the block layer off at once and cancels its timed removal.
    void popBlockLayer();
    LayerExt* getBlockLayer() const { return blockLayer.get(); }

    void setDispatchBackButton(bool on) { dispatchBackButton = on; }
    bool getDispatchBackButton() const { return dispatchBackButton; }
    void setAppearanceOnEnter(bool on) { appearanceOnEnter = on; }

protected:
    IntrusivePtr<LayerExt> blockLayer;
    IntrusivePtr<eng::Node> blockIcon;
    IntrusivePtr<eng::Action> blockIconAction;
    bool appearanceOnEnter = true;
    bool dispatchBackButton = false;
    IntrusivePtr<eng::KeyboardListener> keyboardListener;
};

// For dialogs that do not close on the back key themselves: the back key runs the layer's
// event list "onexit" instead.
void setKeyDispatcherBackButton(LayerExt* layer);
