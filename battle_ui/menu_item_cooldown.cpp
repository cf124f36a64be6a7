/*
 * Builds a menu item with up to three layers over its images: the sweep at z-order 1, the cancel
 * mark at 2 and a short flash at 3. The progress lives in the sweep, and the recharge is one
 * tagged action sequence running on it, which disables the item, fills the sweep, enables the item
 * and plays the flash. Replacing the sweep therefore ends the recharge, which is why onLoaded
 * rebuilds the layers first and then starts a sequence for the time that is left.
 */
#include "battle_ui/menu_item_cooldown.h"

#include "battle_ui/progress_from_to.h"
#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/animate.h"
#include "engine/sprite_frame.h"
#include "markup/image_manager.h"
#include "markup/values.h"

namespace {
// Seconds per frame of the full animation.
constexpr float kFullFrameDelay = 0.05f;
}  // namespace

IntrusivePtr<MenuItemCooldown> MenuItemCooldown::create(const std::string& disabledImage,
                                                        const std::string& normalImage, float duration,
                                                        MenuCallback callback,
                                                        const std::string& cancelImage) {
    return createAndInit<MenuItemCooldown>(disabledImage, normalImage, duration, std::move(callback),
                                           cancelImage);
}

bool MenuItemCooldown::init(const std::string& disabledImage, const std::string& normalImage, float duration,
                            MenuCallback callback, const std::string& cancelImage) {
    if (!mlMenuItem::init(normalImage, "", disabledImage, "", "", std::move(callback))) return false;
    duration_ = duration;
    cancelImage_ = cancelImage;
    buildSweep();
    buildCancel();
    return true;
}

void MenuItemCooldown::buildSweep() {
    // Read before the old sweep goes, because getPercentage answers 0 without one; the new sweep
    // takes the value over.
    float percent = getPercentage();
    if (sweep_) {
        sweep_->stopActionByTag(kCooldownTag);
        sweep_->removeFromParent();
        sweep_.reset();
    }
    eng::Node* normal = getNormalImage();
    if (normal) normal->setOpacity(kNormalOpacity);
    IntrusivePtr<eng::Sprite> copy = ImageManager::shared().sprite(getImageNormal());
    // Without the image there is no sweep: getPercentage stays 0 and run leaves the item enabled.
    if (!copy) return;
    copy->setOpacity(kSweepOpacity);
    sweep_ = eng::ProgressBar::create(copy.get());
    sweep_->setType(eng::ProgressType::Bar);
    // Midpoint y 0 with a change rate of 1 in y only makes the bar grow upwards at full width: at
    // 25 percent the lowest quarter shows.
    sweep_->setMidpoint({0.5f, 0});
    sweep_->setBarChangeRate({0, 1});
    sweep_->setAnchorPoint({0, 0});
    sweep_->setPercentage(percent);
    sweep_->setOpacity(kSweepOpacity);
    sweep_->setName("sweep");
    // The sweep lies on the item over the normal image, so it also shows while the disabled
    // image stands in for the normal one during the recharge.
    eng::Vec2 corner;
    // The sweep is anchored at its lower left corner, so the normal image's corner is worked out
    // from its anchor. An 80 by 60 image centred on (40, 30) gives (40 - 40, 30 - 30) = (0, 0).
    if (normal) {
        const eng::Size& size = normal->getContentSize();
        corner = normal->getPosition() -
                 eng::Vec2(normal->getAnchorPoint().x * size.width, normal->getAnchorPoint().y * size.height);
    }
    sweep_->setPosition(corner);
    addChild(sweep_.get(), 1);
}

void MenuItemCooldown::buildCancel() {
    // Taken before the old mark is removed, so a mark that was showing still shows after the
    // images change. On the first build there is no mark, so the new one starts hidden.
    bool shown = isCancelShown();
    if (cancel_) {
        cancel_->removeFromParent();
        cancel_.reset();
    }
    if (cancelImage_.empty()) return;
    IntrusivePtr<eng::Sprite> mark = ImageManager::shared().sprite(cancelImage_);
    if (!mark) return;
    cancel_ = mark;
    cancel_->setName("cancel");
    cancel_->setPosition({getContentSize().width / 2, getContentSize().height / 2});
    cancel_->setVisible(shown);
    addChild(cancel_.get(), 2);
}

void MenuItemCooldown::onLoaded() {
    mlMenuItem::onLoaded();
    // running_ is cleared only by stop, so it is still set on an item that has finished
    // recharging; the isEnabled test picks out the unfinished one.
    bool recharging = running_ && !isEnabled();
    buildSweep();
    buildCancel();
    // A recharge under way goes on from where it stood.
    if (recharging && sweep_) {
        // Only the remaining share of the time is run, which keeps the fill speed: with a duration
        // of 20 seconds and 75 percent reached, 20 * (1 - 0.75) = 5 seconds are left.
        float left = duration_ * (1 - getPercentage() / 100);
        auto sequence = eng::Sequence::create({
            ProgressFromTo::create(left, getPercentage(), 100),
            eng::CallFunc::create([this] { setEnabled(true); }),
            eng::CallFunc::create([this] { onFull(); }),
        });
        sequence->setTag(kCooldownTag);
        sweep_->runAction(sequence);
    }
}

