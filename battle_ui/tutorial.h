#pragma once
// One hint window and what the hint file says about it.
//
// A hint is a layer built from its layout. Besides the usual node properties the layout
// may place the hint ("parent", "asblockinglayer", "autopos"; "pos" moves it by the point
// instead of setting it), say how it closes ("closebytap", "counttapforclose") and what
// follows it ("nexttutorial"), and change player data so scripted first levels need no code
// ("shopgift", "setlevelsscore", "selecthero", "resetheroskills", "herominlevel").
//
// The hint closes through the manager: after its taps, or from the buttons
// "confirm_tutorial_yes" / "confirm_tutorial_no", which also store whether the player wants
// hints at all.
#include <string>

#include "engine/events.h"
#include "markup/layer_ext.h"

// A hint as the hint file lists it.
struct TutorialInfo {
    std::string filename;
    // A hint that must have been shown first; empty for none.
    std::string after;
    // How often it may be shown.
    int count = 1;
    // Shown even when the player switched hints off.
    bool forced = false;
    // Seconds between the event and the opening.
    float predelay = 0;
};

class Tutorial : public LayerExt {
public:
    // The hint's own property numbers, booked with the node loader by `bookProperties`.
    enum Property : int {
        kAutoPos = 87,
        kParent = 88,
        kAsBlockingLayer = 89,
        kCloseByTap = 90,
        kNextTutorial = 91,
        kShopGift = 92,
        kSetLevelsScore = 93,
        kSelectHero = 94,
        kResetHeroSkills = 95,
        kHeroMinLevel = 96,
        kCountTapForClose = 97,
    };
    static void bookProperties();

    // Null when the layout does not exist.
    static IntrusivePtr<Tutorial> create(const std::string& filename) {
        return createAndInit<Tutorial>(filename);
    }
    bool init(const std::string& filename);
    using LayerExt::init;

    // Puts the hint where its layout asked: pushed on the running scene as a modal layer,
    // under the node named by "parent", or else over the running scene. False when there
    // is no running scene to show it in.
    bool place();
    // Run the hint's lists "onenter" and "onexit".
    void enter();
    void exit();
    // The hint to open when this one closes; empty for none.
    const std::string& next() const { return nextTutorial; }

    int getTapsToClose() const { return tapsToClose; }
    bool isListeningTouches() const { return touchListener && touchListener->isEnabled(); }
    bool isBlockingLayer() const { return asBlockingLayer; }

    bool setProperty(int number, const std::string& value) override;
    using LayerExt::setProperty;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Hints sit above every window of the screen they explain.
    static constexpr int kZOrder = 10000;

private:
    void listenTouches(bool on);
    void onTouchesEnded();
    void closeByPlayer(bool wantsHints);

    int tapsToClose = 1;
    std::string nextTutorial;
    std::string parentPath;
    bool asBlockingLayer = false;
    IntrusivePtr<eng::TouchAllAtOnceListener> touchListener;
};
