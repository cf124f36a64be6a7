/*
 * Keeps a portrait button in step with one hero. The hero's health observer drives `onHealth`,
 * which sets the sweep and then re-reads the hero's state, so both health and death reach the icon
 * through one path. Selection goes the other way: `showCancel` changes the icon and sends an event
 * to the hero. `resurrect` takes the gold and brings a dead hero back.
 */
#include "battle_ui/hero_icon.h"

#include "board/score_counter.h"
#include "engine/sprite.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/values.h"
#include "units/hero.h"
#include "units/hero_exp.h"
#include "units/machine_unit.h"

namespace {
constexpr const char* kResurrectDialog = "ini/dialogs/heroresurrect.xml";
constexpr const char* kResurrectReason = "Hero_resurrect";
}  // namespace

IntrusivePtr<HeroIcon> HeroIcon::create(Hero* hero, const std::string& layout, MenuCallback callback) {
    return createAndInit<HeroIcon>(hero, layout, std::move(callback));
}

HeroIcon::~HeroIcon() {
    // The observer's callback holds a plain `this`, so it has to be removed, under the same key,
    // before the icon is gone. `hero_` is null when `init` refused a missing hero, and then
    // nothing was registered.
    if (hero_) hero_->observerHealth().remove(int64_t(objectId()));
}

bool HeroIcon::init(Hero* hero, const std::string& layout, MenuCallback callback) {
    if (!hero || !mlMenuItem::init("", "", "", "", "", std::move(callback))) return false;
    hero_ = hero;
    const std::string name = hero->getName();
    {
        // The macro lives only inside this block, so the layout can use the hero's name without
        // leaving it set for layouts loaded later.
        macros::Temporal heroName({{"hero_name", name}});
        if (!layout.empty()) NodeExt::load(layout);
    }
    const ParamCollection& params = getParamCollection();
    // Without a layout parameter the path is built from the name: a hero "x" gets
    // "images/gamescene/heroicon/x_1.png" here and "x_2.png" for the selected look.
    imageUnselected_ =
        macros::parse(params.get("image_unselected", "images/gamescene/heroicon/" + name + "_1.png"));
    imageSelected_ =
        macros::parse(params.get("image_selected", "images/gamescene/heroicon/" + name + "_2.png"));
    hideOnDeath_ = strTo<bool>(params.get("hideOnDeath", "no"));
    // An image set by the layout itself stays at first, but the first call of `showCancel`, on or
    // off, replaces it.
    if (getImageNormal().empty()) setImageNormal(imageUnselected_);
    cancel_ = getChildByName("cancel");
    if (cancel_) cancel_->setVisible(false);
    // The sprite serves as the picture of a radial bar that takes over its position, anchor and
    // z-order, and is then hidden so that the two do not overlap. Without such a child the share
    // is kept in `percent_` alone.
    if (auto* health = dynamic_cast<eng::Sprite*>(getChildByName("health"))) {
        sweep_ = eng::ProgressBar::create(health);
        sweep_->setType(eng::ProgressType::RadialClockwise);
        sweep_->setName("healthsweep");
        sweep_->setPosition(health->getPosition());
        sweep_->setAnchorPoint(health->getAnchorPoint());
        addChild(sweep_.get(), health->getLocalZOrder());
        health->setVisible(false);
    }
    hero_->observerHealth().add(int64_t(objectId()),
                                [this](float current, float maximum) { onHealth(current, maximum); });
    // Called once by hand so that the icon is right from the start, without waiting for the first
    // change in health.
    onHealth(hero_->getCurrentHealth(), hero_->getDefaultHealth() * hero_->getRate());
    setDead(hero_->current_state_id() == MachineUnit::kStateDeath);
    return true;
}

void HeroIcon::onHealth(float current, float maximum) {
    // 30 of 120 gives 25, and 150 of 120 is held at 100. A maximum of zero or less gives 0 instead
    // of a division by zero.
    percent_ = maximum > 0 ? std::clamp(current / maximum * 100, 0.0f, 100.0f) : 0;
    if (sweep_) sweep_->setPercentage(percent_);
    // Death is read from the hero's state, not from the share, because the sweep also rises while
    // the hero is dead.
    setDead(hero_ && hero_->current_state_id() == MachineUnit::kStateDeath);
}

void HeroIcon::setDead(bool dead) {
    dead_ = dead;
    setEnabled(!dead);
    if (hideOnDeath_) {
        setVisible(!dead);
    } else {
        setOpacity(dead ? kDeadOpacity : 255);
    }
}

void HeroIcon::showCancel(bool on) {
    cancelShown_ = on;
    if (cancel_) cancel_->setVisible(on);
    if (hero_) hero_->runUnitEvent(on ? "onselect" : "ondeselect");
    setImageNormal(on ? imageSelected_ : imageUnselected_);
}

bool HeroIcon::resurrect() {
    if (!hero_ || hero_->current_state_id() != MachineUnit::kStateDeath) return false;
    const int cost = HeroExp::shared().getCostResurrection();
    ScoreCounter& counter = ScoreCounter::shared();
    // Gold equal to the cost is enough.
    if (counter.getMoney(ScoreCounter::kGold) < cost) {
        // The offer of more gold is a window of the dialogs; it is not built yet.
        log_once("hero icon: %s would offer more gold; the window is not built yet", kResurrectDialog);
        return false;
    }
    counter.subMoney(ScoreCounter::kGold, cost, true, kResurrectReason);
    // "live" takes the hero out of its death state: its health comes back, and the board's
    // death dispatch returns it to its party.
    hero_->push_event(Hero::kEventLive);
    hero_->process();
    // The icon takes its living look here directly, whether or not a health notification follows.
    setDead(false);
    return true;
}
