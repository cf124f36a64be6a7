/*
 * Drives a ScrollMenu by direct calls, injected touches, wheel and key events, and node files, and
 * compares its scroll offset with where the items end up. Items are laid out by align in grid
 * cells; the sign of a cell's width or height sets the direction of the columns or rows, and with
 * it the sign of the offset. The offset changes at once, while wheel and snap moves bring the
 * items after it within 0.2 s, so tests step the director before comparing positions. The range of
 * the offset is the overhang, content size minus window size.
 */
#include "markup/scroll_menu.h"

#include "engine/file_service.h"
#include "markup/draggable_item.h"
#include "markup/ml_slider.h"
#include "markup/node_path.h"

#include "tests/markup/ml_menu_item_fixture.h"

namespace {

// A list clipped to 200 x 100 at the scene's origin, in rows of 30 points going down from
// y = 100, one column of 40 x 20 buttons.
class ScrollMenuTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        image("n.png", 40, 20);
        menu = ScrollMenu::create();
        menu->setScissorRect(eng::Rect(0, 0, 200, 100));
        menu->setGrisSize({200, -30});
        menu->setAlignedStartPosition({0, 100});
        scene->addChild(menu.get());
    }
    void TearDown() override {
        // Drops the fixture's reference first, so that the menu is not held beyond the base
        // class's teardown.
        menu.reset();
        MenusTest::TearDown();
    }
    // `count` buttons that write their index when pressed, aligned in `columns`.
    void fill(int count, int columns = 1) {
        for (int i = 0; i < count; ++i)
            menu->push("n.png", "", "", "", "", [this, i](eng::Ref*) { pressed.push_back(i); });
        // The items get their places only here, after all of them have been added.
        menu->align(columns);
    }
    // Scrolling moves the items themselves, so this follows the offset. It can serve as a touch
    // point only while the menu stands at the scene's origin.
    eng::Vec2 centreOf(int index) { return menu->getItem(index)->getPosition(); }

    IntrusivePtr<ScrollMenu> menu;
    std::vector<int> pressed;
};

TEST_F(ScrollMenuTest, TheGridBreaksRowsAtTheColumnCountAndAtDivides) {
    menu->setGrisSize({50, -30});
    menu->setAlignedStartPosition({10, 100});
    for (int i = 0; i < 7; ++i) {
        // Called before the third item is added, so the first row closes with two items although
        // three columns are allowed.
        if (i == 2) menu->divide();
        menu->addItem(eng::Node::create().get());
    }
    menu->align(3);
    ASSERT_EQ(menu->getRows().size(), 3u);
    EXPECT_EQ(menu->getRows()[0].size(), 2u);
    EXPECT_EQ(menu->getRows()[1].size(), 3u);
    EXPECT_EQ(menu->getRows()[2].size(), 2u);
    // An item sits in the middle of its cell: x = 10 + 50 / 2 = 35 and y = 100 - 30 / 2 = 85. Item
    // 6 is in the second column of the third row, so x = 10 + 50 + 25 = 85 and y = 100 - 60 - 15 =
    // 25.
    EXPECT_EQ(menu->getItem(0)->getPosition(), eng::Vec2(35, 85));
    EXPECT_EQ(menu->getItem(1)->getPosition(), eng::Vec2(85, 85));
    EXPECT_EQ(menu->getItem(2)->getPosition(), eng::Vec2(35, 55));
    EXPECT_EQ(menu->getItem(4)->getPosition(), eng::Vec2(135, 55));
    EXPECT_EQ(menu->getItem(6)->getPosition(), eng::Vec2(85, 25));
    EXPECT_EQ(menu->getItemRowIndex(menu->getItem(5)), 2);
    // Three columns of 50 by three rows of 30; the sign of the row height does not carry over into
    // the size.
    EXPECT_EQ(menu->getScrollContentSize(), eng::Size(150, 90));
    // The items are the menu's children; they sit inside the clipping.
    EXPECT_EQ(menu->getChildrenCount(), 7u);
    EXPECT_EQ(menu->getItem(0)->getParent(), menu->getContent());
}