void MenuItemCooldown::run() {
    showCancel(false);
    // With no sweep there is nothing to carry the timed sequence, so the item is usable again at
    // once.
    if (!sweep_) {
        setEnabled(true);
        running_ = true;
        return;
    }
    // A second run during a recharge starts over from 0. If the earlier sequence were left going,
    // it would enable the item too soon.
    sweep_->stopActionByTag(kCooldownTag);
    auto sequence = eng::Sequence::create({
        eng::CallFunc::create([this] { setEnabled(false); }),
        ProgressFromTo::create(duration_, 0, 100),
        eng::CallFunc::create([this] { setEnabled(true); }),
        eng::CallFunc::create([this] { onFull(); }),
    });
    sequence->setTag(kCooldownTag);
    sweep_->runAction(sequence);
    running_ = true;
}

void MenuItemCooldown::stop() {
    showCancel(false);
    if (sweep_) sweep_->stopActionByTag(kCooldownTag);
    setEnabled(false);
    running_ = false;
}

void MenuItemCooldown::setPercentage(float percent) {
    if (sweep_) sweep_->setPercentage(percent);
}

void MenuItemCooldown::showCancel(bool on) {
    if (cancel_) cancel_->setVisible(on);
    // The normal image shows only on a full and enabled item, whichever way the mark is switched.
    if (eng::Node* normal = getNormalImage()) normal->setVisible(getPercentage() >= 100 && isEnabled());
}

void MenuItemCooldown::selected() {
    mlMenuItem::selected();
    if (cancel_ && getScaleEffect()) {
        // Press and release share one tag and each stops the other's action first, so a quick tap
        // does not leave two actions pulling the mark's scale towards 0.8 and 1.0 at once.
        cancel_->stopActionByTag(kCancelScaleTag);
        auto action = eng::Ease::in(eng::ScaleTo::create(0.3f, 0.8f), 2);
        action->setTag(kCancelScaleTag);
        cancel_->runAction(action);
    }
}

void MenuItemCooldown::unselected() {
    mlMenuItem::unselected();
    if (cancel_ && getScaleEffect()) {
        cancel_->stopActionByTag(kCancelScaleTag);
        auto action = eng::ScaleTo::create(0.2f, 1.0f);
        action->setTag(kCancelScaleTag);
        cancel_->runAction(action);
    }
}

bool MenuItemCooldown::setProperty(const std::string& name, const std::string& value) {
    if (name == "radialtype") {
        if (sweep_)
            sweep_->setType(value == "radial" ? eng::ProgressType::RadialClockwise : eng::ProgressType::Bar);
        return true;
    }
    if (name == "midpoint") {
        if (sweep_) sweep_->setMidpoint(strToPoint(value));
        return true;
    }
    if (name == "cancelimage") {
        // Only the name is stored here; the mark itself is replaced when onLoaded calls
        // buildCancel.
        cancelImage_ = value;
        return true;
    }
    if (name == "barchangerate") {
        if (sweep_) sweep_->setBarChangeRate(strToPoint(value));
        return true;
    }
    return NodeExt::setProperty(name, value);
}

void MenuItemCooldown::onFull() {
    if (animationOnFull_.empty()) return;
    std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    // Numbers are padded to two digits, "_09" then "_10", and go up to 99. The first missing frame
    // ends the list, so with 01, 02 and 04 present only two frames play.
    for (int i = 1; i < 100; ++i) {
        std::string frame = animationOnFull_ + (i < 10 ? "_0" : "_") + std::to_string(i) + ".png";
        eng::SpriteFrame* found =
            ImageManager::shared().spriteFrame(ImageManager::frameKey(animationOnFull_, frame));
        if (!found) break;
        frames.emplace_back(found);
    }
    if (frames.empty()) return;
    eng::RefPtr<eng::Animation> animation = eng::Animation::create(frames, kFullFrameDelay);
    IntrusivePtr<eng::Sprite> flash = eng::Sprite::createWithSpriteFrame(frames.front().get());
    if (!animation || !flash) return;
    flash->setName("full");
    flash->setPosition({getContentSize().width / 2, getContentSize().height / 2});
    addChild(flash.get(), 3);
    // The flash removes itself after its last frame; 12 frames at 0.05 seconds last 0.6 seconds.
    flash->runAction(
        eng::Sequence::create({eng::Animate::create(animation.get()), eng::RemoveSelf::create()}));
}
