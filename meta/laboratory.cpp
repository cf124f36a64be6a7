/*
 * Shows the towers as a row of cards and lets the player buy, upgrade and pick them for play. init
 * loads the layout, fixes the panel's scale, builds the cards with that scale, then arranges the
 * row and starts the entrance, so these steps can't be swapped freely. Card handlers carry a
 * tower's name, and the card is looked up by that name whenever it is redrawn. Levels, prices and
 * purchases live in laboratory:: and mlTowersInfo; the setters read them afresh, and their preview
 * flag shows the next level without buying it. The count of playable towers also governs the
 * panel: while it is incomplete, the laboratory can't be closed.
 */
#include "meta/laboratory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "battle_ui/tutorial_manager.h"
#include "board/score_counter.h"
#include "engine/action_ease.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "markup/audio_engine.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/smart_scene.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/laboratory_research.h"
#include "meta/laboratory_shop.h"
#include "meta/tower_description_layer.h"
#include "units/ml_towers_info.h"

namespace {

// The menus of a card, all disabled while its tower is locked.
const char* const kCardMenus[] = {"conteiner/menu_info", "conteiner/menu_purchase", "conteiner/main/menu",
                                  "conteiner/main/menu_confirm", "conteiner/main/menu_playable"};
// The row of cards shows every other card this faint while one is chosen, and a locked
// card this faint always.
constexpr uint8_t kOpacityChosen = 255, kOpacityOther = 64, kOpacityLocked = 128;
// How far the close button sits left of the right edge when the layout leaves it at the
// origin; where a layout's "text" goes when it leaves it there.
constexpr float kCloseInset = 35;
constexpr float kTextHeight = 240;
// The panel rests this far below the middle of its background.
constexpr float kPanelDrop = 10;

// A null card gives a null part, so the helpers below can take the result of a failed card lookup
// without a check.
eng::Node* partOf(eng::Node* card, const std::string& path) {
    return card ? getNodeByPath(card, path) : nullptr;
}

// A part the layout lacks is skipped, so layouts may leave out pieces of a card.
void showPart(eng::Node* card, const std::string& path, bool visible) {
    if (eng::Node* node = partOf(card, path)) node->setVisible(visible);
}

void setPartText(eng::Node* card, const std::string& path, const std::string& text) {
    if (auto* label = dynamic_cast<Text*>(partOf(card, path))) label->setString(text);
}

// Gives a button of a card its handler, whichever kind of menu item the layout made.
void bind(eng::Node* card, const std::string& path, std::function<void()> handler) {
    // The two kinds of item take callbacks with different parameter types, so each gets its own
    // wrapper around the same handler. A missing button is skipped.
    eng::Node* node = partOf(card, path);
    if (auto* item = dynamic_cast<mlMenuItem*>(node))
        item->setCallback([handler](eng::Ref*) { handler(); });
    else if (auto* plain = dynamic_cast<eng::MenuItem*>(node))
        plain->setCallback([handler](eng::MenuItem*) { handler(); });
}

std::string localised(const std::string& id) {
    return Language::shared().string(id);
}

// A text shorter than the prefix compares unequal, so no length check is needed: "mode" does not
// start with "mode_".
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool Laboratory::init() {
    if (!ScrollMenu::init() || !LayerBlur::init()) return false;
    backKey_ = eng::KeyboardListener::create();
    backKey_->onReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) cb_close();
    };
    addEventListener(backKey_);
    load(kFolder, "lab.xml");
    // Has to be settled before buildItems, which forms the picture paths from imagesFolder_. An
    // empty parameter keeps the folder already set.
    std::string images = params.get("laboratory_images_path");
    if (!images.empty()) imagesFolder_ = images;
    placePanel();
    eng::Node* text = getChildByName("text");
    if (text && text->getPosition() == eng::Vec2()) text->setPosition(0, kTextHeight);
    // The row is either a separate scroll menu named "container" or the laboratory itself. In the
    // second case panel and cards would share one scrolled area, so the panel is moved out first.
    // That must happen before buildItems, because the move takes along whatever children exist at
    // that moment.
    auto* container = dynamic_cast<ScrollMenu*>(getChildByName("container"));
    container_ = container ? container : this;
    if (container_ == this) keepPanelOutsideRow();
    buildItems();
    // Needs the finished cards: the row's width comes from the first card and the number of items.
    if (container_ == this) arrangeRow();
    placeCloseButton();
    container_->align(container_->getAlignedColums());
    runEntrance();
    return true;
}

