/*
 * Runs the tabbed shop: it prepares macros, loads the chosen layout, fills in the stock counts and
 * turns button descriptions into purchases, gifts, videos and store orders. Prices and item
 * numbers come from the bonus item file, while gold, stock and the pending gift live in the shared
 * score counter and player data, which are saved after a payment. Videos are answered later
 * through a handler in the ads plugin's list, keyed by the id of the shop made last. The currency
 * bar follows the shop onto the scene and off it again.
 */
#include "meta/shop_layer.h"

#include <algorithm>

#include "battle_ui/game_scene.h"
#include "battle_ui/score_layer.h"
#include "battle_ui/tutorial_manager.h"
#include "board/board_reports.h"
#include "board/score_by_time.h"
#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "engine/xml_file.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/ml_menu_item.h"
#include "markup/param_collection.h"
#include "markup/smart_scene.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "meta/shop_sounds.h"
#include "services/ads_plugin.h"
#include "services/store.h"

namespace {

// Holds an object id and not a pointer, so it does not keep the shop alive and keeps its value
// after that shop is gone.
int64_t latestShop = 0;
ShopDialog::Opener dialogOpener;
const eng::ProcessStateReset resetShops([] {
    latestShop = 0;
    dialogOpener = nullptr;
});

constexpr float kVideoBlockSeconds = 10;
constexpr int kDefaultVideoAmount = 10;

int giftKey(const std::string& name) {
    if (name == "gift_gold") return ScoreCounter::kGold;
    if (name == "gift_fuel") return ScoreCounter::kFuel;
    if (name == "gift_gear") return ScoreCounter::kBattleGold;
    if (name == "gift_ticket") return ScoreCounter::kTickets;
    return -1;
}

std::string freeProduct(int key) {
    switch (key) {
        case ScoreCounter::kFuel:
            return "free_fuel";
        case ScoreCounter::kGold:
            return "free_gold";
        case ScoreCounter::kTickets:
            return "free_ticket";
        // Battle gold lands here: currencyKey() yields four keys and the other three have their
        // own case.
        default:
            return "free_gear";
    }
}


}  // namespace

void logBonusItemPurchase(const std::string& name) {
    ParamCollection params;
    params.set("event", "BonusitemPurchase");
    params.set("item", name);
    boardReports().logEvent(kAnalyticsFlurry, params);
}

std::map<std::string, ShopLayer2::BonusItem> readShopBonusItems() {
    std::map<std::string, ShopLayer2::BonusItem> items;
    pugi::xml_document doc;
    if (!eng::readXmlFile(doc, "ini/bonusitems.xml")) {
        log_once("ini/bonusitems.xml: cannot be read; the shops offer no bonus items");
        return items;
    }
    // The element's own name is the key, so a name that occurs twice keeps the values of its last
    // element.
    for (pugi::xml_node item : doc.document_element().children()) {
        if (item.type() != pugi::node_element) continue;
        items[item.name()] = {eng::attributeInt(item.attribute("cost")),
                              eng::attributeInt(item.attribute("default"))};
    }
    return items;
}

IntrusivePtr<eng::Layer> addCurrencyBarIfMissing() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    // The bar is recognised by its node name, so a bar put there by a battle or by another window
    // is left alone and the caller gets null, with nothing to remove later.
    if (!scene || scene->getChildByName(ScoreLayer::kName)) return nullptr;
    IntrusivePtr<ScoreLayer> bar = ScoreLayer::create();
    if (!bar) return nullptr;
    bar->setName(ScoreLayer::kName);
    scene->addChild(bar.get(), 999);
    return IntrusivePtr<eng::Layer>(bar.get());
}

void removeCurrencyBar(IntrusivePtr<eng::Layer>& bar) {
    if (bar) bar->removeFromParent();
    // Emptying the caller's pointer lets the next onEnter() add a bar again; a null pointer passes
    // through both lines unharmed.
    bar.reset();
}

namespace ShopDialog {
void install(Opener opener) {
    dialogOpener = std::move(opener);
}
void showForShop(const std::string& file, int layout, int tab) {
    if (dialogOpener)
        dialogOpener(file, layout, tab);
    else
        log_once("%s: the dialogs are not in this build; the shop dialog opens nothing", file);
}
}  // namespace ShopDialog

// --- the shop

ShopLayer2::~ShopLayer2() {
    // Asks for the existing plugin with current(), which may answer null, and drops any video
    // handler still registered under this shop's id.
    AdsPlugin* ads = AdsPlugin::current();
    if (ads) ads->observerVideoResult.remove(int64_t(objectId()));
}

int64_t ShopLayer2::latestShopId() {
    return latestShop;
}

