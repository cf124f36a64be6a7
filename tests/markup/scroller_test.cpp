/*
 * Checks how a Scroller limits, zooms and moves a large world behind a smaller view. The fixture
 * puts a fresh scroller into the scene of MenusTest, and the tests drive it with direct calls,
 * injected touches, keys and mouse moves, or touches handed over by an owner. Input changes the
 * scroll position and scale, and a frame run by steps() applies key and hover movement. Positions
 * are those of the world's origin in the view, so they are zero or negative while the world covers
 * the view.
 */
#include "markup/scroller.h"

#include "tests/markup/ml_menu_item_fixture.h"

namespace {

// A 1000 x 500 world seen through a 500 x 250 view.
class ScrollerTest : public MenusTest {
protected:
    // The base fixture comes first because the scroller is added to the scene it provides.
    void SetUp() override {
        MenusTest::SetUp();
        scroller = Scroller::create();
        scroller->setVisibled({500, 250});
        scroller->setContent({1000, 500});
        scene->addChild(scroller.get());
    }
    // Drops the test's reference before the base fixture is taken down, the reverse of SetUp.
    void TearDown() override {
        scroller.reset();
        MenusTest::TearDown();
    }
    IntrusivePtr<Scroller> scroller;
};

TEST_F(ScrollerTest, PositionsAreClampedToTheWorldOrCentredOnASmallerOne) {
    struct Case {
        const char* what;
        float scale;
        eng::Size content;
        eng::Vec2 wanted, fitted;
    };
    // An axis is limited to [view - content * scale, 0]: doubled, x may go down to 500 - 2000 =
    // -1500. When the scaled content is smaller than the view, the axis ignores the wanted value
    // and takes half the gap: (500 - 300) / 2 = 100.
    const Case cases[] = {
        {"inside", 1, {1000, 500}, {-100, -50}, {-100, -50}},
        {"past the origin", 1, {1000, 500}, {30, 20}, {0, 0}},
        {"past the far corner", 1, {1000, 500}, {-900, -400}, {-500, -250}},
        {"doubled world", 2, {1000, 500}, {-1800, -900}, {-1500, -750}},
        {"narrow world is centred on x", 1, {300, 500}, {-50, -100}, {100, -100}},
        {"small world is centred on both", 1, {300, 100}, {-50, -50}, {100, 75}},
    };
    for (const Case& c : cases) {
        scroller->setScale(c.scale);
        scroller->setContent(c.content);
        EXPECT_EQ(scroller->fitPosition(c.wanted), c.fitted) << c.what;
    }
    scroller->setScale(1);
    scroller->setContent({1000, 500});
    scroller->setPosition({-900, 10});
    EXPECT_EQ(scroller->getPosition(), eng::Vec2(-500, 0));
    EXPECT_EQ(scroller->getScrollPosition(), eng::Vec2(-500, 0));
    // The second method divides the vertical limit by the view's size factor.
    scroller->setVisibledSizeScale(2);
    // The y limit is half the plain one, (250 - 500) / 2 = -125. On x, a view of 500 * 2 is as
    // wide as the world, which leaves no room to scroll.
    scroller->setMethodSizeScale(1);
    EXPECT_EQ(scroller->fitPosition({-2000, -2000}), eng::Vec2(0 - 0, -125));
}

TEST_F(ScrollerTest, ScalesStayBetweenCoveringTheViewAndTheMaximum) {
    struct Case {
        float wanted, lower, fitted;
    };
    // Covering the view needs max(500 / 1000, 250 / 500) = 0.5. The lower factor divides that
    // bound, so 2 allows 0.25, while the upper bound here is 2.
    const Case cases[] = {{1, 1, 1}, {0.2f, 1, 0.5f}, {5, 1, 2}, {0.2f, 2, 0.25f}};
    for (const Case& c : cases) {
        scroller->setScaleLower(c.lower);
        EXPECT_FLOAT_EQ(scroller->fitScale(c.wanted), c.fitted) << c.wanted << " lower " << c.lower;
    }
    scroller->setScaleLower(1);
    // An empty world has no covering scale to divide by, so the result is 1 rather than the wanted
    // 0.2.
    scroller->setContent({0, 0});
    EXPECT_FLOAT_EQ(scroller->fitScale(0.2f), 1);

    scroller->setContent({1000, 500});
    scroller->showMinScroll(false);
    EXPECT_FLOAT_EQ(scroller->getScale(), 0.5f);
    steps(1, 0.016f);  // the frame keeps the scale it showed
    EXPECT_FLOAT_EQ(scroller->getScale(), 0.5f);
    // A maximum below the covering scale of 0.5 wins, even though the world then no longer fills
    // the view.
    scroller->setMaxScale(0.4f);
    scroller->showMinScroll(false);
    EXPECT_FLOAT_EQ(scroller->getScale(), 0.4f);
}

TEST_F(ScrollerTest, ZoomKeepsTheAnchorInPlace) {
    scroller->setPosition({-200, -100});
    // The scroll values are read straight after the call, the node's own scale and position after
    // a frame.
    scroller->setScroll(2, {100, 50});
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), 2);
    // The world point under (100, 50) stays there: 100 + (-200 - 100) * 2 = -500.
    EXPECT_EQ(scroller->getScrollPosition(), eng::Vec2(-500, -250));
    steps(1, 0.016f);
    EXPECT_FLOAT_EQ(scroller->getScale(), 2);
    EXPECT_EQ(scroller->getPosition(), eng::Vec2(-500, -250));
    // Zooming out is limited to covering the view, and the position follows the limits.
    scroller->setScroll(0.1f, {0, 0});
    // At 0.5 the world is exactly 500 x 250, so (0, 0) is the one position left.
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), 0.5f);
    EXPECT_EQ(scroller->getScrollPosition(), eng::Vec2(0, 0));
}