TEST_F(ScrollMenuTest, WithoutAGridTheContentSizeComesFromTheItems) {
    menu->setGrisSize({0, 0});
    auto a = eng::Node::create();
    a->setPosition(10, 10);
    a->setContentSize({20, 20});
    auto b = eng::Node::create();
    b->setPosition(50, -40);
    b->setContentSize({10, 10});
    menu->addItem(a.get());
    menu->addItem(b.get());
    menu->align(3);
    // Both numbers are b's position plus its size: 50 + 10 = 60 and -40 + 10 = -30.
    EXPECT_EQ(menu->getScrollContentSize(), eng::Size(60, -30));
    EXPECT_EQ(a->getPosition(), eng::Vec2(10, 10));  // nothing is moved
    EXPECT_TRUE(menu->getRows().empty());
    EXPECT_EQ(menu->getVisibleRowsCount(), 0);  // no division by a zero height
    menu->setGrisSize({0, -30});
    // 100 / 30 gives three whole rows; the sign of the height does not matter.
    EXPECT_EQ(menu->getVisibleRowsCount(), 3);
}

TEST_F(ScrollMenuTest, OffsetsStayWithinTheForwardOrBackwardLimits) {
    struct Case {
        const char* what;
        bool byX, byY;
        eng::Size grid, content;
        eng::Vec2 wanted, fitted;
    };
    // Content of 300 in a window of 100 hangs over by 200. A forward grid (positive size)
    // therefore allows offsets from -200 to 0, a backward one from 0 to 200. Across, 500 in 200
    // leaves 300. Content smaller than the window has no overhang, so the offset is held at 0.
    const Case cases[] = {
        {"forward y, past the far end", false, true, {200, 30}, {200, 300}, {0, -250}, {0, -200}},
        {"forward y, past the start", false, true, {200, 30}, {200, 300}, {0, 10}, {0, 0}},
        {"forward x", true, false, {50, 30}, {500, 100}, {-400, 0}, {-300, 0}},
        {"backward y, past the far end", false, true, {200, -30}, {200, 300}, {0, 250}, {0, 200}},
        {"backward y, past the start", false, true, {200, -30}, {200, 300}, {0, -10}, {0, 0}},
        {"backward x scrolls its whole overhang", true, false, {-50, 30}, {500, 100}, {250, 0}, {250, 0}},
        {"backward x, past the far end", true, false, {-50, 30}, {500, 100}, {400, 0}, {300, 0}},
        {"smaller content, forward", true, true, {50, 30}, {100, 50}, {-20, -20}, {0, 0}},
        {"smaller content, backward", false, true, {50, -30}, {100, 50}, {0, 20}, {0, 0}},
    };
    for (const Case& c : cases) {
        menu->setAllowScrollByX(c.byX);
        menu->setAllowScrollByY(c.byY);
        menu->setGrisSize(c.grid);
        // The size is set by hand, so the limits can be tried without adding any items.
        menu->getContent()->setContentSize(c.content);
        EXPECT_EQ(menu->fitPosition(c.wanted), c.fitted) << c.what;
    }
}

TEST_F(ScrollMenuTest, ScrollingMovesEveryClippedChildAndNeverAnAxisThatMayNotScroll) {
    fill(10);  // 300 points of rows in a 100 point window
    eng::Vec2 first = centreOf(0);
    menu->setAllowScrollByX(false);
    menu->scrollMoved({30, 40});
    EXPECT_EQ(menu->getScrollAreaPos(), eng::Vec2(0, 40));
    EXPECT_EQ(centreOf(0), first + eng::Vec2(0, 40));
    // Pushing x again and again leaves no stored drift behind.
    for (int i = 0; i < 5; ++i) menu->scrollMoved({-30, 0});
    // Allowing x again would bring out any movement that had been stored while the axis was
    // locked.
    menu->setAllowScrollByX(true);
    EXPECT_EQ(menu->getScrollAreaPos().x, 0);
    EXPECT_EQ(centreOf(0).x, first.x);
}

