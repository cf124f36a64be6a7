/*
 * Builds a sideways scrolling row of bonus item cards and sells them for gold. init loads the
 * layout, fits it to the screen width and creates the cards; cb_buy then moves gold into items,
 * refreshes prices and buttons, and plays the feedback. The items table holds number and cost by
 * name, and cards maps the same names to their nodes. Opening and closing each run the layout's
 * own event if there is one, or a built-in slide.
 */
#include "meta/item_shop.h"

#include <algorithm>

#include "battle_ui/game_scene.h"
#include "battle_ui/tutorial_manager.h"
#include "board/score_counter.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/director.h"
#include "markup/audio_engine.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/map_layer.h"
#include "meta/shop_sounds.h"

namespace {

constexpr float kCloseInset = 35;
constexpr float kPanelLift = 10;
constexpr float kCardGap = 24;
constexpr float kSlideSeconds = 0.5f;

// A null node is fine: the cast yields null and nothing is set, so callers can pass lookups
// straight in.
void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<Text*>(node)) label->setString(text);
}

}  // namespace

ItemShop::~ItemShop() = default;

bool ItemShop::init() {
    if (!ScrollMenu::init()) return false;
    setName(kName);
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    backKey_ = eng::KeyboardListener::create();
    backKey_->onReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) cb_close();
    };
    addEventListener(backKey_);
    NodeExt::load("ini/itemshop/itemshop.xml");

    if (eng::Node* bg = getChildByName("bg")) {
        const eng::Size size = bg->getContentSize();
        const float w = std::min(size.width, visible.width);
        // The layout's vertical offset counts as part of the height, so it must be read before
        // setPosition replaces it below.
        const float h = size.height + bg->getPositionY();
        // A background 800 wide on a screen 1000 wide gives 1.25. One wider than the screen is
        // first cut to the screen width, giving 1, so it is never shrunk.
        if (w > 0) scale = visible.width / w;
        bg->setScale(scale);
        panelPosition = eng::Vec2(visible.width * 0.5f, h * 0.5f * scale - kPanelLift);
        bg->setPosition(panelPosition);
    }

    items = readShopBonusItems();
    // The table is keyed by name, so the cards are sorted by item number first, with the name
    // deciding between equal numbers.
    std::vector<std::pair<int, std::string>> order;
    for (auto& [name, item] : items) order.push_back({item.number, name});
    std::sort(order.begin(), order.end());
    float cardWidth = 0;
    for (auto& [number, name] : order) {
        IntrusivePtr<mlMenuItem> card = buildItem(name);
        if (!card) continue;
        card->setScale(scale);
        addItem(card.get());
        cards[name] = card;
        // The widest card sets the cell width for all, so no card overlaps its neighbour.
        cardWidth = std::max(cardWidth, card->getContentSize().width * scale);
    }
    // One row scrolling sideways inside the visible width; a row narrower than the screen
    // is centred.
    const float rowHeight = kRowHeight * scale;
    const float cell = cardWidth + kCardGap * scale;
    const float rowWidth = cell * float(cards.size());
    setAllowScrollByX(true);
    setAllowScrollByY(false);
    setGrisSize(eng::Size(cell, rowHeight));
    // Three cells of 224 make 672, so on a screen 1000 wide the row starts at 164; six make 1344
    // and start at 0, leaving the rest to scrolling.
    setAlignedStartPosition(eng::Vec2(std::max(0.0f, (visible.width - rowWidth) * 0.5f), 0));
    // As many columns as cards keeps everything in one row; the lower bound covers a shop with no
    // cards.
    align(std::max(1, int(cards.size())));
    setScissorRect(eng::Rect(0, 0, visible.width, rowHeight));
    setScissorEnabled(true);
    setMouseScrollEnabled(strTo<bool>(getParamCollection().get("mousescrollenabled", "no")));
    setMouseScrollSpeed(strTo<float>(getParamCollection().get("mousescrollspeed", "50")));
    refreshItems();

    if (eng::Node* close = getChildByPath("menu/close")) {
        // A close button still at the origin counts as not placed by the layout; one with its own
        // position is left alone.
        if (close->getPosition() == eng::Vec2(0, 0)) {
            close->setScale(scale);
            close->setPosition(eng::Vec2(visible.width * 0.5f - kCloseInset, close->getPositionY() * scale));
        }
    }
    return true;
}