// Sets scale_ and panelPosition_, the place where the entrance ends. A layout with a "position"
// parameter, or without a "bg", keeps scale 1; otherwise the background is fitted to the visible
// width.
void Laboratory::placePanel() {
    eng::Node* bg = getChildByName("bg");
    std::string position = params.get("position");
    if (!bg || !position.empty()) {
        // A layout that places its panel itself keeps its own size.
        scale_ = 1;
        panelPosition_ = position.empty() ? getPosition() : strToPoint(position);
        setPosition(panelPosition_);
        return;
    }
    eng::Size visible = eng::Director::instance().getVisibleSize();
    // The smaller width is the divisor, so the scale never drops below 1. A background 1024 wide
    // on a visible width of 1280 gives 1280 / 1024 = 1.25; one 2000 wide gives 1280 / 1280 = 1 and
    // overhangs the screen.
    float width = std::min(bg->getContentSize().width, visible.width);
    float height = bg->getContentSize().height + bg->getPositionY();
    scale_ = width > 0 ? visible.width / width : 1;
    bg->setScale(scale_);
    // With a background 600 high at y 0 and scale 1.25, the panel rests at 600 × 0.5 × 1.25 − 10 =
    // 365.
    panelPosition_ = eng::Vec2(visible.width * 0.5f, height * 0.5f * scale_ - kPanelDrop);
    setPosition(panelPosition_);
}

// The setters find a card by name through container_, so they run after addItem. The tower joins
// towers_ before setPlayable, which may put the listed cards into select mode and has to include
// this one.
void Laboratory::buildItems() {
    std::vector<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    for (const std::string& tower : towers) {
        IntrusivePtr<mlMenuItem> card = buildItem(tower);
        // A tower without a usable card stays out of towers_ too, so later loops over the towers
        // don't meet it.
        if (!card) continue;
        card->setScale(scale_);
        container_->addItem(card.get());
        towers_.push_back(tower);
        setIndicator(tower, false);
        setCost(tower);
        setParam(tower, false);
        setIcon(tower, false);
        showInfoButtons(tower);
        setPlayable(tower);
    }
}

