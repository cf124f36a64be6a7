#pragma once
// The dig menu: opens on an inactive tower place and buys it.
#include "engine/types.h"
#include "markup/intrusive_ptr.h"
#include "markup/scroll_menu.h"

class GameLayer;

class MenuDig : public ScrollMenu {
public:
    static IntrusivePtr<MenuDig> create(GameLayer* layer);
    bool init(GameLayer* layer);
    using ScrollMenu::init;

    void appearance();
    void disappearance();
    bool isClosed() const { return closed_; }
    void setClickPoint(const eng::Vec2& point) { clickPoint_ = point; }
    const eng::Vec2& getClickPoint() const { return clickPoint_; }

protected:
    GameLayer* layer_ = nullptr;
    bool closed_ = true;
    eng::Vec2 clickPoint_;
};