TEST_F(ScrollerTest, APanCountsAsMovedPastFiftyPointsAndTheNextGestureStartsClear) {
    scroller->setPosition({-300, -100});
    eng::Vec2 at(250, 125);
    events().injectTouchBegan(0, at);
    // A 3-4-5 triangle: the finger is exactly 50 from its start, and the limit itself does not
    // count. One more point on x gives about 50.6.
    events().injectTouchMoved(0, at + eng::Vec2(30, 40));
    EXPECT_EQ(scroller->getScrollPosition(), eng::Vec2(-270, -60));
    EXPECT_FALSE(scroller->isMoved());  // exactly 50
    events().injectTouchMoved(0, at + eng::Vec2(31, 40));
    EXPECT_TRUE(scroller->isMoved());
    events().injectTouchEnded(0, at + eng::Vec2(31, 40));
    EXPECT_EQ(scroller->getTouchState(), 0);
    EXPECT_TRUE(scroller->isMoved());  // the owner reads it after the end
    // The moved flag outlives the end of a gesture and is cleared by the next first touch.
    events().injectTouchBegan(1, at);
    EXPECT_FALSE(scroller->isMoved());
    events().injectTouchEnded(1, at);
}

TEST_F(ScrollerTest, OnItsOwnItHearsOnlyGesturesThatBeginOnTheView) {
    events().injectTouchBegan(0, {700, 125});  // right of the 500-point view
    EXPECT_EQ(scroller->getTouchState(), 0);
    events().injectTouchEnded(0, {700, 125});
    // A finger that comes with one on the view, or joins the gesture, may land anywhere.
    events().dispatchTouches(eng::TouchPhase::Began, {{1, {450, 125}}, {2, {650, 125}}});
    EXPECT_EQ(scroller->getTouchState(), 2);
    events().dispatchTouches(eng::TouchPhase::Ended, {{1, {450, 125}}, {2, {650, 125}}});
    events().injectTouchBegan(3, {250, 125});
    events().injectTouchBegan(4, {900, 125});
    EXPECT_EQ(scroller->getTouchState(), 2);
    events().dispatchTouches(eng::TouchPhase::Ended, {{3, {250, 125}}, {4, {900, 125}}});
    EXPECT_EQ(scroller->getTouchState(), 0);
    // An owner that forwards its touches turns the layer's own hearing off.
    scroller->setOwnTouchesEnabled(false);
    // The same point on the view started a gesture above; now it must reach the scroller through
    // touchesBegan.
    events().injectTouchBegan(5, {250, 125});
    EXPECT_EQ(scroller->getTouchState(), 0);
    eng::Touch touch{5, {250, 125}, {250, 125}, {250, 125}};
    scroller->touchesBegan({&touch});
    EXPECT_EQ(scroller->getTouchState(), 1);
    EXPECT_FALSE(scroller->touchesEnded({&touch}));
    EXPECT_EQ(scroller->getTouchState(), 0);
}

