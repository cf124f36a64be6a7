/*
 * Builds the icon's nodes once in `init`, then on each `update` copies the state of the countdown
 * clock into visibility, sweep and position. A tap and a full countdown both end in `on_click`,
 * which lets the callback run a single time. From then on `update` returns at once, so clock,
 * sweep and place stay as they were. Missing pictures leave `button_` or `sweep_` null, and later
 * code checks for that.
 */
#include "battle_ui/wave_icon.h"

#include <algorithm>
#include <cmath>

#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/director.h"
#include "markup/config.h"
#include "markup/image_manager.h"
#include "units/unit_types.h"

namespace {
const char* const kSoundGameWaveIcon = "##sound_waveicon##";
constexpr int kSkyRoute = kUnitLayerSky;
constexpr float kArrowOffset = 35;
constexpr float kBobDistance = 10;
constexpr float kPulseScale = 1.05f;
constexpr float kLoopHalf = 0.5f;

// The two parts are joined as they are, so the configured folder has to end with its slash.
std::string gameSceneImage(const char* file) {
    return Config::shared().get("resourceGameSceneFolder") + file;
}
}  // namespace

IntrusivePtr<WaveIcon> WaveIcon::create(eng::Node* map, const eng::Vec2& point, float total, float cooldown,
                                        Callback callback, int routeType) {
    return createAndInit<WaveIcon>(map, point, total, cooldown, std::move(callback), routeType);
}

WaveIcon::WaveIcon() = default;

bool WaveIcon::init(eng::Node* map, const eng::Vec2& point, float total, float cooldown, Callback callback,
                    int routeType) {
    map_ = IntrusivePtr<eng::Node>(map);
    point_ = point;
    callback_ = std::move(callback);
    clock_ = WaveIconClock(total, cooldown);
    setName("waveicon");
    setAnchorPoint({0, 0});

    // Made before any picture is looked up, because `follow` rotates it without a null check.
    arrow_ = eng::Node::create();
    arrow_->setName("arrow");
    if (IntrusivePtr<eng::Sprite> pointer =
            ImageManager::shared().sprite(gameSceneImage("wave_direction2.png"))) {
        // The offset makes the pointer circle the icon when `arrow_` turns, and the bob below then
        // runs along the pointing direction.
        pointer->setPosition({kArrowOffset, 0});
        pointer->setName("pointer");
        arrow_->addChild(pointer.get());
        auto bob =
            eng::Sequence::create({eng::Ease::inOut(eng::MoveBy::create(kLoopHalf, {kBobDistance, 0}), 2),
                                   eng::Ease::inOut(eng::MoveBy::create(kLoopHalf, {-kBobDistance, 0}), 2)});
        pointer->runAction(eng::RepeatForever::create(bob));
    }
    addChild(arrow_.get());

    const std::string image =
        gameSceneImage(routeType == kSkyRoute ? "wave_direction0.png" : "wave_direction1.png");
    // This sprite only tests that the picture loads; without it `button_` stays null.
    if (ImageManager::shared().sprite(image)) {
        button_ = mlMenuItem::create(image, "", "", "", "", [this](eng::Ref*) { on_click(); });
    }
    if (button_) {
        button_->setName("icon");
        button_->setSound(kSoundGameWaveIcon);
        addChild(button_.get());
        auto pulse =
            eng::Sequence::create({eng::Ease::inOut(eng::ScaleBy::create(kLoopHalf, kPulseScale), 2),
                                   eng::Ease::inOut(eng::ScaleBy::create(kLoopHalf, 1 / kPulseScale), 2)});
        // The factors 1.05 and 1 / 1.05 cancel out, so the endless loop does not make the button
        // grow.
        button_->runAction(eng::RepeatForever::create(pulse));
        if (IntrusivePtr<eng::Sprite> fill =
                ImageManager::shared().sprite(gameSceneImage("wave_direction3.png"))) {
            sweep_ = eng::ProgressBar::create(fill.get());
            sweep_->setType(eng::ProgressType::RadialClockwise);
            sweep_->setName("sweep");
            sweep_->setPercentage(0);
            sweep_->setPosition({button_->getContentSize().width / 2, button_->getContentSize().height / 2});
            sweep_->setAnchorPoint({0.5f, 0.5f});
            button_->addChild(sweep_.get(), 1);
        }
        button_->setVisible(false);
    }
    setVisible(false);
    // There is no parent yet, so this position is in screen coordinates until an `update` under a
    // parent converts it.
    follow();
    return true;
}

void WaveIcon::setActive(bool on) {
    // False is ignored, and `called_` is left alone, so an icon already called stays stopped.
    if (on) clock_.setActive();
}

void WaveIcon::on_click() {
    // One call per icon: the wave starts once, even when a tap and the full sweep meet.
    if (called_) return;
    // Set before the callback, so a nested call returns above.
    called_ = true;
    IntrusivePtr<WaveIcon> keep(this);  // the callback removes the icons
    if (callback_) callback_(this, clock_.getShownTime(), clock_.getTotal());
}

void WaveIcon::update(float dt) {
    if (called_) return;
    bool calls = clock_.update(dt);
    // Without its button the icon has nothing to show or tap.
    bool shown = button_ && clock_.isShown();
    setVisible(shown);
    if (button_) button_->setVisible(shown);
    if (sweep_) {
        float total = clock_.getTotal();
        // 5 s shown of 20 gives 25; a total of 0 skips the division and counts as full.
        sweep_->setPercentage(total > 0 ? std::min(100.0f, clock_.getShownTime() / total * 100) : 100);
    }
    follow();
    // Kept last: the callback may drop the final reference, so no member may be touched after it.
    if (calls && button_) on_click();
}

eng::Vec2 WaveIcon::clampToScreen(const eng::Vec2& screen, const eng::Size& visible) {
    // `std::clamp` needs its upper bound no lower than its lower one. A width of 200 would give
    // 50, which is raised to 150.
    float maxX = std::max(kMarginX, visible.width - kMarginX);
    float maxY = std::max(kMarginY, visible.height - kMarginY);
    return {std::clamp(screen.x, kMarginX, maxX), std::clamp(screen.y, kMarginY, maxY)};
}

float WaveIcon::arrowRotation(const eng::Vec2& from, const eng::Vec2& to) {
    // Clockwise from +x with y up, in (-180, 180], as every angle of the game.
    float degrees = float(std::atan2(-(to.y - from.y), to.x - from.x) * 180.0 / M_PI);
    // A target straight to the left yields -180 through the negated zero, and becomes 180.
    return degrees <= -180 ? degrees + 360 : degrees;
}

void WaveIcon::follow() {
    eng::Vec2 screen = map_ ? map_->convertToWorldSpace(point_) : point_;
    eng::Vec2 clamped = clampToScreen(screen, eng::Director::instance().getVisibleSize());
    // On screen the two meet and the arrow keeps its last direction.
    if (clamped.x != screen.x || clamped.y != screen.y) arrow_->setRotation(arrowRotation(clamped, screen));
    // With a start at (-100, 300) on a 1024 by 768 screen, the icon stands at (150, 300) and the
    // arrow turns to 180.
    setPosition(getParent() ? getParent()->convertToNodeSpace(clamped) : clamped);
}
