#include "markup/mouse_hover_scroll.h"

#include "tests/markup/ml_menu_item_fixture.h"

namespace {

TEST_F(MenusTest, EdgeScrollingMovesTheNodeWithinItsLimitsOnlyWhenEnabledAndSet) {
    auto map = eng::Node::create();
    map->setContentSize({3000, 2000});
    map->setPosition(-100, -100);
    scene->addChild(map.get());
    auto limits = ScrollTouchInfo::create();
    limits->node = map;
    auto& hover = MouseHoverScroll::shared();
    eng::Size view = director().getVisibleSize();

    // Pointer 25 points from the left edge of a 100-point band: three quarters speed right.
    events().injectMouseMove({25, view.height / 2});
    EXPECT_EQ(hover.getHover(), eng::Vec2(0.75f, 0));
    steps(1, 0.1f);
    EXPECT_EQ(map->getPosition(), eng::Vec2(-100, -100));  // not enabled yet
    hover.enable();
    hover.setNode(map.get());
    steps(1, 0.1f);
    EXPECT_EQ(map->getPosition(), eng::Vec2(-100, -100));  // no limits yet
    hover.setScroller(limits.get());
    steps(1, 0.1f);
    EXPECT_EQ(map->getPosition(), eng::Vec2(-77.5f, -100));
    steps(10, 0.1f);
    EXPECT_EQ(map->getPosition(), eng::Vec2(0, -100));  // the map's edge stops it
    hover.disable();
    events().injectMouseMove({view.width - 1, view.height / 2});
    steps(1, 0.1f);
    EXPECT_EQ(map->getPosition(), eng::Vec2(0, -100));
}

}  // namespace
