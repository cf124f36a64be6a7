/*
 * Mirrors the player's currency counters into text labels in two steps. The counter observers only
 * store the new amount and set a mark; the next update writes all the labels together, so several
 * changes within a frame cost one redraw. Setup has to find the labels before it feeds in the
 * first amounts, because the fuel handler also switches label visibility. It subscribes only once
 * nothing can fail any more, and the destructor undoes exactly that subscription.
 */
#include "battle_ui/score_layer.h"

#include "board/score_by_time.h"
#include "board/score_counter.h"
#include "markup/action_text.h"
#include "markup/config.h"
#include "markup/log.h"
#include "markup/values.h"

namespace {

// The counting of a changed amount, when the bar animates.
constexpr float kCountDuration = 0.5f;

bool usesFuel() {
    return Config::shared().get<bool>("useFuel");
}

}  // namespace

ScoreLayer::~ScoreLayer() {
    // A bar whose init failed never subscribed. The counter is asked for with `existing()`, so a
    // bar that outlives it skips the removal.
    if (!subscribed) return;
    if (auto* counter = ScoreCounter::existing()) {
        auto key = int64_t(objectId());
        for (unsigned k : {ScoreCounter::kFuelCountdown, ScoreCounter::kFuel, ScoreCounter::kGold,
                           ScoreCounter::kStars, ScoreCounter::kTickets})
            counter->observer(k).remove(key);
    }
}

bool ScoreLayer::init() {
    if (!LayerExt::init()) return false;
    setName(kName);
    NodeExt::load("ini", usesFuel() ? "scorelayer_fuel.xml" : "scorelayer.xml");

    std::string advanced = params.get("pathto_fueltimeadvanced");
    fuelTimeAdvanced = getChildByPath(advanced.empty() ? "fueltimeadvanced" : advanced);
    labelGold = labelAt("pathto_gold", "valuegold");
    labelFuel = labelAt("pathto_fuel", "valuefuel");
    labelTime = labelAt("pathto_fueltime", "valuetime");
    labelStar = labelAt("pathto_star", "valuestar");
    labelTicket = labelAt("pathto_ticket", "valueticket");
    // The ticket label and the extra fuel-time node are optional; the code that uses them checks
    // for null.
    if (!labelGold || !labelFuel || !labelTime || !labelStar) {
        log_once("The currency bar \"ini/%s\" lacks its gold, fuel, fuel-time or star label",
                 usesFuel() ? "scorelayer_fuel.xml" : "scorelayer.xml");
        return false;
    }

    auto& counter = ScoreCounter::shared();
    // The handlers are called by hand here so that the bar starts from the current amounts instead
    // of waiting for a first change.
    change_fuel(counter.getMoney(ScoreCounter::kFuel));
    change_time(counter.getMoney(ScoreCounter::kFuelCountdown));
    change_real(counter.getMoney(ScoreCounter::kGold));
    change_star(counter.getMoney(ScoreCounter::kStars));
    change_ticket(counter.getMoney(ScoreCounter::kTickets));
    if (auto* shop = getChildByPath("menu/shop")) shop->setVisible(false);
    subscribe();
    scheduleUpdate();
    return true;
}

Text* ScoreLayer::labelAt(const char* parameter, const char* fallback) {
    std::string path = params.get(parameter);
    // A node that is there but is not a Text counts as missing, just like an absent one.
    return dynamic_cast<Text*>(getChildByPath(path.empty() ? fallback : path));
}

void ScoreLayer::subscribe() {
    auto& counter = ScoreCounter::shared();
    auto key = int64_t(objectId());
    // The callbacks hold a bare `this`, so each one added here needs its removal in the destructor
    // under the same key. A counter added to this list must be added to that one too.
    counter.observer(ScoreCounter::kFuelCountdown).add(key, [this](int v) { change_time(v); });
    counter.observer(ScoreCounter::kFuel).add(key, [this](int v) { change_fuel(v); });
    counter.observer(ScoreCounter::kGold).add(key, [this](int v) { change_real(v); });
    counter.observer(ScoreCounter::kStars).add(key, [this](int v) { change_star(v); });
    counter.observer(ScoreCounter::kTickets).add(key, [this](int v) { change_ticket(v); });
    subscribed = true;
}

void ScoreLayer::change_real(int amount) {
    gold = amount;
    changed = true;
}

void ScoreLayer::change_star(int amount) {
    stars = amount;
    changed = true;
}

void ScoreLayer::change_ticket(int amount) {
    tickets = amount;
    changed = true;
}

void ScoreLayer::change_fuel(int amount) {
    fuel = amount;
    changed = true;
    // The bar reads the fuel clock and never starts it: starting it fills the tank.
    const ScoreByTime* clock = ScoreByTime::existing();
    // With a maximum of 5, an amount of 3 shows the countdown and 5 hides it. Without a fuel clock
    // there is nothing to count down to, and it stays hidden.
    bool refilling = usesFuel() && clock && amount < clock->getMaxFuel();
    if (labelTime) labelTime->setVisible(refilling);
    if (fuelTimeAdvanced) fuelTimeAdvanced->setVisible(refilling);
    if (labelFuel) labelFuel->setVisible(usesFuel());
}

void ScoreLayer::change_time(int seconds) {
    fuelTime = timeText(seconds);
    changed = true;
}

std::string ScoreLayer::timeText(int seconds) {
    // A part that is zero is dropped, and minutes are not split into hours: 135 gives "2m 15s", 45
    // gives "45s" and 3600 gives "60m " with its trailing space.
    int minutes = seconds / 60, rest = seconds % 60;
    std::string text;
    if (minutes != 0) text += toStr(minutes) + "m ";
    if (rest != 0) text += toStr(rest) + "s";
    return text;
}

void ScoreLayer::update(float) {
    if (changed) updateScores();
}

void ScoreLayer::updateScores() {
    // The time is ready-made text and is set directly, while the amounts go through `change`,
    // which may animate them.
    if (labelTime) labelTime->setString(fuelTime);
    change(labelFuel.get(), fuel);
    change(labelGold.get(), gold);
    change(labelStar.get(), stars);
    change(labelTicket.get(), tickets);
    changed = false;
}

void ScoreLayer::change(Text* label, int amount) {
    if (!label) return;
    // An empty label shows no number to count from, so the first amount is written at once even
    // when animation is on.
    if (!animate || label->getString().empty()) {
        label->setString(toStr(amount));
        return;
    }
    label->runAction(ActionText::create(kCountDuration, float(amount), true, "", ""));
}

MenuCallback ScoreLayer::get_callback_by_description(const std::string& description) {
    if (description.rfind("shop:", 0) == 0) {
        // The text after the five characters of "shop:" is copied into the callback, which may run
        // long after `description` is gone.
        return [query = description.substr(5)](eng::Ref*) {
            log_once("The shop is not in this build; \"shop:%s\" opens nothing", query);
        };
    }
    return LayerExt::get_callback_by_description(description);
}

bool ScoreLayer::setProperty(const std::string& name, const std::string& value) {
    // The property is used up here; other names go on to the base class.
    if (name == "useaction") {
        animate = strTo<bool>(value);
        return true;
    }
    return LayerExt::setProperty(name, value);
}
