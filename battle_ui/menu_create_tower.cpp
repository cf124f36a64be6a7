/*
 * Runs the menu that builds a tower on a chosen place. A tower can have two buttons, a normal one
 * and a twin with the suffix "_un", and the player's gold decides which of them shows. A tap goes
 * to `onActivate`, which remembers the button in `activated_` and shows a confirm button;
 * `confirmSelect` then asks the board to build. Prices are the level 1 costs throughout. When the
 * gold changes, `onChangeMoney` switches the twins and, if needed, the confirm button.
 */
#include "battle_ui/menu_create_tower.h"

#include <algorithm>
#include <cstdio>

#include "battle_ui/game_layer.h"
#include "battle_ui/range_circle.h"
#include "battle_ui/tutorial_manager.h"
#include "board/game_board.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/user_data.h"
#include "units/ml_towers_info.h"

namespace {
constexpr const char* kLayout = "menucreatetower.xml";
constexpr const char* kTwinSuffix = "_un";
// Must equal the length of `kTwinSuffix`, since the names are cut by this number.
constexpr size_t kTwinSuffixLength = 3;
// The build buttons have room for three digits; the real price is still charged.
constexpr unsigned kShownCostMax = 999;

bool endsWithTwinSuffix(const std::string& name) {
    // The name has to be longer than the suffix, so "_un" alone does not count and the tower part
    // is never empty.
    return name.size() > kTwinSuffixLength &&
           name.compare(name.size() - kTwinSuffixLength, kTwinSuffixLength, kTwinSuffix) == 0;
}

unsigned buildCost(const std::string& tower) {
    return mlTowersInfo::shared().getCost(tower, 1);
}
}  // namespace

IntrusivePtr<MenuCreateTower> MenuCreateTower::create(GameLayer* layer) {
    return createAndInit<MenuCreateTower>(layer);
}

bool MenuCreateTower::init(GameLayer* layer) {
    // The names are needed before the layout loads: they become the macros "tower_name_1",
    // "tower_name_2" and so on, counted from 1, which exist only while the layout is read.
    mlTowersInfo::shared().fetch_playable_tower_names(playable_);
    {
        std::vector<std::pair<std::string, std::string>> names;
        for (size_t i = 0; i < playable_.size(); ++i)
            names.emplace_back("tower_name_" + std::to_string(i + 1), playable_[i]);
        macros::Temporal towerNames(std::move(names));
        if (!initLayout(layer, kLayout)) return false;
    }
    auto isPlayable = [this](const std::string& name) {
        return std::find(playable_.begin(), playable_.end(), name) != playable_.end();
    };
    for (int i = 0; i < getItemsCount(); ++i) {
        IntrusivePtr<mlMenuItem> item(getMenuItem(i));
        if (!item) continue;
        const std::string name = item->getName();
        // The confirm buttons are recognised by name here, once. Later `onActivate` renames the
        // short one after a tower, so it can no longer be found as "confirm_un".
        if (name == "confirm") {
            confirm_ = item;
            item->setCallback([this](eng::Ref* b) { confirmSelect(dynamic_cast<mlMenuItem*>(b), true); });
            item->setVisible(false);
            continue;
        }
        if (name == "confirm_un") {
            confirmUn_ = item;
            item->setCallback([this](eng::Ref* b) { confirmSelect(dynamic_cast<mlMenuItem*>(b), false); });
            item->setVisible(false);
            continue;
        }
        // A tower's own name wins over the twin rule, so a tower named "x_un" is no twin.
        bool twin = !isPlayable(name) && endsWithTwinSuffix(name) &&
                    isPlayable(name.substr(0, name.size() - kTwinSuffixLength));
        // With "gun" playable and "gun_un" not, the button "gun_un" is a twin and is filed under
        // "gun".
        std::string tower = twin ? name.substr(0, name.size() - kTwinSuffixLength) : name;
        if (!isPlayable(tower)) {
            // A spare slot of the layout ("##tower_name_5##" with fewer towers) stays out of sight.
            item->setVisible(false);
            item->setEnabled(false);
            continue;
        }
        (twin ? unaffordable_ : towers_)[tower] = item;
        // The twin flag is fixed in the callback, so a tap on a twin arrives as not affordable.
        item->setCallback([this, twin](eng::Ref* b) { onActivate(dynamic_cast<mlMenuItem*>(b), !twin); });
        // This has to follow `setCallback`: blocking replaces the callback just set with one that
        // only closes the menu.
        if (UserData::shared().tower_upgradeLevel(tower) == 0) setBlockButton(item.get());
    }
    // These plain pointers are what `update` uses to place the menu; `towers_` owns the buttons
    // behind them.
    for (const auto& [tower, item] : towers_) towerButtons_.push_back(item.get());
    preview_ = getChildByPath("preview");
    // The layout's position is kept as the fixed base for `update`.
    if (preview_) previewPosition_ = preview_->getPosition();
    findDescription();
    setVisible(false);
    return true;
}

