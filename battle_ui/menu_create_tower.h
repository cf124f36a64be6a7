#pragma once
// The build menu: opens on an active tower place and builds the tower the player picks
// (a first tap shows a confirmation, a second builds). Towers the level excludes are
// blocked.
#include <string>
#include <vector>

#include "engine/types.h"
#include "markup/intrusive_ptr.h"
#include "markup/scroll_menu.h"

class GameLayer;

class MenuCreateTower : public ScrollMenu {
public:
    static IntrusivePtr<MenuCreateTower> create(GameLayer* layer);
    bool init(GameLayer* layer);
    using ScrollMenu::init;

    void appearance();
    void disappearance();
    bool isClosed() const { return closed_; }
    // The map point the menu opens at (the place's position).
    void setClickPoint(const eng::Vec2& point) { clickPoint_ = point; }
    const eng::Vec2& getClickPoint() const { return clickPoint_; }
    // The tower's buttons close the menu instead of building.
    void addExludedTower(const std::string& name);
    const std::vector<std::string>& getExcludedTowers() const { return excluded_; }

protected:
    GameLayer* layer_ = nullptr;
    bool closed_ = true;
    eng::Vec2 clickPoint_;
    std::vector<std::string> excluded_;
};
