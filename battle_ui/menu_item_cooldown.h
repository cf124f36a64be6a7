#pragma once
// A skill button that recharges: after each use it is disabled while a sweep fills it from
// the bottom, then it is enabled again and plays its "full" animation.
//
// The sweep is a copy of the normal image at opacity 92 over the normal image at 128, so
// the button brightens as it recharges. A cancel mark in the middle shows while the
// button's skill is armed. Node-file properties "radialtype" ("radial", else a bar),
// "midpoint" and "barchangerate" (point texts) reshape the sweep.
//
// A layout loaded over the button may change its images ("imageN", "imageD", and
// "cancelimage" for the cancel mark); the sweep and the mark follow.
//
// The full animation is the sheet loaded under its name, frames name + "_01.png",
// "_02.png", ...; a name the image manager has no frames for plays nothing.
#include <string>

#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "markup/ml_menu_item.h"

class MenuItemCooldown : public mlMenuItem {
public:
    static IntrusivePtr<MenuItemCooldown> create(const std::string& disabledImage,
                                                 const std::string& normalImage, float duration,
                                                 MenuCallback callback, const std::string& cancelImage);
    using mlMenuItem::init;
    bool init(const std::string& disabledImage, const std::string& normalImage, float duration,
              MenuCallback callback, const std::string& cancelImage);

    // Hides the cancel mark and starts a new recharge.
    void run();
    // Hides the cancel mark, stops the recharge and disables the button.
    void stop();
    void setPercentage(float percent);
    float getPercentage() const { return sweep_ ? sweep_->getPercentage() : 0; }
    void showCancel(bool on);
    bool isCancelShown() const { return cancel_ && cancel_->isVisible(); }
    void setAnimationOnFull(const std::string& name) { animationOnFull_ = name; }
    const std::string& getAnimationOnFull() const { return animationOnFull_; }
    bool isRunning() const { return running_; }
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    eng::ProgressBar* getSweep() const { return sweep_.get(); }
    eng::Node* getCancel() const { return cancel_.get(); }

    void onLoaded() override;
    void selected() override;
    void unselected() override;
    using mlMenuItem::setProperty;
    using NodeExt::setProperty;
    bool setProperty(const std::string& name, const std::string& value) override;

    static constexpr uint8_t kSweepOpacity = 92;
    static constexpr uint8_t kNormalOpacity = 128;
    static constexpr int kCooldownTag = 0xC001;
    static constexpr int kCancelScaleTag = 0xC002;

private:
    void onFull();
    // The sweep and the cancel mark from the current normal and cancel images.
    void buildSweep();
    void buildCancel();

    IntrusivePtr<eng::ProgressBar> sweep_;
    IntrusivePtr<eng::Node> cancel_;
    std::string cancelImage_;
    std::string animationOnFull_;
    float duration_ = 0;
    bool running_ = false;
};