// Creates one card from the shared template and fills it for the named item. The texts, icon and
// inner buttons are optional, but a template that is not a menu item is logged and gives null,
// which init skips.
IntrusivePtr<mlMenuItem> ItemShop::buildItem(const std::string& name) {
    IntrusivePtr<eng::Node> node = xmlLoader::load_node("ini/itemshop/item.xml");
    IntrusivePtr<mlMenuItem> card(dynamic_cast<mlMenuItem*>(node.get()));
    if (!card) {
        log_once("ini/itemshop/item.xml: not a menu item; the item shop shows no card for \"%s\"", name);
        return nullptr;
    }
    card->setName(name);
    // Pressing the card itself buys, just like its buy button below.
    card->setCallback([this, name](eng::Ref*) { cb_buy(name); });
    auto at = [&](const std::string& path) { return card->getChildByPath("conteiner/" + path); };
    Language& language = Language::shared();
    setText(at("name"), language.string(name + "_name"));
    eng::Node* desc = at("info/text");
    // The description goes to the info side when the template has one, otherwise to the text on
    // the main side.
    setText(desc ? desc : at("main/info_text"), language.string(name + "_desc"));
    if (auto* icon = dynamic_cast<eng::Sprite*>(at("main/icon")))
        icon->setTexture("images/itemshop/" + name + ".png");
    setText(at("main/menu/buy/normal/cost"), toStr(getCost(name)));
    if (auto* info = dynamic_cast<mlMenuItem*>(at("menu_info/info")))
        info->setCallback([this, name](eng::Ref*) { cb_info(name); });
    if (auto* buy = dynamic_cast<mlMenuItem*>(at("main/menu/buy")))
        buy->setCallback([this, name](eng::Ref*) { cb_buy(name); });
    return card;
}

mlMenuItem* ItemShop::getCard(const std::string& name) const {
    auto it = cards.find(name);
    return it == cards.end() ? nullptr : it->second.get();
}

void ItemShop::refreshItems() {
    const int gold = ScoreCounter::shared().getMoney(ScoreCounter::kGold);
    for (auto& [name, card] : cards) {
        const int cost = getCost(name);
        setText(card->getChildByPath("conteiner/main/menu/buy/normal/cost"), toStr(cost));
        setText(card->getChildByPath("conteiner/main/menu/buy/disabled/cost"), toStr(cost));
        auto* buy = dynamic_cast<mlMenuItem*>(card->getChildByPath("conteiner/main/menu/buy"));
        // The button is greyed out only if it has a disabled image. Without one it stays
        // pressable, and cb_buy then leads a player short of gold to the gold shop.
        if (buy && !buy->getImageDisabled().empty()) buy->setEnabled(gold >= cost);
    }
}

// An unknown name costs 0, so this alone does not show that an item exists; cb_buy looks the item
// up itself.
int ItemShop::getCost(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? 0 : it->second.cost;
}

void ItemShop::cb_buy(const std::string& name) {
    auto it = items.find(name);
    if (it != items.end()) {
        ScoreCounter& score = ScoreCounter::shared();
        const int cost = it->second.cost;
        // Too little gold changes nothing here: the shop of the running battle or map opens
        // instead, and in other scenes nothing happens.
        if (score.getMoney(ScoreCounter::kGold) < cost) {
            eng::Scene* scene = eng::Director::instance().getRunningScene();
            if (auto* battle = dynamic_cast<GameScene*>(scene))
                battle->openShop(nullptr, true);
            else if (auto* map =
                         scene ? dynamic_cast<MapLayer*>(scene->getChildByName(MapLayer::kName)) : nullptr)
                map->cb_shop(nullptr, 1, 1);
        } else {
            // The item and its price are both booked before the refresh, so buttons follow the
            // reduced gold, and before the save, so one save holds both.
            UserData::shared().bonusitem_add(it->second.number, 1);
            score.subMoney(ScoreCounter::kGold, cost, true, "itemshop." + name);
            refreshItems();
            AudioEngine::shared().playEffect(macros::parse(kSoundShopPurchase));
            UserData::shared().save();
            runFly(name);
            logBonusItemPurchase(name);
        }
    }
    // Sent for every press, including one that bought nothing.
    TutorialManager::shared().dispatch("itemshop_buy");
}

