/*
 * Puts a score bar on the running scene and remembers it in bar_; a refused show leaves bar_ as it
 * was, so hide touches no other bar.
 */
#include "battle_ui/currency_bar_holder.h"

#include "engine/director.h"
#include "engine/scene.h"

bool CurrencyBarHolder::show() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene || scene->getChildByName("scorelayer")) return false;
    IntrusivePtr<ScoreLayer> bar = ScoreLayer::create();
    if (!bar) return false;
    scene->addChild(bar.get(), kZOrder);
    bar_ = bar;
    return true;
}

void CurrencyBarHolder::hide() {
    if (!bar_) return;
    bar_->removeFromParent();
    bar_.reset();
}