bool ShopLayer2::init(int layout, int tab) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    latestShop = int64_t(objectId());
    layout_ = layout;
    setName(kName);
    initBlockLayer("images/loading.png");
    backKey_ = eng::KeyboardListener::create();
    backKey_->onReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) disappearance();
    };
    addEventListener(backKey_);

    // The macros must be set before load() below, because the layout's text is read with the
    // values in force at that moment. Setting them afterwards would leave prices, the gift state
    // and the connection state out of the window.
    items = readShopBonusItems();
    for (auto& [name, item] : items) macros::set(name + "_cost", toStr(item.cost));
    checkGifts();
    macros::set("internet_enabled", boolToStr(requestInternetConnectionStatus()));
    load("ini/shop2/layer" + toStr(layout) + ".xml");
    if (getChildren().empty()) {
        log_once("ini/shop2/layer%d.xml: the shop's layout has nothing to show", layout);
        return false;
    }
    // Both calls need the loaded nodes and events: the first walks the tabs, the second runs an
    // event of the layout.
    setBonusesCount();
    openTab(tab);
    return true;
}

bool ShopLayer2::setProperty(const std::string& name, const std::string& value) {
    if (name == "useDialog" || name == "usedialog") {
        // The layout can only ask for the dialog; the configuration's "useDialogs" must allow it
        // too.
        useDialog = strTo<bool>(value) && Config::shared().get<bool>("useDialogs");
        return true;
    }
    return LayerExt::setProperty(name, value);
}

void ShopLayer2::openTab(int n) {
    runEvent("showtab" + toStr(n));
}

void ShopLayer2::checkGifts() {
    const std::string gift = UserData::shared().get_string("shopgift");
    if (!gift.empty()) macros::set(gift + "_actived", boolToStr(true));
}

void ShopLayer2::setBonusesCount() {
    // Tabs are counted from 1 and the first missing number ends the walk. With "tab1", "tab2" and
    // "tab4" present, the counts in "tab4" are not filled.
    for (int n = 1;; ++n) {
        eng::Node* tab = getChildByPath("tab" + toStr(n));
        if (!tab) break;
        for (auto& child : tab->getChildren()) {
            auto* item = dynamic_cast<mlMenuItem*>(child.get());
            if (!item) continue;
            auto* count =
                dynamic_cast<Text*>(item->getChildByPath(item->getParamCollection().get("pathto_count")));
            // A stock of 3 reads "x3". A menu item whose name is no bonus item but which has a
            // count text reads "x0".
            if (count) count->setString("x" + toStr(getBonusCount(item->getName())));
        }
    }
}

int ShopLayer2::getBonusCount(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? 0 : UserData::shared().bonusitem_count(it->second.number);
}

void ShopLayer2::purchaseItem(const std::string& name) {
    auto it = items.find(name);
    if (it == items.end()) return;
    const BonusItem item = it->second;
    ScoreCounter& score = ScoreCounter::shared();
    // Gold equal to the price is enough: 50 gold buys an item that costs 50, 49 does not. A
    // refused purchase changes no stock or gold and leads to the gold offer, through the dialog or
    // on tab 1.
    if (score.getMoney(ScoreCounter::kGold) < item.cost) {
        if (useDialog)
            ShopDialog::showForShop("ini/dialogs/shop_gold.xml", 1, 1);
        else
            openTab(1);
        return;
    }
    // The stock grows before the counts are redrawn, so the new number shows at once. The save
    // comes only after the gold is taken as well, so both sides of the trade are written together.
    UserData::shared().bonusitem_add(item.number, 1);
    setBonusesCount();
    score.subMoney(ScoreCounter::kGold, item.cost, true, "itemshop." + name);
    AudioEngine::shared().playEffect(macros::parse(kSoundShopPurchase));
    UserData::shared().save();
    runEvent("bonusitem_purchased_" + name);
    logBonusItemPurchase(name);
}

void ShopLayer2::gift(const std::string& name) {
    // The gift pays once: only while "shopgift" still names it, and the key is emptied
    // before paying, so taps during the shop's disappearance and foreign "gift:" buttons
    // pay nothing.
    UserData& data = UserData::shared();
    const int key = giftKey(name);
    if (key >= 0 && !name.empty() && data.get_string("shopgift") == name) {
        data.write_string("shopgift", "");
        macros::set(name + "_actived", boolToStr(false));
        ScoreCounter::shared().addMoney(unsigned(key), Dispatcher::shared().value(name), true);
        data.save();
    }
    // The shop closes whether or not the gift was paid.
    disappearance();
}

int ShopLayer2::currencyKey(const std::string& currency) {
    if (currency == "gold") return ScoreCounter::kGold;
    if (currency == "fuel") return ScoreCounter::kFuel;
    if (currency == "gear") return ScoreCounter::kBattleGold;
    if (currency == "ticket") return ScoreCounter::kTickets;
    return -1;
}

