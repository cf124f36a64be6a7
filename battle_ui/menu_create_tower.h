#pragma once
// The build menu: opens on an active tower place and builds the tower the player picks.
//
// Layout "ini/gamescene/menucreatetower.xml", loaded with the macros "tower_name_1",
// "tower_name_2" ... naming the playable towers in order. Its items:
// - a button per tower named after it, and its twin named the tower + "_un", shown instead
//   while the battle gold does not cover the price; both carry a text "cost" (the level-1
//   price, shown as 999 at most; the real price is charged);
// - "confirm" and "confirm_un": the confirm step, shown at the tapped button;
// - an item whose name is no playable tower (a spare slot of the layout) is hidden.
// Children "preview" (kept on the place when the menu shifts), "desc" (see BattleMenu) and
// a node "<tower>_preview" per tower, scaled with the map's zoom on the first opening.
// Events: "appearance", "disappearance", "onclick", "onclickby_<tower>", "onconfirm".
//
// A tower the level excludes, or one the laboratory has not opened (level 0), is blocked:
// its buttons show "menucreatetower/menu_lock2.png" of the battle pictures and a tap on
// them only closes the menu, leaving the selected place as it is.
#include <map>
#include <string>
#include <vector>

#include "battle_ui/battle_menu.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"

class MenuCreateTower : public BattleMenu {
public:
    static IntrusivePtr<MenuCreateTower> create(GameLayer* layer);
    bool init(GameLayer* layer);
    using ScrollMenu::init;

    void appearance();
    void disappearance();
    // The map point the menu opens at (the place's position).
    void setClickPoint(const eng::Vec2& point) { clickPoint_ = point; }
    const eng::Vec2& getClickPoint() const { return clickPoint_; }
    // The tower's buttons close the menu instead of building.
    void addExludedTower(const std::string& name);
    const std::vector<std::string>& getExcludedTowers() const { return excluded_; }

    void onChangeMoney(int money) override;
    // The first tap on a tower button: the confirm step (or the build at once with
    // "instanttowerbuild").
    void onActivate(mlMenuItem* button, bool affordable);
    // The tap on a confirm button.
    void confirmSelect(mlMenuItem* button, bool affordable);
    void update(float dt) override;

    const std::string& getSelectedTowerName() const { return selectedTower_; }
    mlMenuItem* getTowerButton(const std::string& name) const;
    mlMenuItem* getUnaffordableButton(const std::string& name) const;
    mlMenuItem* getConfirmButton() const { return confirm_.get(); }
    mlMenuItem* getUnaffordableConfirmButton() const { return confirmUn_.get(); }
    bool isBlocked(const std::string& tower) const;

protected:
    void setBlockButton(mlMenuItem* button);
    void onBlocked();
    void changeCost();
    void hideConfirms();
    // Each tower's button when the gold covers its price, else its twin.
    void showButtonsFor(int money);
    void scalePreviews();
    // The tower a button stands for: its name without a twin's "_un".
    std::string towerOf(const mlMenuItem* button) const;

    eng::Vec2 clickPoint_;
    std::vector<std::string> excluded_;
    std::vector<std::string> playable_;
    bool firstAppearance_ = true;
    std::string selectedTower_;
    IntrusivePtr<mlMenuItem> confirm_, confirmUn_, activated_;
    IntrusivePtr<eng::Node> preview_;
    eng::Vec2 previewPosition_;
    std::map<std::string, IntrusivePtr<mlMenuItem>> towers_, unaffordable_;
    std::vector<mlMenuItem*> towerButtons_;  // in name order, to keep the menu on screen
};
