/*
 * Runs the upgrade and sell choices for one tower, with a single confirm button shared by both.
 * setUnit must come before appearance, which reads the tower for the prices, the lock and the
 * range circle; disappearance lets the tower go again. sellMode_ and upgradeMode_ record which
 * choice the confirm stands for, and at most one of them is set. onChangeMoney uses them to decide
 * whether a change in gold may swap the confirm buttons, while update keeps the menu and the
 * circle in place.
 */
#include "battle_ui/menu_tower.h"

#include <algorithm>

#include "battle_ui/game_layer.h"
#include "battle_ui/range_circle.h"
#include "battle_ui/tutorial_manager.h"
#include "board/game_board.h"
#include "units/ml_towers_info.h"
#include "units/unit.h"

namespace {
constexpr const char* kLayout = "menutower.xml";
}

IntrusivePtr<MenuTower> MenuTower::create(GameLayer* layer) {
    return createAndInit<MenuTower>(layer);
}

bool MenuTower::init(GameLayer* layer) {
    if (!initLayout(layer, kLayout)) return false;
    upgrade_ = button("upgrade");
    upgradeUn_ = button("upgrade_un");
    sell_ = button("sell");
    confirm_ = button("confirm");
    confirmUn_ = button("confirm_un");
    lock_ = button("lock");
    auto bind = [this](mlMenuItem* item, void (MenuTower::*handler)(mlMenuItem*, bool), bool flag) {
        if (item)
            item->setCallback(
                [this, handler, flag](eng::Ref* b) { (this->*handler)(dynamic_cast<mlMenuItem*>(b), flag); });
    };
    bind(upgrade_.get(), &MenuTower::activateUpgrade, true);
    bind(upgradeUn_.get(), &MenuTower::activateUpgrade, false);
    bind(sell_.get(), &MenuTower::activateSell, false);
    // A tap on the lock buys nothing and just closes the menu.
    if (lock_) lock_->setCallback([this](eng::Ref*) { disappearance(); });
    // Collected for update, which passes them to placeOnScreen along with the tower's position.
    for (mlMenuItem* item :
         {upgrade_.get(), upgradeUn_.get(), sell_.get(), confirm_.get(), confirmUn_.get(), lock_.get()})
        if (item) buttons_.push_back(item);
    findDescription();
    hideConfirms();
    return true;
}

void MenuTower::setUnit(Unit* tower) {
    unit_ = tower;
    if (!tower) return;
    const mlTowersInfo& info = mlTowersInfo::shared();
    const std::string& name = tower->getName();
    unsigned level = tower->getLevel();
    // The upgrade price is that of the next level, the sell price that of the current one: a level
    // 2 tower shows the cost of level 3 and the sell cost of level 2.
    setCost(upgrade_.get(), info.getCost(name, level + 1));
    setCost(upgradeUn_.get(), info.getCost(name, level + 1));
    setCost(sell_.get(), info.getSellCost(name, level));
    setPosition(onScreen(tower->getPosition()));
    // A tower at level 0 is described as level 1.
    fillDescription(name, std::max(level, 1u), 1);
}

unsigned MenuTower::upgradeCost() const {
    return unit_ ? mlTowersInfo::shared().getCost(unit_->getName(), unit_->getLevel() + 1) : 0;
}

void MenuTower::appearance() {
    appear();
    hideConfirms();
    onChangeMoney(money());
    showCircle(unit_ ? unit_->getRadius() : 0);
    update(0);
}

void MenuTower::disappearance() {
    if (closed_) return;
    disappear();
    // From here on onChangeMoney and update return early, until setUnit supplies another tower.
    unit_.reset();
    hideConfirms();
    sellMode_ = upgradeMode_ = false;
    circleShown_ = false;
    hideRadius(layer_ ? layer_->getObjectsNode() : nullptr);
}

void MenuTower::hideConfirms() {
    show(confirm_.get(), false);
    show(confirmUn_.get(), false);
}

void MenuTower::showCircle(float radius) {
    circleShown_ = unit_ != nullptr;
    circleRadius_ = radius;
    if (circleShown_) showRadius(layer_ ? layer_->getObjectsNode() : nullptr, unit_->getPosition(), radius);
}

void MenuTower::onChangeMoney(int money) {
    if (!unit_) return;
    // Compared as 64-bit signed values: in a plain int and unsigned comparison, -5 gold would turn
    // into 4294967291 and cover nearly every price.
    bool affordable = int64_t(money) >= int64_t(upgradeCost());
    show(upgrade_.get(), affordable);
    show(upgradeUn_.get(), !affordable);
    // The sell confirm does not depend on gold, so it must not be swapped for the unaffordable
    // twin.
    if (!sellMode_) {
        IntrusivePtr<mlMenuItem> other = affordable ? confirmUn_ : confirm_;
        currentConfirm_ = affordable ? confirm_ : confirmUn_;
        if (upgradeMode_) {
            show(currentConfirm_.get(), true);
            show(other.get(), false);
        }
    }
    // Has to come last, since it hides the upgrade buttons just shown when the tower cannot go
    // higher. It uses unit_ unchecked and relies on the test at the top of this method.
    checkLock();
}

