#pragma once
// The dig menu: opens on an inactive tower place and buys it for the catalog's dig cost.
//
// Layout "ini/gamescene/menudig.xml" with the buttons "dig" (shown while the gold covers
// the dig cost), "dig_un" (while it does not), "confirm" and "confirm_un"; "dig" and
// "dig_un" carry a text "cost". Events: "appearance", "disappearance", "onclick",
// "onconfirm". The confirm shows at the tapped button, and the confirm step stays even
// with "instanttowerbuild": buying a place is not undone by selling.
#include "battle_ui/battle_menu.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"

class MenuDig : public BattleMenu {
public:
    static IntrusivePtr<MenuDig> create(GameLayer* layer);
    bool init(GameLayer* layer);
    using ScrollMenu::init;

    void appearance();
    void disappearance();
    void setClickPoint(const eng::Vec2& point) { clickPoint_ = point; }
    const eng::Vec2& getClickPoint() const { return clickPoint_; }

    void onChangeMoney(int money) override;
    void activate(mlMenuItem* button, bool affordable);
    void confirmSelect(mlMenuItem* button, bool affordable);
    void update(float dt) override;

protected:
    void hideButtons();

    IntrusivePtr<mlMenuItem> dig_, digUn_, confirm_, confirmUn_;
    eng::Vec2 clickPoint_;
};