TEST_F(ScrollerTest, APinchZoomsOnlyWhenEnabledButAlwaysCountsAsMoved) {
    scroller->setPosition({-250, -125});
    for (bool zoom : {false, true}) {
        scroller->enableScroller(zoom);
        // Both passes start from scale 1, so the expected 1.5 is simply the finger distance 150 /
        // 100.
        scroller->setScrollScale(1);
        events().dispatchTouches(eng::TouchPhase::Began, {{1, {200, 125}}, {2, {300, 125}}});
        EXPECT_EQ(scroller->getTouchState(), 2);
        events().dispatchTouches(eng::TouchPhase::Moved, {{1, {175, 125}}, {2, {325, 125}}});
        EXPECT_FALSE(scroller->isMoved());  // 150 apart from 100: exactly 50 more
        EXPECT_FLOAT_EQ(scroller->getScrollScale(), zoom ? 1.5f : 1.f) << zoom;
        events().dispatchTouches(eng::TouchPhase::Moved, {{1, {174, 125}}, {2, {326, 125}}});
        EXPECT_TRUE(scroller->isMoved());
        // The fingers are 300 apart, a ratio of 3, which the maximum scale cuts to 2.
        events().dispatchTouches(eng::TouchPhase::Moved, {{1, {100, 125}}, {2, {400, 125}}});
        EXPECT_FLOAT_EQ(scroller->getScrollScale(), zoom ? 2.f : 1.f) << zoom;  // the maximum
        events().dispatchTouches(eng::TouchPhase::Ended, {{2, {400, 125}}});
        EXPECT_EQ(scroller->getTouchState(), 1);
        events().dispatchTouches(eng::TouchPhase::Ended, {{1, {100, 125}}});
        EXPECT_EQ(scroller->getTouchState(), 0);
    }
}

TEST_F(ScrollerTest, ArrowKeysAndTheEdgeBandMoveTheViewEveryFrame) {
    scroller->setPosition({-300, -100});
    // Right moves the world left: 300 points a second for 0.1 s is -30.
    events().injectKeyPressed(eng::KeyCode::Right);
    steps(1, 0.1f);
    EXPECT_EQ(scroller->getScrollPosition(), eng::Vec2(-330, -100));
    events().injectKeyPressed(eng::KeyCode::Down);
    // With two keys held, each axis still moves its full 30; the diagonal is not shortened.
    steps(1, 0.1f);
    EXPECT_EQ(scroller->getScrollPosition(), eng::Vec2(-360, -70));
    events().injectKeyReleased(eng::KeyCode::Right);
    EXPECT_EQ(scroller->getKeyVelocity(), eng::Vec2(0, 1));
    events().injectKeyReleased(eng::KeyCode::Down);
    EXPECT_EQ(scroller->getKeyVelocity(), eng::Vec2());

    // The edge band: 0 at its inner side, 1 at the screen's edge, signed towards the edge.
    struct Case {
        eng::Vec2 at, velocity;
    };
    eng::Size view = director().getVisibleSize();
    // The band is 20 points wide: 5 from the left gives 1 - 5 / 20 = 0.75, and 10 from the right
    // gives half. As with the keys, the sign is the direction in which the world moves.
    const Case cases[] = {
        {{5, 300}, {0.75f, 0}},
        {{view.width - 10, 300}, {-0.5f, 0}},
        {{400, 0}, {0, 1}},
        {{400, 300}, {0, 0}},
    };
    events().injectMouseMove({5, 300});
    EXPECT_EQ(scroller->getHoverVelocity(), eng::Vec2());  // hover off
    scroller->enableMouseHover();
    for (const Case& c : cases) {
        events().injectMouseMove(c.at);
        EXPECT_EQ(scroller->getHoverVelocity(), c.velocity) << c.at.x << "," << c.at.y;
    }
    // Hover shares the speed of the keys: 0.75 * 300 * 0.1 = 22.5, added to -360. The keys are up,
    // so y stays.
    events().injectMouseMove({5, 300});
    steps(1, 0.1f);
    EXPECT_EQ(scroller->getScrollPosition(), eng::Vec2(-337.5f, -70));
}

}  // namespace
