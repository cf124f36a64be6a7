#pragma once
// A slider: a bar, a progress bar over it and a ball the player drags.
//
// Layout in the slider's own space (its content size is the bar's): the bar and the
// progress fill the content rectangle; the progress grows from the left; the ball sits on
// the bar's middle line at x = width * percent / 100. The percent is a whole number 0..100.
// Touch: a touch that begins on the bar (or on the ball) while the slider runs, is enabled
// and visible is claimed and swallowed; the percent follows the finger's x while it moves;
// the ball shows its pressed image meanwhile. The percent-changed callback runs when a
// touch changes the percent (not when code sets it). A disabled slider shows the disabled
// ball image and takes no touch. Missing pressed or disabled images fall back to the normal
// one.
#include <functional>

#include "engine/events.h"
#include "engine/node.h"

namespace eng {

class Sprite;
class ProgressBar;

class Slider : public Node {
public:
    using PercentChanged = std::function<void(Slider*, int percent)>;

    // From image files (through the texture cache); a missing file leaves that part empty.
    static RefPtr<Slider> create(const std::string& bar, const std::string& progress,
                                 const std::string& ballNormal, const std::string& ballPressed = "",
                                 const std::string& ballDisabled = "");
    static RefPtr<Slider> create() { return make<Slider>(); }
    Slider();
    ~Slider() override;

    // Each part is a sprite (from a file or a sheet frame); null removes it.
    void setBar(RefPtr<Sprite> bar);
    void setProgress(RefPtr<Sprite> progress);
    void setBall(RefPtr<Sprite> normal, RefPtr<Sprite> pressed = nullptr, RefPtr<Sprite> disabled = nullptr);

    int getPercent() const { return percent_; }
    // Clamped to 0..100; does not call the callback.
    void setPercent(int percent);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    void setPercentChangedCallback(PercentChanged cb) { changed_ = std::move(cb); }

    Node* getBar() const;
    ProgressBar* getProgressBar() const { return progressBar_.get(); }
    Node* getBallNode() const { return ball_.get(); }
    bool isDragging() const { return dragTouch_ >= 0; }

    void onExit() override;

private:
    void layout();
    void showBall();
    // The percent under a world point.
    int percentAt(Vec2 world) const;
    void dragTo(Vec2 world);
    bool onTouchBegan(const Touch& t);

    RefPtr<Node> bar_;
    RefPtr<ProgressBar> progressBar_;
    RefPtr<Node> ball_;  // holds the three ball images
    RefPtr<Node> ballNormal_, ballPressed_, ballDisabled_;
    RefPtr<TouchOneByOneListener> listener_;
    PercentChanged changed_;
    int percent_ = 0;
    bool enabled_ = true;
    int dragTouch_ = -1;
};

}  // namespace eng
