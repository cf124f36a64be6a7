#pragma once
// The item shop: one horizontal row of bonus item cards bought with gold
// ("ini/itemshop/itemshop.xml", one card "ini/itemshop/item.xml", the picture that flies
// to the stock after a purchase "ini/itemshop/itemfly.xml").
//
// The panel "bg" is scaled to the visible width; the row scrolls inside a window of the
// visible width and 464 × that scale. A card's buy button with a disabled picture is
// enabled only while the player has the price; one without stays enabled, and a tap then
// opens the shop of the running scene instead of buying. Over a scene without a currency
// bar the item shop adds one while it is shown.
#include <map>
#include <string>

#include "engine/events.h"
#include "markup/intrusive_ptr.h"
#include "markup/ml_menu_item.h"
#include "markup/scroll_menu.h"
#include "meta/shop_layer.h"

class ItemShop : public ScrollMenu {
public:
    static IntrusivePtr<ItemShop> create() { return createAndInit<ItemShop>(); }
    ~ItemShop() override;
    bool init() override;

    IntrusivePtr<mlMenuItem> buildItem(const std::string& name);
    void refreshItems();
    int getCost(const std::string& name) const;
    void cb_buy(const std::string& name);
    void cb_info(const std::string& name);
    void cb_close();
    void runFly(const std::string& name);
    void fadeenter();
    void fadeexit();

    MenuCallback get_callback_by_description(const std::string& description) override;
    void onEnter() override;

    float getPanelScale() const { return scale; }
    mlMenuItem* getCard(const std::string& name) const;
    bool addedCurrencyBar() const { return scoreLayer != nullptr; }

    static constexpr const char* kName = "itemshop";
    static constexpr float kRowHeight = 464;

private:
    std::map<std::string, ShopLayer2::BonusItem> items;
    float scale = 1.0f;
    eng::Vec2 panelPosition;
    IntrusivePtr<eng::Layer> scoreLayer;
    std::map<std::string, IntrusivePtr<mlMenuItem>> cards;
    IntrusivePtr<eng::KeyboardListener> backKey_;
    bool closing = false;
    bool entered = false;
};
