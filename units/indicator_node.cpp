/*
 * Stacks two tinted square sprites as child nodes and shows progress by scaling the upper one
 * horizontally.
 */
#include "units/indicator_node.h"

#include <algorithm>

namespace {
IntrusivePtr<eng::Sprite> bar(const eng::Color3B& color, int z) {
    IntrusivePtr<eng::Sprite> sprite = eng::Sprite::create("images/square.png");
    if (!sprite) sprite = eng::Sprite::create();
    // With the anchor in the corner, a change of x scale moves only the right end.
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setScale(IndicatorNode::IndicatorWidth, 4);
    sprite->setColor(color);
    sprite->setLocalZOrder(z);
    return sprite;
}
}  // namespace

bool IndicatorNode::init() {
    setName("health_indicator");
    background_ = bar(eng::Color3B{220, 0, 0}, -1);
    foreground_ = bar(eng::Color3B{0, 192, 0}, 1);
    addChild(background_.get(), -1);
    addChild(foreground_.get(), 1);
    return true;
}

void IndicatorNode::setProgress(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    // Null until init() has run. Progress 0.5 gives a scale of 0.5 * 30 = 15.
    if (foreground_) foreground_->setScaleX(progress_ * IndicatorWidth);
}
