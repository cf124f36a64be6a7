#pragma once
// The description window of one tower: its bars at the laboratory level and the next,
// the price of the next level, and an "upgrade" button that runs the action it was given.
//
// The layout reads what it shows from loader macros set while it loads:
//
//   tower_name, tower_name_localised       the name and its localised text
//   tower_level, tower_levelnext           L and min(L + 1, max)
//   tower_dmg, tower_rng, tower_rte        the bars at L
//   tower_dmg_inc ... tower_rte_inc        "+" and the rise at the next level, or ""
//   tower_dmg_vis ... tower_rte_vis        whether the bar rises
//   tower_price                            the price of the next level
//   upgrade_availabled, enough_money       L < max; the gold covers the price
//
// All but "tower_name_localised" and "tower_levelnext" are erased after the load. There is
// no window while "lab_usepopup" is off: `create` answers null and the caller shows the
// card's own info box instead. The back key closes the window.
#include <functional>
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "meta/laboratory_blur.h"

class TowerDescriptionLayer : public LaboratoryBlur<LayerExt> {
public:
    // Answers true when the window should close afterwards.
    using UpgradeAction = std::function<bool()>;

    static IntrusivePtr<TowerDescriptionLayer> create(const std::string& tower, UpgradeAction action,
                                                      const std::string& layout);
    bool init(const std::string& tower, UpgradeAction action, const std::string& layout);

    // "upgrade" runs `cb_upgrade`; the rest goes to LayerExt.
    MenuCallback get_callback_by_description(const std::string& description) override;
    // Runs the action and closes the window when it answers true.
    void cb_upgrade();

    const std::string& getTowerName() const { return tower_; }

private:
    // The macros of the table above, for the tower's current level.
    void setMacros() const;

    std::string tower_;
    UpgradeAction action_;
};