// Loads one card, binds its buttons and sets its starting state: locked, unlocked but unpaid, or
// ready. Returns null when the layout's root is not an mlMenuItem.
IntrusivePtr<mlMenuItem> Laboratory::buildItem(const std::string& tower) {
    IntrusivePtr<eng::Node> node;
    {
        // The macro object lives in its own block, so it is gone before the rest of the card is
        // filled in.
        macros::Temporal name({{"tower_name", tower}});
        node = xmlLoader::load_node(kItem);
    }
    IntrusivePtr<mlMenuItem> card(dynamic_cast<mlMenuItem*>(node.get()));
    if (!card) {
        log_once("%s: no laboratory card for the tower %s", kItem, tower);
        return card;
    }
    mlMenuItem* c = card.get();
    c->setName(tower);
    // Cards live inside the laboratory: their handlers hold it by a raw pointer.
    c->setCallback([this, tower](eng::Ref*) { cb_select(tower); });
    setPartText(c, "conteiner/name", localised(tower + "_name"));
    if (eng::Node* picture = partOf(c, "conteiner/icon2"))
        xmlLoader::setProperty(picture, xmlLoader::kImage, imagesFolder_ + "icon_" + tower + ".png");
    setPartText(c, "conteiner/info/text", mlTowersInfo::shared().get_desc(tower, 1));
    bind(c, "conteiner/menu_info/info", [this, tower] { cb_info(tower); });
    bind(c, "conteiner/menu_info/info_no_money", [this, tower] { cb_info(tower); });
    bind(c, "conteiner/main/menu_playable/turn_on", [this, tower] { cb_playable(tower, true); });
    bind(c, "conteiner/main/menu_playable/turn_off", [this, tower] { cb_playable(tower, false); });
    // The buy button takes the tower's name: its price is found under it.
    if (eng::Node* buy = partOf(c, "conteiner/main/menu/buy")) buy->setName(tower);
    // Works only after the rename above, since the path now ends in the tower's name. setCost
    // relies on the same path.
    bind(c, "conteiner/main/menu/" + tower, [this, tower] { cb_upgrade(tower); });
    bind(c, "conteiner/main/menu_confirm/confirm", [this, tower] { cb_confirm(tower); });
    bind(c, "conteiner/main/menu_confirm/cancel", [this, tower] { cb_cancel(tower); });
    bind(c, "conteiner/menu_purchase/purchase", [this, tower] { cb_purchase(tower); });

    const mlTowersInfo& catalog = mlTowersInfo::shared();
    // Level 0 means locked. Such a tower never counts as unpaid, so the purchase panel and its
    // price appear only once it is unlocked.
    bool locked = laboratory::level(tower) == 0;
    bool unpaid = !locked && !catalog.get_purchased(tower);
    showPart(c, "conteiner/icon_locked", locked);
    showPart(c, "conteiner/menu_purchase", unpaid);
    if (locked) {
        c->setEnabled(false);
        c->setOpacity(kOpacityLocked);
        for (const char* path : kCardMenus)
            if (auto* menu = dynamic_cast<eng::Menu*>(partOf(c, path))) menu->setEnabled(false);
        if (eng::Node* menu = partOf(c, "conteiner/main/menu")) menu->setOpacity(kOpacityLocked);
        showPart(c, "conteiner/main", false);
    } else if (unpaid) {
        // Only the card itself is disabled here; its menus stay enabled so that the purchase
        // button can be tapped. cb_purchase reverses this state.
        c->setEnabled(false);
        showPart(c, "conteiner/main", false);
        setPartText(c, "conteiner/menu_purchase/text", intToStr(catalog.get_coin_price(tower)));
        showPart(c, "conteiner/menu_purchase/coin", true);
    }
    return card;
}

// Moves the panel's nodes out of the scrolled and clipped area, so they stay put while the cards
// slide.
void Laboratory::keepPanelOutsideRow() {
    std::vector<IntrusivePtr<eng::Node>> panel;
    // Collected first because removal changes the list being walked. The owning pointers keep each
    // node alive between its removal and its new addition.
    for (const auto& child : getChildren()) panel.emplace_back(child.get());
    for (auto& node : panel) {
        removeChild(node.get(), false);
        addChildNotScissor(node.get(), node->getLocalZOrder());
    }
    // The cards lie above the panel's background.
    content->setLocalZOrder(1);
}

// Looks in both child lists, because keepPanelOutsideRow may or may not have moved the panel. The
// scroll content itself is left out. The pointers are borrowed, for immediate use.
std::vector<eng::Node*> Laboratory::panelChildren() const {
    std::vector<eng::Node*> out;
    for (const auto& child : getChildren()) out.push_back(child.get());
    for (const auto& child : children_)
        if (child.get() != content.get()) out.push_back(child.get());
    return out;
}

// Coordinates are relative to the layer's own origin, so the window runs from minus half to plus
// half the visible width. Cards 200 wide at scale 1.25 take 250 each: with a visible width of
// 1280, eight make a row of 2000 that starts at −640 and scrolls, while four make 1000, start at
// −500 and stand still.
void Laboratory::arrangeRow() {
    eng::Size visible = eng::Director::instance().getVisibleSize();
    eng::Node* first = getItem(0);
    // Without cards the width is 0, which leaves an empty row that doesn't scroll.
    float cardWidth = first ? first->getContentSize().width * scale_ : 0;
    float rowHeight = kRowHeight * scale_;
    float rowWidth = cardWidth * float(getItemsCount());
    setAllowScrollByX(true);
    setAllowScrollByY(false);
    setGrisSize(eng::Size(cardWidth, rowHeight));
    // A row narrower than the window is centred in it.
    float start = rowWidth < visible.width ? -rowWidth / 2 : -visible.width / 2;
    setAlignedStartPosition(eng::Vec2(start, -rowHeight / 2));
    setScissorRect(eng::Rect(-visible.width / 2, -rowHeight / 2, visible.width, rowHeight));
    setScissorEnabled(true);
    setScrollEnabled(rowWidth > visible.width);
}