TEST_F(ScrollMenuTest, SnappingRoundsToTheGridExceptAtTheFarEnd) {
    fill(10);
    struct Case {
        eng::Vec2 offset, snapped;
    };
    // Offsets go to the nearest multiple of 30, with the border between two rows at 45. The far
    // end, 300 - 100 = 200, is kept although it is no multiple: rounding it to 210 would pass the
    // limit, and 180 would leave the last row partly hidden.
    const Case downwards[] = {{{0, 44}, {0, 30}},
                              {{0, 46}, {0, 60}},
                              {{0, 14}, {0, 0}},
                              {{0, 200}, {0, 200}},
                              {{0, 190}, {0, 180}}};
    // Only x scrolls, over 230 points of overhang (not a whole number of columns).
    const Case leftwards[] = {{{140, 0}, {100, 0}}, {{230, 0}, {230, 0}}, {{180, 0}, {200, 0}}};
    // A positive column width turns the sign of the offsets around; the distances are those of the
    // leftward cases.
    const Case rightwards[] = {{{-140, 0}, {-100, 0}}, {{-230, 0}, {-230, 0}}};
    auto check = [this](const auto& cases) {
        for (const Case& c : cases) {
            // scrollMoved takes a distance, not a target, so the current offset is subtracted
            // first. The assertion after it makes sure that no limit changed the wanted offset
            // before the snapping is judged.
            menu->scrollMoved(c.offset - menu->getScrollAreaPos());
            ASSERT_EQ(menu->getScrollAreaPos(), c.offset);
            EXPECT_EQ(menu->fitPositionByGrid(), c.snapped) << c.offset.x << ", " << c.offset.y;
        }
    };
    check(downwards);
    // Back to zero before the grid changes, because an offset from the old direction could lie
    // outside the new limits.
    menu->scrollMoved(-menu->getScrollAreaPos());
    menu->setAllowScrollByY(false);
    menu->getContent()->setContentSize({430, 100});
    menu->setGrisSize({-100, 30});
    check(leftwards);
    menu->scrollMoved(-menu->getScrollAreaPos());
    menu->setGrisSize({100, 30});
    check(rightwards);
    menu->setAllowScrollByY(true);
    menu->setGrisSize({200, -30});
    menu->getContent()->setContentSize({200, 300});
    // The snap move overshoots, then settles in 0.2 s.
    menu->scrollMoved(eng::Vec2(0, 44) - menu->getScrollAreaPos());
    float before = centreOf(0).y;
    menu->snapToGrid();
    // The stored offset is already final here, although the items have not moved yet.
    EXPECT_EQ(menu->getScrollAreaPos().y, 30);
    // Keeps the smallest y seen, since snapping from 44 back to 30 moves the items down by 14.
    float highest = before;
    for (int i = 0; i < 10; ++i) {
        director().step(0.02f);
        highest = std::min(highest, centreOf(0).y);
    }
    // Passing the goal by more than a hundredth of a point shows the overshoot; after ten steps of
    // 0.02 s the items rest at exactly 14 below the start.
    EXPECT_LT(highest, before - 14.01f);
    EXPECT_NEAR(centreOf(0).y, before - 14, 0.01f);
}

