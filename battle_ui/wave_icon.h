#pragma once
// The button that calls the next wave early, standing at the start of a creep route.
//
// It keeps the countdown of the wave-call rule (board/wave_call.h): hidden until its show
// threshold, then its sweep fills over the wave's delay and the icon calls the wave itself
// when full; an icon without delay shows full at once and waits for the player. A call,
// tapped or by itself, hands (icon, seconds since it showed, total) to the callback, which
// pays the early-call bonus by that share and starts the wave.
//
// Every frame the route start is followed on the screen: the icon stays inside the visible
// area (150 from the sides, 120 from the top and bottom) with its arrow turned toward the
// route start when that lies outside.
//
// Images, from the battle resource folder: the button "wave_direction0.png" (sky routes) or
// "wave_direction1.png", the arrow "wave_direction2.png", the sweep "wave_direction3.png".
// Without the button image the icon never shows.
#include <functional>
#include <string>

#include "board/wave_call.h"
#include "engine/menu.h"
#include "engine/progress_bar.h"
#include "markup/ml_menu_item.h"

class WaveIcon : public eng::Menu {
public:
    using Callback = std::function<void(WaveIcon* icon, float elapsed, float total)>;

    // `map` is the node whose space `point` is in (the layer's objects node).
    static IntrusivePtr<WaveIcon> create(eng::Node* map, const eng::Vec2& point, float total, float cooldown,
                                         Callback callback, int routeType);
    WaveIcon();
    bool init(eng::Node* map, const eng::Vec2& point, float total, float cooldown, Callback callback,
              int routeType);

    // Shown again after a wave: the countdown goes back to the show threshold when past it.
    void setActive(bool on);
    // The player's tap, or the icon's own call when full.
    void on_click();
    // One frame: the countdown, the sweep, the place on the screen. The interface steps its
    // icons right after the board, as the headless layer does, so an icon announced in a
    // frame counts that frame too.
    void update(float dt) override;

    // The screen position inside the margins nearest to `screen`.
    static eng::Vec2 clampToScreen(const eng::Vec2& screen, const eng::Size& visible);
    // The arrow's rotation (degrees clockwise from +x) from the clamped position to the real one.
    static float arrowRotation(const eng::Vec2& from, const eng::Vec2& to);

    const WaveIconClock& getClock() const { return clock_; }
    // True once the icon has started its wave.
    bool isCalled() const { return called_; }
    mlMenuItem* getButton() const { return button_.get(); }
    eng::Node* getArrow() const { return arrow_.get(); }
    eng::ProgressBar* getSweep() const { return sweep_.get(); }
    const eng::Vec2& getMapPoint() const { return point_; }

    static constexpr float kMarginX = 150;
    static constexpr float kMarginY = 120;

private:
    void follow();

    IntrusivePtr<eng::Node> map_;
    IntrusivePtr<eng::Node> arrow_;
    IntrusivePtr<mlMenuItem> button_;
    IntrusivePtr<eng::ProgressBar> sweep_;
    Callback callback_;
    eng::Vec2 point_;
    WaveIconClock clock_{0, 0};
    bool called_ = false;
};
