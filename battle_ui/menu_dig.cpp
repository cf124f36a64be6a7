/*
 * Offers a price button and a confirm step for opening one tower place, each as an affordable and
 * an unaffordable twin. init binds a fixed flag to each twin, and onChangeMoney keeps the visible
 * twin in step with the gold, so the tapped button itself tells activate and confirmSelect whether
 * the price is covered. The place is looked up from clickPoint_ at the confirm, so the point must
 * be set before the menu opens.
 */
#include "battle_ui/menu_dig.h"

#include "battle_ui/game_layer.h"
#include "battle_ui/tutorial_manager.h"
#include "board/game_board.h"
#include "units/ml_towers_info.h"

namespace {
constexpr const char* kLayout = "menudig.xml";

int digCost() {
    return mlTowersInfo::shared().getDigCost();
}
}  // namespace

IntrusivePtr<MenuDig> MenuDig::create(GameLayer* layer) {
    return createAndInit<MenuDig>(layer);
}

bool MenuDig::init(GameLayer* layer) {
    if (!initLayout(layer, kLayout)) return false;
    dig_ = button("dig");
    digUn_ = button("dig_un");
    confirm_ = button("confirm");
    confirmUn_ = button("confirm_un");
    auto bind = [this](mlMenuItem* item, void (MenuDig::*handler)(mlMenuItem*, bool), bool affordable) {
        if (item)
            item->setCallback([this, handler, affordable](eng::Ref* b) {
                (this->*handler)(dynamic_cast<mlMenuItem*>(b), affordable);
            });
    };
    bind(dig_.get(), &MenuDig::activate, true);
    bind(digUn_.get(), &MenuDig::activate, false);
    bind(confirm_.get(), &MenuDig::confirmSelect, true);
    bind(confirmUn_.get(), &MenuDig::confirmSelect, false);
    setCost(dig_.get(), unsigned(digCost()));
    setCost(digUn_.get(), unsigned(digCost()));
    hideButtons();
    return true;
}

void MenuDig::hideButtons() {
    for (mlMenuItem* item : {dig_.get(), digUn_.get(), confirm_.get(), confirmUn_.get()}) show(item, false);
}

void MenuDig::appearance() {
    appear();
    hideButtons();
    // Must follow hideButtons: onChangeMoney keeps a confirm step that is still visible, so one
    // left from before would stay open.
    onChangeMoney(money());
    update(0);
}

void MenuDig::disappearance() {
    if (closed_) return;
    disappear();
    hideButtons();
}

void MenuDig::onChangeMoney(int money) {
    // Exact gold is enough: at a cost of 100, 100 gold shows dig_ and 99 shows digUn_.
    bool affordable = money >= digCost();
    show(dig_.get(), affordable);
    show(digUn_.get(), !affordable);
    if (shown(confirm_.get()) || shown(confirmUn_.get())) {
        show(confirm_.get(), affordable);
        show(confirmUn_.get(), !affordable);
    }
}

void MenuDig::activate(mlMenuItem* button, bool affordable) {
    if (closed_) return;
    // Both confirms stand at the tapped button, so gold that arrives swaps them in place.
    for (mlMenuItem* confirm : {confirm_.get(), confirmUn_.get()})
        if (confirm && button) confirm->setPosition(button->getPosition());
    show(affordable ? confirm_.get() : confirmUn_.get(), true);
    runEvent("onclick");
}

void MenuDig::confirmSelect(mlMenuItem*, bool affordable) {
    if (closed_) return;
    // Keeps the menu alive to the last line, even if a call below drops the last other reference
    // to it.
    IntrusivePtr<MenuDig> keep(this);
    disappearance();
    if (affordable) {
        GameBoard* gameBoard = board();
        // disappearance leaves clickPoint_ untouched, so the place can still be found after the
        // menu has closed.
        TowerPlace* place = layer_ ? layer_->getTowerPlaceInLocation(clickPoint_) : nullptr;
        if (gameBoard && place) gameBoard->activateTowerPlace(place);
        if (layer_) layer_->resetSelectedPlace();
    } else {
        TutorialManager::shared().dispatch("level_haventgear_dig");
    }
    runEvent("onconfirm");
}

void MenuDig::update(float) {
    if (!closed_) setPosition(onScreen(clickPoint_));
}