mlMenuItem* MenuCreateTower::getTowerButton(const std::string& name) const {
    auto it = towers_.find(name);
    return it == towers_.end() ? nullptr : it->second.get();
}

mlMenuItem* MenuCreateTower::getUnaffordableButton(const std::string& name) const {
    auto it = unaffordable_.find(name);
    return it == unaffordable_.end() ? nullptr : it->second.get();
}

bool MenuCreateTower::isBlocked(const std::string& tower) const {
    return std::find(excluded_.begin(), excluded_.end(), tower) != excluded_.end() ||
           UserData::shared().tower_upgradeLevel(tower) == 0;
}

void MenuCreateTower::addExludedTower(const std::string& name) {
    // A name is stored once, however often it is added. Either button may be missing, which
    // `setBlockButton` accepts.
    if (std::find(excluded_.begin(), excluded_.end(), name) == excluded_.end()) excluded_.push_back(name);
    setBlockButton(getTowerButton(name));
    setBlockButton(getUnaffordableButton(name));
}

void MenuCreateTower::setBlockButton(mlMenuItem* button) {
    if (!button) return;
    button->setCallback([this](eng::Ref*) { onBlocked(); });
    const std::string lock =
        Config::shared().get("resourceGameSceneFolder") + "menucreatetower/menu_lock2.png";
    button->setImageNormal(lock);
    button->setImageSelected(lock);
}

void MenuCreateTower::onBlocked() {
    disappearance();
}

std::string MenuCreateTower::towerOf(const mlMenuItem* button) const {
    if (!button) return "";
    // A twin's own name carries the suffix, so it is looked up by pointer to get the plain tower
    // name. Other buttons answer with their own name, and null gives an empty string.
    for (const auto& [tower, item] : unaffordable_)
        if (item.get() == button) return tower;
    return button->getName();
}

void MenuCreateTower::scalePreviews() {
    float zoom = mapScale();
    for (const std::string& tower : playable_)
        if (eng::Node* preview = getChildByPath(tower + "_preview"))
            preview->setScale(preview->getScaleX() * zoom, preview->getScaleY() * zoom);
}

void MenuCreateTower::appearance() {
    if (firstAppearance_) {
        firstAppearance_ = false;
        scalePreviews();
    }
    hideConfirms();
    appear();
    hideRadius(layer_ ? layer_->getObjectsNode() : nullptr);
    changeCost();
    onChangeMoney(money());
    // Places the menu at once, so that it does not wait for the next regular update.
    update(0);
}

void MenuCreateTower::disappearance() {
    // Makes a repeated call harmless, such as the one after a build that has already closed the
    // menu.
    if (closed_) return;
    hideConfirms();
    disappear();
    hideRadius(layer_ ? layer_->getObjectsNode() : nullptr);
}