void Laboratory::placeCloseButton() {
    eng::Node* close = getChildByPath("menu/close");
    // A button the layout has placed itself is left alone, its scale included.
    if (!close || close->getPosition() != eng::Vec2()) return;
    eng::Size visible = eng::Director::instance().getVisibleSize();
    close->setScale(scale_);
    close->setPosition(visible.width * 0.5f - kCloseInset, close->getPositionY() * scale_);
}

// The layout's own "appearance" list takes precedence. Without one the layer starts a full visible
// height below panelPosition_ and moves up to it, so placePanel must have run.
void Laboratory::runEntrance() {
    if (!runEvent("appearance")) {
        float height = eng::Director::instance().getVisibleSize().height;
        setPosition(panelPosition_ - eng::Vec2(0, height));
        runAction(
            eng::Ease::create(eng::MoveTo::create(kMoveDuration, panelPosition_), eng::EaseCurve::BackOut));
    }
    AudioEngine::shared().playEffect(kSoundShopShow);
}

bool Laboratory::setProperty(int number, const std::string& value) {
    if (number == xmlLoader::kUseBlur) {
        setIsUseBlur(strToBool(value));
        return true;
    }
    return ScrollMenu::setProperty(number, value);
}

MenuCallback Laboratory::get_callback_by_description(const std::string& description) {
    if (description == "close") return [this](eng::Ref*) { cb_close(); };
    // The prefix is 5 characters long, so "mode_select" yields the mode "select". The handler
    // keeps its own copy, as it runs long after this call returns.
    if (startsWith(description, "mode_")) {
        std::string mode = description.substr(5);
        return [this, mode](eng::Ref*) { cb_mode(mode); };
    }
    return ScrollMenu::get_callback_by_description(description);
}

void Laboratory::cb_close() {
    // The close button is disabled then; the back key is refused the same way.
    if (closing_ || !choiceComplete()) return;
    closing_ = true;
    if (!runEvent("disappearance")) {
        float height = eng::Director::instance().getVisibleSize().height;
        runAction(eng::Ease::create(eng::MoveBy::create(kMoveDuration, eng::Vec2(0, -height)),
                                    eng::EaseCurve::BackIn));
    }
    AudioEngine::shared().playEffect(kSoundShopHide);
    // Also after a "disappearance" list: a list that removes the layer itself stops this
    // removal with the layer's other actions, so the layer goes once either way.
    runAction(eng::Sequence::create({eng::DelayTime::create(kMoveDuration), eng::RemoveSelf::create()}));
}

// The cards change first, then the layout's event list for the mode runs, for example
// "mode_select".
void Laboratory::cb_mode(const std::string& mode) {
    for (const std::string& tower : towers_) setMode(tower, mode);
    runEvent("mode_" + mode);
}

// "select" shows the playable switches; any other mode shows the buy button. An open confirmation
// is hidden in both cases.
void Laboratory::setMode(const std::string& tower, const std::string& mode) {
    bool select = mode == "select";
    mlMenuItem* card = getCard(tower);
    showPart(card, "conteiner/main/menu_playable", select);
    // A fully researched tower keeps its buy button hidden in either mode.
    showPart(card, "conteiner/main/menu", !select && laboratory::level(tower) < laboratory::maxLevel());
    showPart(card, "conteiner/main/menu_confirm", false);
}

// ---------------------------------------------------------------- per-card handlers

void Laboratory::cb_select(const std::string& tower) {
    selectTower(tower);
}

