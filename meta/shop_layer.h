#pragma once
// The shop: a tabbed window ("ini/shop2/layer" + layout + ".xml") whose pages are chosen
// by a layout and a tab number. Its in-game offers are bonus items for gold (button
// "item:" + name), free currency for a rewarded video ("video:" + currency), a pending
// shop gift ("gift:" + product) and store packs for money ("buy:" + product).
//
// Before the layout is read the shop sets the macros name + "_cost" of every bonus item,
// g + "_actived" for the pending gift g (player data "shopgift") and "internet_enabled".
// Tabs are the nodes "tab1", "tab2", ...; a menu item directly inside a tab that names a
// bonus item shows "x" + the player's stock at its parameter "pathto_count". `openTab(n)`
// runs the event "showtab" + n. While the shop is shown over a scene without a currency
// bar, it adds one and takes it away again.
#include <functional>
#include <map>
#include <string>

#include "engine/events.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"
#include "services/shop_products.h"

// The first shop variant is not built in this game: it never opens.
class ShopLayer {
public:
    static IntrusivePtr<eng::Layer> create(bool, bool, bool, bool) { return nullptr; }
};

class ShopLayer2 : public LayerExt, public LayerBlur {
public:
    using Dispatcher = ShopProducts;
    struct BonusItem {
        int cost = 0;
        int number = 0;
    };

    static IntrusivePtr<ShopLayer2> create(int layout, int tab) {
        return createAndInit<ShopLayer2>(layout, tab);
    }
    ~ShopLayer2() override;
    bool init(int layout, int tab);

    void openTab(int n);
    void checkGifts();
    void setBonusesCount();
    int getBonusCount(const std::string& name) const;
    void purchaseItem(const std::string& name);
    void gift(const std::string& name);

    // The action of a "shop:" callback text ("shop:2,index:1,tab:3"); empty for any other
    // text than shop 2.
    static std::function<void()> dispatch_query(const std::string& text);
    // Shows a rewarded video paying the currency's free product; `layer` is blocked until
    // the result. An unknown currency shows nothing.
    static void video(const std::string& currency, LayerExt* layer);
    // The counter key of "gold", "fuel", "gear" or "ticket"; -1 for any other name.
    static int currencyKey(const std::string& currency);
    // The shop made last, 0 when none was made in this process.
    static int64_t latestShopId();

    MenuCallback get_callback_by_description(const std::string& description) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    void onEnter() override;
    void onExit() override;
    // The shop itself does not blur what lies beneath.
    bool isBlurActive() override { return false; }
    void visitContent(eng::Renderer&, const eng::AffineTransform&, uint32_t) override {}

    bool getUseDialog() const { return useDialog; }
    int getLayout() const { return layout_; }
    const std::map<std::string, BonusItem>& getBonusItems() const { return items; }

    static constexpr const char* kName = "shop";

private:
    static void videoResult(bool success, int key, const IntrusivePtr<LayerExt>& layer);

    std::map<std::string, BonusItem> items;
    IntrusivePtr<eng::Layer> scoreLayer;
    bool useDialog = false;
    int layout_ = 0;
    IntrusivePtr<eng::KeyboardListener> backKey_;
};

// Reads "ini/bonusitems.xml": element name → price ("cost") and number ("default").
std::map<std::string, ShopLayer2::BonusItem> readShopBonusItems();

// The analytics event of a bonus item bought in either shop.
void logBonusItemPurchase(const std::string& name);

// The yes/no dialog that opens the shop: layout a, tab b. It is installed at launch by
// the dialogs' owner; until then it opens nothing and says so once.
namespace ShopDialog {
using Opener = std::function<void(const std::string& file, int layout, int tab)>;
void install(Opener opener);
void showForShop(const std::string& file, int layout, int tab);
}  // namespace ShopDialog

// Adds the currency bar to the running scene at z order 999 when it has none; answers the
// bar added, or null when one was there already.
IntrusivePtr<eng::Layer> addCurrencyBarIfMissing();
// Takes away a bar `addCurrencyBarIfMissing` added.
void removeCurrencyBar(IntrusivePtr<eng::Layer>& bar);