void MenuCreateTower::changeCost() {
    for (const std::string& tower : playable_) {
        // A price of 1200 is shown as 999 on both buttons, while the checks against the gold keep
        // using 1200.
        unsigned shown = std::min(buildCost(tower), kShownCostMax);
        setCost(getTowerButton(tower), shown);
        setCost(getUnaffordableButton(tower), shown);
    }
}

void MenuCreateTower::hideConfirms() {
    show(confirm_.get(), false);
    show(confirmUn_.get(), false);
    // The tapped button shows again, as the twin the gold asks for.
    showButtonsFor(money());
}

void MenuCreateTower::showButtonsFor(int money) {
    for (const std::string& tower : playable_) {
        // Gold equal to the price counts as enough. Both sides are widened first, because
        // comparing an int with an unsigned directly would turn negative gold into a huge amount.
        bool affordable = int64_t(money) >= int64_t(buildCost(tower));
        show(getTowerButton(tower), affordable);
        show(getUnaffordableButton(tower), !affordable);
    }
}

void MenuCreateTower::onChangeMoney(int money) {
    showButtonsFor(money);
    // Gold that arrives while the short confirm shows turns it into the real one in place;
    // a confirm shown while affordable stays when the gold falls (the board checks again).
    if (shown(confirmUn_.get()) && confirm_ && int64_t(money) >= int64_t(buildCost(confirmUn_->getName()))) {
        // The real confirm takes over the place of the short one, so the player finds it where the
        // tap was. `activated_` still points at the twin, which `towerOf` resolves to the right
        // tower.
        confirm_->setPosition(confirmUn_->getPosition());
        show(confirmUn_.get(), false);
        show(confirm_.get(), true);
    }
}

void MenuCreateTower::onActivate(mlMenuItem* button, bool affordable) {
    if (closed_ || !button) return;
    hideConfirms();
    activated_ = button;
    // In this mode the tap itself counts as the confirmation, so no confirm button, description or
    // radius is shown.
    if (instantBuild()) {
        confirmSelect(button, affordable);
        return;
    }
    const std::string tower = towerOf(button);
    // A layout may lack either confirm button; the description and the radius still appear then.
    mlMenuItem* confirm = affordable ? confirm_.get() : confirmUn_.get();
    if (confirm) {
        // The short confirm carries the tower's name, so arriving gold can be checked
        // against its price.
        if (!affordable) confirm->setName(tower);
        confirm->setPosition(button->getPosition());
        confirm->setVisible(true);
    }
    selectedTower_ = tower;
    runEvent("onclick");
    runEvent("onclickby_" + tower);
    fillDescription(tower, 1, 1);
    showRadius(layer_ ? layer_->getObjectsNode() : nullptr, clickPoint_,
               mlTowersInfo::shared().radiusInPixels(tower, 1));
}

void MenuCreateTower::confirmSelect(mlMenuItem*, bool affordable) {
    if (closed_) return;
    if (!affordable) {
        // The menu never builds what the gold does not cover; the hint may explain it.
        if (TutorialManager::shared().dispatch("level_haventgear_build")) disappearance();
        return;
    }
    // The tower comes from the button tapped earlier, not from the confirm button passed in, whose
    // parameter has no name for that reason.
    const std::string tower = towerOf(activated_.get());
    hideConfirms();
    runEvent("onconfirm");
    // Building may lead to the menu's removal, so this reference keeps it valid for the call to
    // `disappearance`.
    IntrusivePtr<MenuCreateTower> keep(this);
    if (GameBoard* gameBoard = board()) gameBoard->createTower(tower, true);
    disappearance();
}

void MenuCreateTower::update(float) {
    if (closed_) return;
    // The menu is moved to fit the screen, and the preview is moved back by the same amount: base
    // y 40 with a shift of 15 gives 25. Starting from the stored base keeps repeated updates from
    // adding up.
    float shift = placeOnScreen(clickPoint_, towerButtons_);
    // The preview stays on the place.
    if (preview_) preview_->setPosition(previewPosition_.x, previewPosition_.y - shift);
}