// First of two steps: shows the next level's values and swaps the buy button for the confirmation,
// without spending anything. cb_confirm or cb_cancel finishes it. selectTower comes first because
// it closes the confirmations on the other cards.
void Laboratory::cb_upgrade(const std::string& tower) {
    selectTower(tower);
    showConfirmMenu(tower, true);
    setParam(tower, true);
    setIcon(tower, true);
    setIndicator(tower, true);
    TutorialManager::shared().dispatch("lab_clickupgrade");
}

void Laboratory::cb_confirm(const std::string& tower) {
    // A fully researched tower is refused like a short purse: the description can still
    // ask, although the card hides its buttons, and the price past the list would be taken
    // for a level that stays where it is.
    if (!laboratory::canUpgrade(tower)) {
        cb_cancel(tower);
    } else {
        // An empty name matches no tower, so this clears the choice and resets all the cards.
        selectTower("");
        showConfirmMenu(tower, false);
        upgradeTower(tower);
        // Repeated after the purchase because gold and level have changed: each card chooses its
        // info button again by what the player can now afford, and the upgraded one decides anew
        // whether to offer another level.
        normalStateForAllItemExcept("");
    }
    setParam(tower, false);
    setIcon(tower, false);
    TutorialManager::shared().dispatch("lab_clickconfirm");
}

void Laboratory::upgradeTower(const std::string& tower) {
    if (!laboratory::canUpgrade(tower)) return;
    // Level and price are both read before the call changes them: from level 2 this buys level 3
    // at the price of that step. The setCost below then shows the price of the step after it.
    laboratory::buyLevel(tower, laboratory::level(tower) + 1, laboratory::nextPrice(tower));
    setIndicator(tower, false);
    setCost(tower);
}

void Laboratory::cb_cancel(const std::string& tower) {
    selectTower("");
    showConfirmMenu(tower, false);
    normalStateForAllItemExcept("");
    // normalState doesn't touch the indicator, so the mark lit by the preview is taken back here.
    setIndicator(tower, false);
}

void Laboratory::cb_info(const std::string& tower) {
    // The window's handler shares ownership of the laboratory, so it can still be called if the
    // layer has left the scene meanwhile.
    IntrusivePtr<Laboratory> self(this);
    auto window = TowerDescriptionLayer::create(
        tower, [self, tower] { return self->cb_confirmAndCloseDescription(tower); }, kDescription);
    auto* scene = dynamic_cast<SmartScene*>(getScene());
    if (window && scene) {
        scene->pushLayer(window.get(), true, false, false);
        return;
    }
    // Without a window or a SmartScene to show it, the card's own info box is toggled instead.
    selectTower(tower);
    switchInfoBox(tower, false);
}

bool Laboratory::cb_confirmAndCloseDescription(const std::string& tower) {
    cb_confirm(tower);
    // The answer comes from the layout parameter alone, "yes" by default; it does not tell whether
    // the upgrade went through.
    return strToBool(params.get("autoclosedescription", "yes"));
}

void Laboratory::cb_purchase(const std::string& tower) {
    mlTowersInfo& catalog = mlTowersInfo::shared();
    int price = catalog.get_coin_price(tower);
    // A tower with no positive price can't be bought here, so it is never handed out for nothing.
    if (price <= 0) return;
    // Gold equal to the price is enough. With less, the shop opens and the purchase is dropped;
    // the player has to tap again afterwards.
    if (laboratory::gold() < price) {
        laboratoryShop().openShop();
        return;
    }
    ScoreCounter::shared().subMoney(ScoreCounter::kGold, price, true, "laboratory");
    catalog.set_purchased(tower);
    // A purchase is a commit point.
    UserData::shared().save();
    mlMenuItem* card = getCard(tower);
    // Undoes what buildItem set up for an unpaid card.
    if (card) card->setEnabled(true);
    showPart(card, "conteiner/main", true);
    showPart(card, "conteiner/menu_purchase", false);
}

void Laboratory::cb_playable(const std::string& tower, bool on) {
    mlTowersInfo::shared().set_playable(tower, on);
    setPlayable(tower);
}

// ---------------------------------------------------------------- card states

