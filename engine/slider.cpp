/*
 * Turns touches on a bar into a whole percent and places the progress and the ball to match. The
 * listener hands a touch to onTouchBegan, which stores its id in dragTouch_; dragTo then converts
 * the point, stores the percent and tells the callback. A change to percent_ must be followed by
 * layout, and one to dragTouch_ or enabled_ by showBall.
 */
#include "engine/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/progress_bar.h"
#include "engine/sprite.h"

namespace eng {

namespace {
RefPtr<Sprite> spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

RefPtr<Slider> Slider::create(const std::string& bar, const std::string& progress,
                              const std::string& ballNormal, const std::string& ballPressed,
                              const std::string& ballDisabled) {
    auto s = create();
    s->setBar(spriteOrNull(bar));
    s->setProgress(spriteOrNull(progress));
    s->setBall(spriteOrNull(ballNormal), spriteOrNull(ballPressed), spriteOrNull(ballDisabled));
    return s;
}

Slider::Slider() : ball_(Node::create()), listener_(TouchOneByOneListener::create()) {
    setAnchorPoint({0.5f, 0.5f});
    addChild(ball_.get(), 2);
    listener_->swallowTouches = true;
    listener_->onBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onMoved = [this](const Touch& t) {
        if (t.id == dragTouch_) dragTo(t.location);
    };
    // Ending and cancelling share this. The id check means only the finger that started the drag
    // can end it; -1 stands for no drag.
    auto release = [this](const Touch& t) {
        if (t.id != dragTouch_) return;
        dragTouch_ = -1;
        showBall();
    };
    listener_->onEnded = release;
    listener_->onCancelled = release;
    addEventListener(listener_);
}

Slider::~Slider() = default;

Node* Slider::getBar() const {
    return bar_.get();
}

void Slider::setBar(RefPtr<Sprite> bar) {
    if (bar_) removeChild(bar_.get());
    bar_ = bar;
    if (bar_) {
        bar_->setAnchorPoint({0, 0});
        addChild(bar_.get(), 0);
        setContentSize(bar_->getContentSize());
    }
    layout();
}

void Slider::setProgress(RefPtr<Sprite> progress) {
    if (progressBar_) removeChild(progressBar_.get());
    progressBar_ = progress ? ProgressBar::create(progress.get()) : nullptr;
    if (progressBar_) {
        progressBar_->setType(ProgressType::Bar);
        progressBar_->setMidpoint({0, 0.5f});
        progressBar_->setBarChangeRate({1, 0});
        progressBar_->setAnchorPoint({0, 0});
        addChild(progressBar_.get(), 1);
    }
    layout();
}

void Slider::setBall(RefPtr<Sprite> normal, RefPtr<Sprite> pressed, RefPtr<Sprite> disabled) {
    ball_->removeAllChildren();
    ballNormal_ = normal;
    ballPressed_ = pressed;
    ballDisabled_ = disabled;
    for (Node* n : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()}) {
        if (!n) continue;
        n->setAnchorPoint({0.5f, 0.5f});
        ball_->addChild(n);
    }
    showBall();
    layout();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    layout();
}

void Slider::setEnabled(bool on) {
    enabled_ = on;
    // Forgetting the finger ends the drag at once: its later moves no longer match the id.
    if (!on) dragTouch_ = -1;
    showBall();
}

void Slider::layout() {
    Size size = getContentSize();
    if (progressBar_) {
        progressBar_->setPosition(0, 0);
        progressBar_->setPercentage(static_cast<float>(percent_));
    }
    // With a width of 200 and 25 percent the ball lands at x = 50.
    ball_->setPosition(size.width * static_cast<float>(percent_) / 100, size.height / 2);
}

void Slider::showBall() {
    Node* shown = ballNormal_.get();
    if (!enabled_ && ballDisabled_) shown = ballDisabled_.get();
    if (enabled_ && dragTouch_ >= 0 && ballPressed_) shown = ballPressed_.get();
    for (Node* n : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()})
        if (n) n->setVisible(n == shown);
}

int Slider::percentAt(Vec2 world) const {
    float w = getContentSize().width;
    // Without a width there is nothing to divide by; returning the current percent makes dragTo do
    // nothing.
    if (w <= 0) return percent_;
    float x = convertToNodeSpace(world).x;
    // On a bar 200 wide, x = 51.4 gives 25.7 and rounds to 26, while x = -10 is clamped to 0.
    return static_cast<int>(std::lround(std::clamp(x / w, 0.0f, 1.0f) * 100));
}

void Slider::dragTo(Vec2 world) {
    int p = percentAt(world);
    if (p == percent_) return;
    setPercent(p);
    if (changed_) {
        // The callback may drop the last reference to the slider or install another callback, so
        // both are held in locals until it returns.
        RefPtr<Slider> keep(this);
        PercentChanged cb = changed_;
        cb(this, percent_);
    }
}

bool Slider::onTouchBegan(const Touch& t) {
    if (!enabled_ || dragTouch_ >= 0 || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 local = convertToNodeSpace(t.location);
    bool onBar = Rect(Vec2(), getContentSize()).contains(local);
    // Tested in the ball node's space with the normal image's box, whichever image is showing.
    // This lets the player grab the part overhanging the bar, such as the left half at 0 percent.
    bool onBall =
        ballNormal_ && ballNormal_->getBoundingBox().contains(ball_->convertToNodeSpace(t.location));
    if (!onBar && !onBall) return false;
    dragTouch_ = t.id;
    showBall();
    dragTo(t.location);
    return true;
}

void Slider::onExit() {
    // A drag left set here would make onTouchBegan refuse new touches once the slider is running
    // again.
    dragTouch_ = -1;
    showBall();
    Node::onExit();
}

}  // namespace eng
