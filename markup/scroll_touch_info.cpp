/*
 * Limits a dragged node's position so that it covers the visible area.
 */
#include "markup/scroll_touch_info.h"

#include <algorithm>
#include <cmath>

eng::Vec2 ScrollTouchInfo::fitPosition(eng::Vec2 position, eng::Size visibleSize) const {
    if (!node) return position;
    float k = 1;
    for (const eng::Node* n = node.get(); n; n = n->getParent()) k *= std::fabs(n->getScaleX());
    if (k == 0) return position;
    eng::Size scaled = node->getContentSize() * k;
    // This is one over the parents' combined scale and turns world limits into parent units: own
    // scale 0.5 under a parent of 2 gives k = 1, f = 0.5, so -600 becomes -300.
    float f = std::fabs(node->getScaleX()) / k;
    float limX = (std::fabs(visibleSize.width) - std::fabs(scaled.width)) * f;
    float limY = (std::fabs(visibleSize.height) - std::fabs(scaled.height)) * f;
    position.x = std::min(std::max(position.x, limX), 0.f);
    position.y = std::min(std::max(position.y, limY), 0.f);
    if (visibleSize.height > scaled.height) position.y = limY / 2;
    if (visibleSize.width > scaled.width) position.x = limX / 2;
    return position;
}
