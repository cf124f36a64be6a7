/*
 * Draws a tower place according to whether it is active and whose side it is on. Creation loads
 * the layout if there is one, then takes over the definition and only then builds the look, so
 * that changeView already knows which of its two ways to use. Later, setActive stores the flag in
 * the base class and calls changeView again. Without a layout the pictures come through frameOf,
 * and one that cannot be found is left out instead of stopping the drawing.
 */
#include "battle_ui/tower_place.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/animate.h"
#include "engine/file_service.h"
#include "engine/sprite_frame.h"
#include "markup/config.h"
#include "markup/image_manager.h"
#include "markup/log.h"
#include "markup/random.h"

namespace {
const char* const kViewFile = "ini/gamescene/towerplace.xml";
constexpr int kPulseFrames = 15;

std::string battleFolder() {
    return Config::shared().get("resourceGameSceneFolder");
}

// A frame of the sheet cache when one holds it, else the image file itself; null, logged
// once, when neither exists.
IntrusivePtr<eng::SpriteFrame> frameOf(const std::string& path) {
    if (eng::SpriteFrame* frame = ImageManager::shared().spriteFrame(path)) return frame;
    if (!eng::FileService::instance().exists(path)) {
        log_once("TowerPlace: no picture %s for a tower place", path);
        return nullptr;
    }
    eng::Texture* texture = ImageManager::shared().texture(path);
    return texture ? eng::SpriteFrame::create(texture) : nullptr;
}

std::string pulseFrame(bool opponent, int i) {
    char name[64];
    if (opponent)
        std::snprintf(name, sizeof(name), "opponent_slot/100%02d.png", i);
    else
        std::snprintf(name, sizeof(name), "active_slot/active_slot_%02d.png", i);
    return battleFolder() + name;
}
}  // namespace

IntrusivePtr<TowerPlaceView> TowerPlaceView::create(const TowerPlaseDef& def) {
    return createAndInit<TowerPlaceView>(def);
}

bool TowerPlaceView::init(const TowerPlaseDef& def) {
    if (!NodeExt::init()) return false;
    if (eng::FileService::instance().exists(kViewFile)) {
        NodeExt::load(kViewFile);
        viewByEvents_ = true;
    }
    assign(def);
    changeView();
    return true;
}

void TowerPlaceView::setActive(bool active) {
    TowerPlace::setActive(active);
    changeView();
}

void TowerPlaceView::changeView() {
    if (viewByEvents_) {
        runEvent(std::string(getActive() ? "active" : "unactive") + (isOpponent() ? "Opponent" : "Self"));
        return;
    }
    if (!view_) {
        view_ = eng::Sprite::create();
        addChild(view_.get());
    }
    // The pulse repeats forever, so it has to stop before either look is set. Otherwise it would
    // go on changing the picture of an inactive place, and a second activation would run two
    // pulses at once.
    view_->stopAllActions();
    if (!getActive()) {
        std::string image = battleFolder() + (isOpponent() ? "opponent_slot/10015.png" : "unactive_slot.png");
        if (auto frame = frameOf(image)) view_->setSpriteFrame(frame.get());
        return;
    }
    std::vector<IntrusivePtr<eng::SpriteFrame>> frames;
    for (int i = 1; i <= kPulseFrames; ++i)
        if (auto frame = frameOf(pulseFrame(isOpponent(), i))) frames.push_back(frame);
    // With no picture found, the sprite keeps what it showed before; the lines below need at least
    // one frame for front() and for the division.
    if (frames.empty()) return;
    view_->setSpriteFrame(frames.front().get());
    // One pulse lasts 0.4 to 0.6 s, drawn anew for every place.
    float duration = 0.5f + 0.1f * (2 * randomUnit() - 1);
    // The duration is shared among the frames actually found, so missing pictures do not shorten
    // the pulse: 0.5 s gives 0.05 s each for ten frames.
    auto animation = eng::Animation::create(frames, duration / float(frames.size()));
    if (auto animate = eng::Animate::create(animation.get())) {
        auto pulse = eng::RepeatForever::create(animate);
        pulse->setTag(kPulseActionTag);
        view_->runAction(pulse);
    }
}
