/*
 * Shows one tower's laboratory values beside those of the next level and offers the upgrade. The
 * values are published as macros before the layout loads, because the layout reads them while
 * loading, and most are erased straight after. The upgrade itself is the caller's action; its
 * answer decides whether the window closes.
 */
#include "meta/tower_description_layer.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "markup/config.h"
#include "markup/language.h"
#include "markup/macros.h"
#include "markup/values.h"
#include "meta/laboratory_research.h"
#include "units/ml_towers_info.h"

namespace {

// Erased after the load; the other two stay for windows the layout opens later.
const std::initializer_list<const char*> kLoadOnlyMacros = {
    "tower_name",    "tower_level",   "tower_dmg",          "tower_rng",     "tower_rte",
    "tower_dmg_inc", "tower_rng_inc", "tower_rte_inc",      "tower_dmg_vis", "tower_rng_vis",
    "tower_rte_vis", "tower_price",   "upgrade_availabled", "enough_money",
};

// One bar of the table: its value at L, the rise text and whether it rises.
void setBarMacros(const std::string& stem, int now, int next) {
    // From 10 to 13 this gives "10", "+3" and a visible rise. An equal or lower next value gives
    // an empty rise text and hides the mark.
    int rise = next - now;
    macros::set(stem, intToStr(now));
    macros::set(stem + "_inc", rise > 0 ? "+" + intToStr(rise) : std::string());
    macros::set(stem + "_vis", boolToStr(rise > 0));
}

}  // namespace

IntrusivePtr<TowerDescriptionLayer> TowerDescriptionLayer::create(const std::string& tower,
                                                                  UpgradeAction action,
                                                                  const std::string& layout) {
    return createAndInit<TowerDescriptionLayer>(tower, std::move(action), layout);
}

bool TowerDescriptionLayer::init(const std::string& tower, UpgradeAction action, const std::string& layout) {
    if (!Config::shared().get<bool>("lab_usepopup")) return false;
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    setDispatchBackButton(true);
    tower_ = tower;
    // The action is moved into the window, which owns it from here on; the parameter must not be
    // used afterwards.
    action_ = std::move(action);
    setMacros();
    load(layout);
    for (const char* name : kLoadOnlyMacros) macros::erase(name);
    return true;
}

void TowerDescriptionLayer::setMacros() const {
    const mlTowersInfo& towers = mlTowersInfo::shared();
    int level = laboratory::level(tower_);
    int max = laboratory::maxLevel();
    // Capped at the top level: with a maximum of 5, level 3 looks at 4 and level 5 stays at 5. At
    // the top both columns are therefore equal, no bar rises, and the price is that of the level
    // already reached; "upgrade_availabled" tells the layout so.
    int next = std::min(level + 1, max);
    unsigned price = towers.getCostLab(tower_, unsigned(next));
    // A negative level is read as 0 for the bars, since converting it straight to unsigned would
    // give a huge level. "tower_level" still shows the unclamped value.
    unsigned now = unsigned(std::max(level, 0));
    macros::set("tower_name", tower_);
    macros::set("tower_name_localised", Language::shared().string(tower_ + "_name"));
    macros::set("tower_level", intToStr(level));
    macros::set("tower_levelnext", intToStr(next));
    setBarMacros("tower_dmg", towers.get_dmg(tower_, now), towers.get_dmg(tower_, unsigned(next)));
    setBarMacros("tower_rng", towers.get_rng(tower_, now), towers.get_rng(tower_, unsigned(next)));
    setBarMacros("tower_rte", towers.get_spd(tower_, now), towers.get_spd(tower_, unsigned(next)));
    macros::set("tower_price", intToStr(price));
    macros::set("upgrade_availabled", boolToStr(level < max));
    // Widened to 64 bits so that a large unsigned price does not turn negative in the comparison.
    macros::set("enough_money", boolToStr(int64_t(price) <= laboratory::gold()));
}

MenuCallback TowerDescriptionLayer::get_callback_by_description(const std::string& description) {
    if (description == "upgrade") return [this](eng::Ref*) { cb_upgrade(); };
    return LayerExt::get_callback_by_description(description);
}

void TowerDescriptionLayer::cb_upgrade() {
    // The action may close the laboratory beneath and with it the last other holder.
    IntrusivePtr<TowerDescriptionLayer> keep(this);
    // An empty action does nothing and leaves the window open, as does an action that answers
    // false.
    if (action_ && action_()) disappearance();
}
