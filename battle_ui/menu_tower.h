#pragma once
// The tower menu: opens on a built tower and upgrades or sells it.
//
// Layout "ini/gamescene/menutower.xml" with the buttons "upgrade" (shown while the gold
// covers the next level), "upgrade_un" (shown while it does not), "sell", "confirm",
// "confirm_un" and "lock" (shown when the level's cap for this tower is reached); the
// upgrade buttons and "sell" carry a text "cost". Child "desc" as in BattleMenu. Events:
// "appearance", "disappearance", "onclick".
//
// A first tap on upgrade or sell shows a confirm at that button (upgrade mode or sell
// mode, never both); a tap on the confirm acts through the board. With
// "instanttowerbuild" the first tap acts. The short upgrade confirm never upgrades from
// the menu's side: it closes the menu and reports "level_haventgear_upgrade" to the hints.
#include <vector>

#include "battle_ui/battle_menu.h"
#include "markup/intrusive_ptr.h"

class Unit;

class MenuTower : public BattleMenu {
public:
    static IntrusivePtr<MenuTower> create(GameLayer* layer);
    bool init(GameLayer* layer);
    using ScrollMenu::init;

    // The tower the menu acts on (before `appearance`); null forgets it.
    void setUnit(Unit* tower);
    Unit* getUnit() const { return unit_.get(); }
    void appearance();
    void disappearance();

    void onChangeMoney(int money) override;
    void activateUpgrade(mlMenuItem* button, bool affordable);
    void confirmUpgrade(mlMenuItem* button, bool affordable);
    void activateSell(mlMenuItem* button, bool flag);
    void confirmSell(mlMenuItem* button, bool flag);
    void update(float dt) override;

    bool isUpgradeMode() const { return upgradeMode_; }
    bool isSellMode() const { return sellMode_; }

protected:
    unsigned upgradeCost() const;
    void hideConfirms();
    void checkLock();
    // The circle the menu keeps on the tower; none in sell mode.
    void showCircle(float radius);

    IntrusivePtr<Unit> unit_;
    IntrusivePtr<mlMenuItem> upgrade_, upgradeUn_, sell_, confirm_, confirmUn_, lock_, currentConfirm_;
    std::vector<mlMenuItem*> buttons_;  // all six, to keep the menu on screen
    bool sellMode_ = false, upgradeMode_ = false;
    bool circleShown_ = false;
    float circleRadius_ = 0;
};