mlMenuItem* Laboratory::getCard(const std::string& tower) const {
    // Null until init has chosen container_. The three accessors below pass a null card on to the
    // helpers, which ignore it.
    return container_ ? container_->getMenuItemByName(tower) : nullptr;
}

eng::Node* Laboratory::part(const std::string& tower, const std::string& path) const {
    return partOf(getCard(tower), path);
}

void Laboratory::show(const std::string& tower, const std::string& path, bool visible) const {
    showPart(getCard(tower), path, visible);
}

void Laboratory::setText(const std::string& tower, const std::string& path, const std::string& text) const {
    setPartText(getCard(tower), path, text);
}

// An empty name means no choice and brings all cards back to their usual opacity.
void Laboratory::selectTower(const std::string& tower) {
    normalStateForAllItemExcept(tower);
    for (const std::string& name : towers_) {
        mlMenuItem* card = getCard(name);
        if (!card) continue;
        bool chosen = tower.empty() || name == tower;
        uint8_t opacity = chosen ? kOpacityChosen : kOpacityOther;
        // Taking the minimum keeps a locked card at 128 when it would be 255, yet lets it fade to
        // 64 along with the others.
        if (laboratory::level(name) == 0) opacity = std::min(opacity, kOpacityLocked);
        card->setOpacity(opacity);
    }
}

// The buy button and the confirmation replace each other; at the highest level, closing the
// confirmation leaves both hidden.
void Laboratory::showConfirmMenu(const std::string& tower, bool showMenu) {
    show(tower, "conteiner/main/menu", !showMenu && laboratory::level(tower) != laboratory::maxLevel());
    show(tower, "conteiner/main/menu_confirm", showMenu);
}

void Laboratory::setIndicator(const std::string& tower, bool preview) {
    int level = laboratory::level(tower);
    int max = laboratory::maxLevel();
    // At level 2 of 5 a preview lights marks 1 to 3; at level 5 it stays at 5.
    int shown = preview ? std::min(level + 1, max) : level;
    // The marks a layout has; with a maximum above 5 the rest have no mark to show.
    for (int mark = 1; mark <= std::max(max, 5); ++mark)
        show(tower, "conteiner/main/indicator/" + intToStr(mark), mark <= shown);
    std::string caption = shown >= 1 ? localised("laboratory_tower_level") + intToStr(shown) : std::string();
    setText(tower, "conteiner/main/indicator/caption", caption);
    setText(tower, "conteiner/main/indicator/caption_shadow", caption);
    // Previews are excluded because cb_upgrade has just opened the confirmation: going from 4 to 5
    // already shows the maximum, and hiding the menus then would leave nothing to confirm with.
    if (shown == max && !preview) {
        show(tower, "conteiner/main/menu", false);
        show(tower, "conteiner/main/menu_confirm", false);
    }
}

void Laboratory::setCost(const std::string& tower) {
    std::string price = intToStr(laboratory::nextPrice(tower));
    setText(tower, "conteiner/main/menu/" + tower + "/normal/cost", price);
    setText(tower, "conteiner/main/menu_confirm/cost", price);
}

void Laboratory::setParam(const std::string& tower, bool preview) {
    const mlTowersInfo& catalog = mlTowersInfo::shared();
    // Raised to at least 0 before the conversion, since a negative level would wrap to a huge
    // unsigned number.
    unsigned level = unsigned(std::max(laboratory::level(tower) + (preview ? 1 : 0), 0));
    struct Bar {
        const char* path;
        const char* caption;
        int value;
    };
    const Bar bars[] = {
        {"dmg", "laboratory_tower_attack", catalog.get_dmg(tower, level)},
        {"rng", "laboratory_tower_range", catalog.get_rng(tower, level)},
        {"spd", "laboratory_tower_speed", catalog.get_spd(tower, level)},
    };
    // Each value is written twice, so a layout can use either: "dmg" gets caption and number,
    // "dmg_value" the number alone.
    for (const Bar& bar : bars) {
        std::string path = std::string("conteiner/main/") + bar.path;
        setText(tower, path, localised(bar.caption) + intToStr(bar.value));
        setText(tower, path + "_value", intToStr(bar.value));
    }
}

