#include "markup/scroll_touch_info.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollTouchInfo, FitPositionKeepsTheViewCoveredOrCentresTheMap) {
    auto info = ScrollTouchInfo::create();
    EXPECT_EQ(info->fitPosition({5, 5}, {100, 100}), eng::Vec2(5, 5));  // no node: unchanged

    auto parent = eng::Node::create();
    auto map = eng::Node::create();
    parent->addChild(map.get());
    map->setContentSize({400, 200});
    info->node = map;
    struct Case {
        const char* what;
        float mapScale, parentScale;
        eng::Vec2 wanted, fitted;
    };
    const Case cases[] = {
        {"inside", 1, 1, {-50, -20}, {-50, -20}},
        {"past the origin", 1, 1, {10, 10}, {0, 0}},
        {"past the far corner", 1, 1, {-500, -500}, {-300, -100}},
        // Scaled twice by the parent: 800 x 400 on screen; limits in the parent's space.
        {"scaled parent", 1, 2, {-500, -500}, {-350, -150}},
        // 200 x 100 on screen in a 100 x 100 view: x is limited, y centred.
        {"shrunk map is centred where it is smaller", 0.5f, 1, {-500, -500}, {-100, 0}},
        {"mirrored map counts its size", -1, 1, {-500, -500}, {-300, -100}},
    };
    for (const Case& c : cases) {
        map->setScale(c.mapScale);
        parent->setScale(c.parentScale);
        EXPECT_EQ(info->fitPosition(c.wanted, {100, 100}), c.fitted) << c.what;
    }
    map->setScale(0.2f);  // 80 x 40: centred on both axes
    parent->setScale(1);
    EXPECT_EQ(info->fitPosition({-500, -500}, {100, 100}), eng::Vec2(10, 30));
    map->setScale(0);
    EXPECT_EQ(info->fitPosition({-5, -5}, {100, 100}), eng::Vec2(-5, -5));
}

}  // namespace
