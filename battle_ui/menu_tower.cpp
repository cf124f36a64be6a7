#include "battle_ui/menu_tower.h"

#include "units/unit.h"

IntrusivePtr<MenuTower> MenuTower::create(GameLayer* layer) {
    return createAndInit<MenuTower>(layer);
}

bool MenuTower::init(GameLayer* layer) {
    if (!ScrollMenu::init()) return false;
    layer_ = layer;
    setVisible(false);
    return true;
}

void MenuTower::setUnit(Unit* tower) {
    unit_ = tower;
    if (tower) setPosition(tower->getPosition());
}

void MenuTower::appearance() {
    setVisible(true);
    closed_ = false;
}

void MenuTower::disappearance() {
    if (closed_) return;
    setVisible(false);
    unit_.reset();
    closed_ = true;
}