void ShopLayer2::video(const std::string& currency, LayerExt* layer) {
    const int key = currencyKey(currency);
    if (key < 0) {
        log_once("\"video:%s\": no such currency; no video is shown", currency);
        return;
    }
    // The layer is blocked before the video is requested, and videoResult() lifts the block again.
    // Each push here has its pop there, on success and on failure alike.
    if (layer) layer->pushBlockLayer(true, kVideoBlockSeconds);
    // The id is the handler's key in the ads list: the shop made last if there was one, otherwise
    // the calling layer, otherwise 0. The handler must remove itself under the same id, so it
    // captures this value and does not read latestShop again.
    const int64_t id = latestShop ? latestShop : layer ? int64_t(layer->objectId()) : 0;
    // The counted pointer travels inside the handler, so the layer still exists when the result
    // arrives, even if it has left the scene meanwhile.
    IntrusivePtr<LayerExt> held(layer);
    AdsPlugin& ads = AdsPlugin::shared();
    // One result pays once: the handler leaves the list before paying, so a later video
    // asked for by another screen pays this shop nothing.
    ads.observerVideoResult.add(id, [id, key, held](bool success) {
        AdsPlugin::shared().observerVideoResult.remove(id);
        videoResult(success, key, held);
    });
    ads.showVideo();
}

void ShopLayer2::videoResult(bool success, int key, const IntrusivePtr<LayerExt>& layer) {
    if (layer) layer->popBlockLayer();
    const std::string product = freeProduct(key);
    if (success) {
        ScoreCounter& score = ScoreCounter::shared();
        int amount = Dispatcher::shared().value(product);
        // A product without a value still pays, with the default of 10.
        if (amount == 0) amount = kDefaultVideoAmount;
        // Fuel from a video only fills up to the maximum. With a maximum of 100, a fuel count of
        // 95 and an amount of 10, the player gets 5. At 100 the amount becomes 0, and above 100
        // the difference is negative and is raised to 0; both lead to the message below and not to
        // a payment.
        if (key == ScoreCounter::kFuel)
            amount = std::max(0, std::min(amount, ScoreByTime::shared().getMaxFuel() - score.getMoney(key)));
        if (amount > 0) {
            score.addMoney(unsigned(key), amount, true);
            UserData::shared().save();
        } else {
            const std::string text = Language::shared().string("fuel_not_incremented");
            if (!text.empty()) eng::Platform::instance().messageBox(text, "");
        }
    }
    // Both outcomes are reported, and a successful video counts as successful even when full fuel
    // meant that nothing was paid.
    ParamCollection params;
    params.set("event", "Video");
    params.set("value", success ? "successful" : "failed");
    params.set("place", "shop");
    params.set("product", product);
    boardReports().logEvent(kAnalyticsFlurry, params);
}

// Parses the text now but looks up the scene only when the returned action runs, so it acts on
// whatever is showing then. An open shop just changes its tab, a battle opens the shop its own
// way, and any other smart scene gets a new shop pushed as a layer. On other scenes the action
// does nothing.
std::function<void()> ShopLayer2::dispatch_query(const std::string& text) {
    ParamCollection query(text);
    if (strTo<int>(query.get("shop")) != 2) return {};
    const int index = strTo<int>(query.get("index"));
    const int tab = strTo<int>(query.get("tab"));
    return [index, tab] {
        eng::Scene* scene = eng::Director::instance().getRunningScene();
        if (!scene) return;
        if (auto* shop = dynamic_cast<ShopLayer2*>(scene->getChildByName(kName))) {
            shop->openTab(tab);
            return;
        }
        if (auto* battle = dynamic_cast<GameScene*>(scene)) {
            // The battle is not given the tab number, only whether it is 2; the index is not used
            // on this path.
            battle->openShop2(nullptr, tab == 2);
            return;
        }
        auto* smart = dynamic_cast<SmartScene*>(scene);
        IntrusivePtr<ShopLayer2> shop = smart ? create(index, tab) : nullptr;
        if (!shop) return;
        smart->pushLayer(shop.get(), true);
        TutorialManager::shared().dispatch(index == 1 ? "map_openshop" : "level_openshop");
    };
}

MenuCallback ShopLayer2::get_callback_by_description(const std::string& description) {
    // Answers the text after the prefix, or null when the prefix does not match. The pointer looks
    // into description, so each callback below copies the text into a string of its own, which
    // outlives this call.
    auto tail = [&](const char* prefix) -> const char* {
        const size_t n = std::char_traits<char>::length(prefix);
        return description.compare(0, n, prefix) == 0 ? description.c_str() + n : nullptr;
    };
    if (const char* name = tail("item:"))
        return [this, n = std::string(name)](eng::Ref*) { purchaseItem(n); };
    if (const char* currency = tail("video:"))
        return [this, c = std::string(currency)](eng::Ref*) { video(c, this); };
    if (const char* product = tail("gift:")) return [this, p = std::string(product)](eng::Ref*) { gift(p); };
    if (const char* product = tail("buy:"))
        return [p = std::string(product)](eng::Ref*) { StorePurchases::shared().buy(p); };
    return LayerExt::get_callback_by_description(description);
}

void ShopLayer2::onEnter() {
    LayerExt::onEnter();
    // The check keeps a bar this shop already holds from being replaced on a second entry.
    if (!scoreLayer) scoreLayer = addCurrencyBarIfMissing();
}

void ShopLayer2::onExit() {
    removeCurrencyBar(scoreLayer);
    LayerExt::onExit();
}