TEST_F(ScrollMenuTest, AFingerThatMovesFivePointsOrLessTapsAndOneThatMovesMoreScrolls) {
    menu->setScrollEnabled(true);
    fill(10);
    struct Case {
        eng::Vec2 move;
        bool tap;
    };
    // The length of the move counts, not its parts: (3, 4) is exactly 5 points long and still
    // taps, while 6 points in either axis scroll.
    const Case cases[] = {{{0, 4}, true}, {{3, 4}, true}, {{0, 6}, false}, {{-6, 0}, false}};
    int id = 0;
    for (const Case& c : cases) {
        pressed.clear();
        menu->scrollMoved(-menu->getScrollAreaPos());
        // Lets the snap move of the previous case finish, so that the position read next is where
        // the button rests.
        steps(2, 0.2f);
        eng::Vec2 at = centreOf(1);
        events().injectTouchBegan(id, at);
        // The button is selected as soon as the finger lands, before it is known whether this
        // becomes a tap or a scroll.
        EXPECT_EQ(menu->getSelectedItem(), menu->getItem(1));
        events().injectTouchMoved(id, at + c.move);
        EXPECT_EQ(menu->isScrolling(), !c.tap);
        events().injectTouchEnded(id, at + c.move);
        ++id;
        EXPECT_EQ(pressed, c.tap ? std::vector<int>{1} : std::vector<int>{}) << c.move.x << "," << c.move.y;
        // Lifting the finger clears the selection in both outcomes, even when the press was given
        // up for a scroll.
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
    }
}

TEST_F(ScrollMenuTest, ATouchOutsideTheWindowOrOnAHiddenMenuIsNotTaken) {
    menu->setScrollEnabled(true);
    // The button with index 7 lies at y = 100 - 7 * 30 - 15 = -125, while the window ends at y =
    // 0.
    fill(10);
    bool below = false;
    auto catcher = eng::TouchOneByOneListener::create();
    // This listener hears a touch only when the menu has not taken it, so the flag tells whether
    // the touch went on.
    catcher->onBegan = [&](const eng::Touch&) { return below = true; };
    scene->addEventListener(catcher);
    // The eighth button lies below the window: not pressed, and the touch goes on.
    events().injectTap(centreOf(7));
    EXPECT_TRUE(below);
    EXPECT_TRUE(pressed.empty());
    below = false;
    menu->setVisible(false);
    events().injectTap(centreOf(0));
    EXPECT_TRUE(below);
    EXPECT_TRUE(pressed.empty());
    // Without scrolling only a touch on a button is taken.
    menu->setVisible(true);
    menu->setScrollEnabled(false);
    below = false;
    // The buttons are centred at x = 100 and 40 wide, so they cover 80 to 120. This point is
    // inside the window but beside them.
    events().injectTap({190, 90});
    EXPECT_TRUE(below);
    events().injectTap(centreOf(0));
    EXPECT_EQ(pressed, std::vector<int>{0});
}

TEST_F(ScrollMenuTest, AHorizontalListTakesTheWheelAcrossAndIsClippedInWorldSpace) {
    // Moves the window to x = 50 to 250 and y = 110 to 210 in the scene, so the pointer at (150,
    // 150) is over it.
    menu->setPosition(50, 110);
    menu->setAllowScrollByY(false);
    menu->setGrisSize({50, 30});
    menu->setScissorEnabled(true);
    menu->setScrollEnabled(true);
    menu->setMouseScrollEnabled(true);
    fill(10, 10);  // 500 points of columns in a 200 point window, running forwards
    events().injectMouseScroll({150, 150}, 0, 2);
    // The wheel reports only a vertical amount, which is used for x because y may not scroll. The
    // columns run forwards, so scrolling on makes the offset negative.
    EXPECT_EQ(menu->getScrollAreaPos(), eng::Vec2(-100, 0));
    director().step(0.3f);
    // The cast relies on the content node being a ClipNode. Its clip is the window rectangle
    // shifted by the menu's position.
    const eng::Rect& clip = static_cast<eng::ClipNode*>(menu->getContent())->lastWorldClip();
    EXPECT_EQ(clip, eng::Rect(50, 110, 200, 100));
}

