/*
 * Connects the shop windows to the places that open them. Both the map and the battle receive
 * factory functions, so a shop is built only when it is asked for, and each request gets a new
 * one. A video network and a store are filled in last, if none is set.
 */
#include "meta/shop_registration.h"

#include <memory>

#include "battle_ui/battle_windows.h"
#include "markup/config.h"
#include "markup/values.h"
#include "meta/item_shop.h"
#include "meta/map_windows.h"
#include "meta/shop_layer.h"
#include "services/ads_plugin.h"
#include "services/stand_in_video.h"
#include "services/store.h"

void registerShops() {
    MapWindows::install(MapWindows::kItemShop, [](const std::string&) {
        IntrusivePtr<ItemShop> shop = ItemShop::create();
        return IntrusivePtr<eng::Layer>(shop.get());
    });
    // The first shop variant never builds: with "shopversion" 1 the map opens nothing.
    MapWindows::install(MapWindows::kShop, [](const std::string& page) -> IntrusivePtr<eng::Layer> {
        if (Config::shared().get<int>("shopversion") != 2)
            return ShopLayer::create(false, false, false, false);
        // The page text is "layout,tab": "2,3" gives layout 2 and tab 3. Without a comma the whole
        // text is the layout and the tab is 1.
        const std::string::size_type comma = page.find(',');
        const int layout = strTo<int>(page.substr(0, comma));
        const int tab = comma == std::string::npos ? 1 : strTo<int>(page.substr(comma + 1));
        IntrusivePtr<ShopLayer2> shop = ShopLayer2::create(layout, tab);
        return shop.get();
    });
    BattleWindows& battle = BattleWindows::shared();
    battle.shop = [](GameScene*, bool a, bool b, bool c, bool d) { return ShopLayer::create(a, b, c, d); };
    battle.shop2 = [](GameScene*, int layout, int tab) {
        IntrusivePtr<ShopLayer2> shop = ShopLayer2::create(layout, tab);
        return IntrusivePtr<eng::Layer>(shop.get());
    };
    // A network set before this call stays in place, so a real one has to be installed earlier or
    // replace this one afterwards. The store below follows the same rule.
    if (!AdsPlugin::shared().getVideoNetwork())
        AdsPlugin::shared().setVideoNetwork(std::make_shared<StandInVideo>());
    if (!StorePurchases::shared().getStore())
        StorePurchases::shared().setStore(std::make_shared<StandInStore>());
}
