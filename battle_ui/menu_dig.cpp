#include "battle_ui/menu_dig.h"

IntrusivePtr<MenuDig> MenuDig::create(GameLayer* layer) {
    return createAndInit<MenuDig>(layer);
}

bool MenuDig::init(GameLayer* layer) {
    if (!ScrollMenu::init()) return false;
    layer_ = layer;
    setVisible(false);
    return true;
}

void MenuDig::appearance() {
    setVisible(true);
    closed_ = false;
}

void MenuDig::disappearance() {
    if (closed_) return;
    setVisible(false);
    closed_ = true;
}