void MenuTower::checkLock() {
    unsigned level = unit_->getLevel();
    // Tested first so that a tower at both limits shows no lock. With a top level of 5 and a limit
    // of 3 in this battle, level 2 can upgrade, level 3 shows the lock and level 5 shows neither.
    if (level >= unit_->getMaxLevel()) {
        // The top level: nothing more to buy, no lock to show.
        show(lock_.get(), false);
        show(upgrade_.get(), false);
        show(upgradeUn_.get(), false);
    } else if (level >= unit_->getMaxLevelForLevel()) {
        show(lock_.get(), true);
        show(upgrade_.get(), false);
        show(upgradeUn_.get(), false);
    } else {
        show(lock_.get(), false);
    }
}

void MenuTower::activateUpgrade(mlMenuItem* button, bool affordable) {
    if (closed_ || !unit_) return;
    if (instantBuild()) {
        confirmUpgrade(button, affordable);
        return;
    }
    const mlTowersInfo& info = mlTowersInfo::shared();
    const std::string name = unit_->getName();
    unsigned next = unit_->getLevel() + 1;
    fillDescription(name, std::min(next, unit_->getMaxLevel()), 1);
    // The callback is set on each tap because activateSell binds the same button to confirmSell.
    if (confirm_)
        confirm_->setCallback([this](eng::Ref* b) { confirmUpgrade(dynamic_cast<mlMenuItem*>(b), true); });
    if (confirmUn_)
        confirmUn_->setCallback([this](eng::Ref* b) { confirmUpgrade(dynamic_cast<mlMenuItem*>(b), false); });
    for (mlMenuItem* confirm : {confirm_.get(), confirmUn_.get()})
        if (confirm && button) confirm->setPosition(button->getPosition());
    // Provisional: with upgradeMode_ set and sellMode_ cleared, the onChangeMoney call below puts
    // the unaffordable twin in its place if the gold is short.
    show(confirm_.get(), true);
    upgradeMode_ = true;
    sellMode_ = false;
    onChangeMoney(money());
    // Previews the range the tower would have after the upgrade.
    showCircle(info.radiusInPixels(name, next));
    runEvent("onclick");
}

void MenuTower::confirmUpgrade(mlMenuItem*, bool affordable) {
    if (closed_) return;
    IntrusivePtr<MenuTower> keep(this);
    // A separate reference, because disappearance resets unit_ while the tower is still in use
    // here.
    IntrusivePtr<Unit> tower = unit_;
    // The short confirm never buys from the menu's side (the board would refuse it too).
    if (affordable && board()) board()->upgradeTower(tower, false, true);
    hideConfirms();
    disappearance();
    if (!affordable) TutorialManager::shared().dispatch("level_haventgear_upgrade");
}

void MenuTower::activateSell(mlMenuItem* button, bool flag) {
    if (closed_ || !unit_) return;
    if (instantBuild()) {
        confirmSell(button, flag);
        return;
    }
    if (confirm_)
        confirm_->setCallback([this](eng::Ref* b) { confirmSell(dynamic_cast<mlMenuItem*>(b), true); });
    show(confirmUn_.get(), false);
    if (confirm_ && button) confirm_->setPosition(button->getPosition());
    show(confirm_.get(), true);
    currentConfirm_ = confirm_;
    sellMode_ = true;
    upgradeMode_ = false;
    // Cleared along with hiding the circle, otherwise update would find it hidden and draw it
    // again.
    circleShown_ = false;
    hideRadius(layer_ ? layer_->getObjectsNode() : nullptr);
}

void MenuTower::confirmSell(mlMenuItem*, bool) {
    if (closed_) return;
    IntrusivePtr<MenuTower> keep(this);
    IntrusivePtr<Unit> tower = unit_;
    if (board()) board()->removeTower(tower, true, false);
    show(confirm_.get(), false);
    disappearance();
}

void MenuTower::update(float) {
    if (closed_ || !unit_) return;
    // Repeated on each update, so the menu follows the tower's position on the screen.
    placeOnScreen(unit_->getPosition(), buttons_);
    // Something else may have taken the circle (another menu, a skill's aim).
    if (circleShown_ && radiusTowerIsHidden())
        showRadius(layer_ ? layer_->getObjectsNode() : nullptr, unit_->getPosition(), circleRadius_);
}
