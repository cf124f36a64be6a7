/*
 * A slider whose bar, progress bar and three ball images are chosen by name, from code or from
 * node files. Each name becomes a sprite; the two bars go straight to the engine slider, while the
 * ball sprites are kept here and handed over together by applyBall. Percent changes reach the
 * callback through a small wrapper that passes the slider itself.
 */
#include "markup/ml_slider.h"

#include "markup/image_manager.h"
#include "markup/xml_loader.h"

namespace {

// A sheet frame of that name, else the image file; null for an empty name.
eng::RefPtr<eng::Sprite> spriteByName(const std::string& name) {
    if (name.empty()) return nullptr;
    if (eng::SpriteFrame* frame = ImageManager::shared().spriteFrame(name))
        return eng::Sprite::createWithSpriteFrame(frame);
    return eng::Sprite::create(name);
}

}  // namespace

IntrusivePtr<mlSlider> mlSlider::create() {
    return createAndInit<mlSlider>();
}

IntrusivePtr<mlSlider> mlSlider::create(const std::string& bar, const std::string& progressBar,
                                        const std::string& ballNormal, const std::string& ballPressed,
                                        const std::string& ballDisabled, Callback callback) {
    return createAndInit<mlSlider>(bar, progressBar, ballNormal, ballPressed, ballDisabled,
                                   std::move(callback));
}

bool mlSlider::init() {
    return NodeExt::init();
}

bool mlSlider::init(const std::string& bar, const std::string& progressBar, const std::string& ballNormal,
                    const std::string& ballPressed, const std::string& ballDisabled, Callback callback) {
    if (!init()) return false;
    setBarTexture(bar);
    setProgressBarTexture(progressBar);
    // The fields are set directly rather than through the setters, so the ball is applied once
    // instead of three times.
    ballNormal_ = spriteByName(ballNormal);
    ballPressed_ = spriteByName(ballPressed);
    ballDisabled_ = spriteByName(ballDisabled);
    applyBall();
    setCallback(std::move(callback));
    return true;
}

// The cast drops the fraction, so 0.539 gives 53, not 54. The range is not checked here.
void mlSlider::setProgress(float progress) {
    // The tolerance forgives float noise only: a progress read back from the slider
    // (0.53 is 52.99998 when multiplied) sets the same percent again.
    setPercent(int(100 * progress + 1e-3f));
}

void mlSlider::setBarTexture(const std::string& name) {
    setBar(spriteByName(name));
}

void mlSlider::setProgressBarTexture(const std::string& name) {
    // Qualified because setProgress(float) in this class hides the engine's function of the same
    // name.
    eng::Slider::setProgress(spriteByName(name));
}

void mlSlider::setBallNormalTexture(const std::string& name) {
    ballNormal_ = spriteByName(name);
    applyBall();
}

void mlSlider::setBallPressedTexture(const std::string& name) {
    ballPressed_ = spriteByName(name);
    applyBall();
}

void mlSlider::setBallDisabledTexture(const std::string& name) {
    ballDisabled_ = spriteByName(name);
    applyBall();
}

// The engine takes all three sprites in one call, so they are stored to let one change without
// losing the other two. A ball not set yet is passed as null.
void mlSlider::applyBall() {
    setBall(ballNormal_, ballPressed_, ballDisabled_);
}

void mlSlider::setCallback(Callback callback) {
    // An empty callback is passed on as empty; wrapped in the lambda below it would count as set
    // and fail when called.
    if (!callback) return setPercentChangedCallback({});
    // The engine's percent argument is dropped, so a callback that needs the value reads it from
    // the slider. The cast relies on the wrapper being installed on an mlSlider.
    setPercentChangedCallback(
        [callback](eng::Slider* slider, int) { callback(static_cast<mlSlider*>(slider)); });
}

bool mlSlider::setProperty(int number, const std::string& value) {
    using namespace xmlLoader;
    // The ball shares the button's image properties: kImageSelected sets the pressed ball, and
    // kImage the bar.
    switch (number) {
        case kImage:
            setBarTexture(value);
            return true;
        case kProgressImage:
            setProgressBarTexture(value);
            return true;
        case kImageNormal:
            setBallNormalTexture(value);
            return true;
        case kImageSelected:
            setBallPressedTexture(value);
            return true;
        case kImageDisabled:
            setBallDisabledTexture(value);
            return true;
        default:
            return NodeExt::setProperty(number, value);
    }
}