void ItemShop::cb_info(const std::string& name) {
    mlMenuItem* card = getCard(name);
    if (!card) return;
    // Each side is flipped separately, so the layout must start with exactly one of them visible
    // for the card to turn over.
    for (const char* part : {"conteiner/main", "conteiner/info"})
        if (eng::Node* node = card->getChildByPath(part)) node->setVisible(!node->isVisible());
}

void ItemShop::runFly(const std::string& name) {
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    eng::Vec2 position;
    // The icon's centre is taken in world coordinates because the flying node joins the scene,
    // outside the shop's scrolling and clipping. With no icon the position stays at zero.
    if (mlMenuItem* card = getCard(name))
        if (eng::Node* icon = card->getChildByPath("conteiner/main/icon"))
            position = icon->convertToWorldSpace(
                eng::Vec2(icon->getContentSize().width * 0.5f, icon->getContentSize().height * 0.5f));
    macros::set("item", name);
    macros::set("centerx", toStr(visible.width * 0.5f));
    macros::set("centery", toStr(visible.height * 0.5f));
    macros::set("right", toStr(visible.width));
    macros::set("position", toStr(position.x) + "x" + toStr(position.y));
    IntrusivePtr<eng::Node> fly = xmlLoader::load_node("ini/itemshop/itemfly.xml");
    // The geometry macros are needed only during the load and are removed; "item" stays set.
    for (const char* macro : {"centerx", "centery", "right", "position"}) macros::erase(macro);
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (fly && scene) scene->addChild(fly.get(), 9999);
}

void ItemShop::onEnter() {
    ScrollMenu::onEnter();
    // The shop can enter again, for example after leaving the scene graph for a while; the opening
    // animation and sound run only the first time.
    if (!entered) {
        entered = true;
        fadeenter();
    }
}

void ItemShop::fadeenter() {
    // Without an "appearance" list the shop rises from below the screen to its place.
    if (!runEvent("appearance")) {
        const float height = eng::Director::instance().getVisibleSize().height;
        setPosition(eng::Vec2(0, -height));
        runAction(
            eng::Ease::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0)), eng::EaseCurve::BackOut));
    }
    AudioEngine::shared().playEffect(macros::parse(kSoundShopShow));
    // Only a bar the helper returned is remembered, and fadeexit hands the same pointer to its
    // removal.
    if (!scoreLayer) scoreLayer = addCurrencyBarIfMissing();
}

void ItemShop::cb_close() {
    fadeexit();
}

void ItemShop::fadeexit() {
    // The back key and the close button both lead here, so a second press during the slide must
    // not start another exit.
    if (closing) return;
    closing = true;
    removeCurrencyBar(scoreLayer);
    AudioEngine::shared().playEffect(macros::parse(kSoundShopHide));
    // If the layout handles "disappearance", nothing here removes the shop, so that event list
    // must do it.
    if (!runEvent("disappearance")) {
        const float height = eng::Director::instance().getVisibleSize().height;
        // Ends an opening slide still under way, which would pull the shop back up while it moves
        // down.
        stopAllActions();
        // The removal comes last in the sequence, so the shop stays in place until it has slid one
        // screen height down.
        runAction(eng::Sequence::create(
            {eng::Ease::create(eng::MoveBy::create(kSlideSeconds, eng::Vec2(0, -height)),
                               eng::EaseCurve::BackIn),
             eng::RemoveSelf::create()}));
    }
}

MenuCallback ItemShop::get_callback_by_description(const std::string& description) {
    if (description == "close") return [this](eng::Ref*) { cb_close(); };
    return ScrollMenu::get_callback_by_description(description);
}
