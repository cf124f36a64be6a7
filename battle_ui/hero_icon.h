#pragma once
// A hero's portrait on the battle screen: a sweep follows the hero's health (while the hero
// is dead it fills up again as the countdown to its return), a cancel mark shows while the
// hero is selected, and a tap selects the hero or, when it is dead, buys its return.
//
// Layout "ini/gamescene/heroicon.xml" (macro "hero_name" set while it loads): parameters
// "image_selected" and "image_unselected" (the portrait in both looks, macros allowed;
// default "images/gamescene/heroicon/" + name + "_1.png" / "_2.png"), "hideOnDeath" (yes:
// hidden while dead, else drawn at opacity 128). A child "cancel" is the cancel mark, one
// named "health" a sprite that becomes the health sweep.
#include <string>

#include "engine/progress_bar.h"
#include "markup/ml_menu_item.h"

class Hero;

class HeroIcon : public mlMenuItem {
public:
    static IntrusivePtr<HeroIcon> create(Hero* hero, const std::string& layout, MenuCallback callback);
    ~HeroIcon() override;
    using mlMenuItem::init;
    bool init(Hero* hero, const std::string& layout, MenuCallback callback);

    Hero* getHero() const { return hero_.get(); }
    // The selected look: the cancel mark, the hero's "onselect" / "ondeselect", the image.
    void showCancel(bool on);
    bool isCancelShown() const { return cancelShown_; }
    // The health share shown, 0..100.
    float getHealthPercent() const { return sweep_ ? sweep_->getPercentage() : percent_; }
    // Whether the hero is dead: the icon follows (disabled look, hidden or dimmed).
    void setDead(bool dead);
    bool isDead() const { return dead_; }
    // Buys the dead hero's return for the resurrection cost in gold; false when it is not
    // dead, or the gold falls short (the offer window is then opened instead).
    bool resurrect();

    static constexpr uint8_t kDeadOpacity = 128;

private:
    void onHealth(float current, float maximum);

    IntrusivePtr<Hero> hero_;
    IntrusivePtr<eng::ProgressBar> sweep_;
    eng::Node* cancel_ = nullptr;
    std::string imageSelected_, imageUnselected_;
    float percent_ = 100;
    bool cancelShown_ = false;
    bool dead_ = false;
    bool hideOnDeath_ = false;
};
