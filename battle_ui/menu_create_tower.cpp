#include "battle_ui/menu_create_tower.h"

#include <algorithm>

IntrusivePtr<MenuCreateTower> MenuCreateTower::create(GameLayer* layer) {
    return createAndInit<MenuCreateTower>(layer);
}

bool MenuCreateTower::init(GameLayer* layer) {
    if (!ScrollMenu::init()) return false;
    layer_ = layer;
    setVisible(false);
    return true;
}

void MenuCreateTower::appearance() {
    setVisible(true);
    closed_ = false;
}

void MenuCreateTower::disappearance() {
    if (closed_) return;
    setVisible(false);
    closed_ = true;
}

void MenuCreateTower::addExludedTower(const std::string& name) {
    if (std::find(excluded_.begin(), excluded_.end(), name) == excluded_.end()) excluded_.push_back(name);
}