TEST_F(ScrollMenuTest, DraggingScrollsAndSnapsWhenTheFingerLifts) {
    menu->setScrollEnabled(true);
    fill(10);
    eng::Vec2 at = centreOf(0);
    events().injectTouchBegan(0, at);
    events().injectTouchMoved(0, at + eng::Vec2(0, 20));
    events().injectTouchMoved(0, at + eng::Vec2(0, 50));
    // The first 20 points already turned the touch into a scroll; the offset covers the full 50
    // points since the finger landed, with nothing lost to the tap threshold.
    EXPECT_EQ(menu->getScrollAreaPos(), eng::Vec2(0, 50));
    events().injectTouchEnded(0, at + eng::Vec2(0, 50));
    // 50 / 30 is nearer to 2 than to 1, so the offset snaps on to 60 as the finger lifts.
    EXPECT_EQ(menu->getScrollAreaPos(), eng::Vec2(0, 60));
    steps(3, 0.1f);
    EXPECT_NEAR(centreOf(0).y, at.y + 60, 0.01f);
    EXPECT_TRUE(pressed.empty());

    // A menu taken off the screen mid-touch lets go, and takes the next touch when back.
    events().injectTouchBegan(1, centreOf(2));
    EXPECT_NE(menu->getSelectedItem(), nullptr);
    IntrusivePtr<ScrollMenu> keep = menu;
    // Touch 1 is never ended. Leaving the scene has to clear the selection by itself, or the menu
    // would go on waiting for that finger and refuse the next one.
    menu->removeFromParent(false);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    scene->addChild(menu.get());
    events().injectTouchBegan(2, centreOf(3));
    events().injectTouchEnded(2, centreOf(3));
    EXPECT_EQ(pressed, std::vector<int>{3});
}

TEST_F(ScrollMenuTest, TheWheelAndTheArrowKeysScrollInAnimatedSteps) {
    menu->setScrollEnabled(true);
    menu->setMouseScrollEnabled(true);
    menu->setMouseScrollSpeed(40);
    fill(10);
    eng::Vec2 first = centreOf(0);
    events().injectMouseScroll({100, 50}, 0, 1);
    // One wheel step moves by the set speed of 40. It is not rounded to the rows of 30.
    EXPECT_EQ(menu->getScrollAreaPos(), eng::Vec2(0, 40));
    EXPECT_EQ(centreOf(0), first);  // animated over 0.2 s
    steps(3, 0.1f);
    EXPECT_NEAR(centreOf(0).y, first.y + 40, 0.01f);
    // A wheel away from the list leaves it alone.
    events().injectMouseScroll({500, 500}, 0, 1);
    EXPECT_EQ(menu->getScrollAreaPos(), eng::Vec2(0, 40));

    struct Case {
        eng::KeyCode key;
        float offset;
    };
    // Rows go down (grid height -30): "down" adds 30 to the offset, "up" takes 30 away.
    const Case cases[] = {{eng::KeyCode::Down, 70}, {eng::KeyCode::Up, 40}, {eng::KeyCode::Left, 40}};
    // The cases build on each other: 40 + 30 = 70, then 70 - 30 = 40. Left changes nothing,
    // because the 200 point wide content fits its window.
    for (const Case& c : cases) {
        events().injectKey(c.key);
        EXPECT_EQ(menu->getScrollAreaPos().y, c.offset);
    }
    menu->setMouseScrollEnabled(false);
    events().injectKey(eng::KeyCode::Down);
    // The mouse scroll setting governs the arrow keys too, so the offset stays.
    EXPECT_EQ(menu->getScrollAreaPos().y, 40);
}

