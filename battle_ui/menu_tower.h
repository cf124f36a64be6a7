#pragma once
// The tower menu: opens on a built tower and upgrades or sells it (a first tap shows a
// confirmation, a second acts).
#include "markup/intrusive_ptr.h"
#include "markup/scroll_menu.h"

class GameLayer;
class Unit;

class MenuTower : public ScrollMenu {
public:
    static IntrusivePtr<MenuTower> create(GameLayer* layer);
    bool init(GameLayer* layer);
    using ScrollMenu::init;

    // The tower the menu acts on; null forgets it.
    void setUnit(Unit* tower);
    Unit* getUnit() const { return unit_.get(); }
    void appearance();
    void disappearance();
    bool isClosed() const { return closed_; }

protected:
    GameLayer* layer_ = nullptr;
    IntrusivePtr<Unit> unit_;
    bool closed_ = true;
};
