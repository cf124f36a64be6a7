#pragma once
// The squad widget other layouts place as "heroessquad" (the launch window): one slot per
// selectable hero with the hero's icon and experience, a button that opens the hero room
// for the slot and a rewarded-video button that gives the slot's hero experience.
//
// Before its children load it sets the macros "heroslot1", "heroslot2", ... (the slot's
// hero number, 1 when empty) and "hero" + (s + 1) + "_isselect" / "_nonselect". Each slot
// is the child "hero" + (s + 1) with "hero" (a menu item showing the icon), "change",
// "add" and "xp" ("xp/bar", "xp/text"). Icons are the parameter "pathtoiconsfolder" (or
// "images/map/choose/icon_heroes/") + "hero" + N + ".png"; the property "showEXP" (true)
// shows the experience.
#include <string>

#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class HeroesSquadNode : public eng::Node, public NodeExt {
public:
    static constexpr const char* kFactoryName = "heroessquad";
    static constexpr const char* kDefaultIcons = "images/map/choose/icon_heroes/";
    static constexpr const char* kNoHeroMessage = "Please choose hero before";

    static IntrusivePtr<HeroesSquadNode> create() { return createAndInit<HeroesSquadNode>(); }
    ~HeroesSquadNode() override;
    bool init() override;
    eng::Node* as_node_pointer() override { return this; }
    void onEnter() override;
    void onExit() override;

    void onChangeHeroes();
    void onChangeHeroExp();
    // Opens the hero room; the hero picked there goes into this slot.
    void heroroom(int slot);
    void video(int slot);
    void videoResult(int slot, bool success);

    bool setProperty(const std::string& name, const std::string& value) override;
    using NodeExt::setProperty;
    MenuCallback get_callback_by_description(const std::string& description) override;

    bool getShowEXP() const { return showEXP_; }

private:
    static int slotCount();

    bool showEXP_ = true;
    int videoSlot_ = -1;
};