TEST_F(ScrollMenuTest, TheIndicatorTravelsDownTheWindowAsTheListScrolls) {
    auto frame = eng::Node::create();
    auto bar = eng::Node::create();
    bar->setContentSize({6, 20});
    frame->addChild(bar.get(), 0, "bar");
    menu->addChildNotScissor(frame.get());
    // The menu finds the indicator by name, and its moving part by the name "bar"; the name may be
    // given after the frame has been added.
    frame->setName("scroll_indicator");
    fill(10);
    // The 20 point bar keeps inside the 100 point window, so its centre travels from 90 down to
    // 10. Scrolling 100 of the 200 points of overhang is half the way: 90 - 80 / 2 = 50.
    EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 90));
    menu->scrollMoved({0, 100});
    EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 50));
    menu->scrollMoved({0, 100});
    EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 10));
    // Outside the clipping it does not scroll with the items.
    EXPECT_EQ(frame->getParent(), menu.get());
    EXPECT_EQ(menu->getChildByName("scroll_indicator"), frame.get());
    // A list as tall as its window keeps the bar at the top.
    menu->removeAllItems();
    fill(3);
    // Content exactly as tall as the window leaves no overhang, so the scrolled share has nothing
    // to be divided by. After a direct change of size the indicator has to be refreshed by hand.
    menu->getContent()->setContentSize({200, 100});
    menu->refreshScrollIndicator();
    EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 90));
    menu->setAllowScrollByY(false);
    menu->refreshScrollIndicator();
    EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 0));
}

TEST_F(ScrollMenuTest, NodeFilesGiveItemsAndChildrenOutsideTheClipping) {
    // The elements inside items may have any tag; each becomes a menu item and is found by its
    // name attribute.
    write("list.xml",
          R"(<m type="scrollmenu" scissorrect="0x0,200x100" scissorenabled="yes" scrollenabled="yes"
        gridsize="200x-30" alignstartpos="0x100" cols="1" mousescrollenabled="yes" mousescrollspeed="25">
        <items>
            <a name="one" imageN="n.png" text="A"/>
            <b name="two" imageN="n.png" text="B" tag="7"/>
        </items>
        <children_nonscissor><node type="node" name="scroll_indicator"/></children_nonscissor>
        </m>)");
    IntrusivePtr<eng::Node> node = xmlLoader::load_node("list.xml");
    auto* list = dynamic_cast<ScrollMenu*>(node.get());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isScissorEnabled());
    EXPECT_TRUE(list->isScrollEnabled());
    EXPECT_EQ(list->getMouseScrollSpeed(), 25);
    ASSERT_EQ(list->getItemsCount(), 2);
    mlMenuItem* two = list->getMenuItemByName("two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getTag(), 7);
    EXPECT_EQ(two->getText(), "B");
    // Second row of a 200 by 30 cell: x = 200 / 2 and y = 100 - 30 - 15.
    EXPECT_EQ(two->getPosition(), eng::Vec2(100, 55));
    // Counts the items only; the indicator is not included, yet it can still be found by name.
    EXPECT_EQ(list->getChildrenCount(), 2u);
    eng::Node* indicator = list->getChildByName("scroll_indicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getParent(), list);
}

}  // namespace

namespace {

// The demo pack's scrolling page: every part is there and the list scrolls to its end.
TEST_F(MenusTest, TheShowcaseScrollingPageLoadsFromTheDemoPack) {
    // Replaces the fixture's own folder, so the page and its images come from the content
    // directory given by the build.
    eng::FileService::instance().setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
    IntrusivePtr<eng::Node> page = xmlLoader::load_node("ini/showcase/scrolling.xml");
    ASSERT_TRUE(page);
    auto* levels = getNodeByPath<ScrollMenu>(page.get(), "levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->getItemsCount(), 20);
    EXPECT_EQ(levels->getMenuItem(0)->getText(), "Level 1");
    ASSERT_NE(getNodeByPath(page.get(), "levels/scroll_indicator/bar"), nullptr);
    EXPECT_NE(getNodeByPath<mlSlider>(page.get(), "music_volume"), nullptr);
    EXPECT_NE(getNodeByPath<DraggableItem>(page.get(), "coin"), nullptr);
    EXPECT_NE(getNodeByPath<ScrollMenu>(page.get(), "map_window"), nullptr);
    // Far more than any list needs, so the limit decides where it stops: the content height minus
    // the window height.
    levels->scrollMoved({0, 1e6f});
    eng::Size window = levels->getScissorRect().size;
    EXPECT_FLOAT_EQ(levels->getScrollAreaPos().y, levels->getScrollContentSize().height - window.height);
}

}  // namespace