void Laboratory::setIcon(const std::string& tower, bool preview) {
    int max = laboratory::maxLevel();
    // Pictures are numbered from 1, so a locked tower at level 0 shows picture 1, and a preview at
    // the top level keeps the last one. The inner maximum keeps the upper bound at 1 or more,
    // because std::clamp is undefined when its bounds are reversed.
    int level = std::clamp(laboratory::level(tower) + (preview ? 1 : 0), 1, std::max(max, 1));
    if (eng::Node* icon = part(tower, "conteiner/icon"))
        xmlLoader::setProperty(icon, xmlLoader::kImage,
                               imagesFolder_ + "icons/" + tower + intToStr(level) + ".png");
}

// Redraws one card's switch and then the state that all cards share: the counter, the panel's
// buttons and, if needed, the mode.
void Laboratory::setPlayable(const std::string& tower) {
    const mlTowersInfo& catalog = mlTowersInfo::shared();
    bool playable = catalog.get_playable(tower, false);
    show(tower, "conteiner/playable", playable);
    show(tower, "conteiner/main/menu_playable/turn_on", !playable);
    show(tower, "conteiner/main/menu_playable/turn_off", playable);
    char count[32];
    std::snprintf(count, sizeof count, "%d/%d", catalog.get_playable_count(),
                  catalog.get_playable_count_max());
    if (auto* label = dynamic_cast<Text*>(getChildByPath("menu_select/playable_count_text")))
        label->setString(count);
    bool complete = choiceComplete();
    // Until the count is right, the items of the panel's menus are disabled, which holds the
    // player here to finish the choice. The cards' own switches are not reached by this loop and
    // stay usable.
    for (eng::Node* child : panelChildren()) {
        auto* menu = dynamic_cast<eng::Menu*>(child);
        if (!menu) continue;
        for (const auto& entry : menu->getChildren())
            if (auto* item = dynamic_cast<eng::MenuItem*>(entry.get())) item->setEnabled(complete);
    }
    // The switches are forced into view on the listed cards, whatever mode was set before.
    if (!complete)
        for (const std::string& name : towers_) setMode(name, "select");
}

bool Laboratory::choiceComplete() const {
    const mlTowersInfo& catalog = mlTowersInfo::shared();
    // Tests for equality, so with a maximum of 5 both 4 and 6 count as incomplete.
    return catalog.get_playable_count() == catalog.get_playable_count_max();
}

// With hide set the box is closed; otherwise it flips. A locked tower's box is left as it is, but
// its info buttons are still refreshed.
void Laboratory::switchInfoBox(const std::string& tower, bool hide) {
    if (laboratory::level(tower) > 0) {
        if (eng::Node* info = part(tower, "conteiner/info")) {
            info->setVisible(hide ? false : !info->isVisible());
            // A tower still to be bought keeps its purchase panel instead of its body.
            show(tower, "conteiner/main", !info->isVisible() && mlTowersInfo::shared().get_purchased(tower));
        }
    }
    showInfoButtons(tower);
}

// Chooses between the normal info button and the one for too little gold. A layout without the
// second keeps the normal one visible at any price.
void Laboratory::showInfoButtons(const std::string& tower) {
    bool affordable = int64_t(laboratory::nextPrice(tower)) <= laboratory::gold();
    eng::Node* poor = part(tower, "conteiner/menu_info/info_no_money");
    show(tower, "conteiner/menu_info/info", affordable || !poor);
    if (poor) poor->setVisible(!affordable);
}

// Ends a preview on one card: closes the confirmation and info box, and shows the values and
// picture of the level actually owned.
void Laboratory::normalState(const std::string& tower) {
    showConfirmMenu(tower, false);
    switchInfoBox(tower, true);
    setParam(tower, false);
    setIcon(tower, false);
}

void Laboratory::normalStateForAllItemExcept(const std::string& tower) {
    for (const std::string& name : towers_)
        if (name != tower) normalState(name);
}
