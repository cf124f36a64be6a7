/*
 * Injects touches, taps, keys, mouse events and custom events into the event dispatcher and checks
 * which listeners hear them and in what order. Listeners are either attached to a node or added to
 * the dispatcher with a priority number. Each test first makes a scene run, because scene changes
 * take effect only when the director steps. Node listeners made by the recorder helper append to
 * one shared log, so a single comparison checks both who was called and in what order.
 */
#include "engine/events.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace eng;

namespace {

// googletest builds a new fixture object for each test, so the log starts empty every time.
struct EventsTest : EngineTest {
    EventDispatcher& events() { return director().eventDispatcher(); }

    // A one-by-one listener on `node` that claims every touch and writes what it hears.
    RefPtr<TouchOneByOneListener> recorder(Node* node, std::string name, bool swallow) {
        auto l = TouchOneByOneListener::create();
        l->swallowTouches = swallow;
        // The name is captured by value because the callbacks run after this function has
        // returned. Returning true claims the touch, which is what entitles the listener to the
        // later move and end.
        l->onBegan = [this, name](const Touch&) {
            heard.push_back(name + " began");
            return true;
        };
        l->onMoved = [this, name](const Touch&) { heard.push_back(name + " moved"); };
        l->onEnded = [this, name](const Touch&) { heard.push_back(name + " ended"); };
        node->addEventListener(l);
        return l;
    }
    std::vector<std::string> heard;
};

TEST_F(EventsTest, ASwallowedTouchReachesNoLowerListener) {
    auto scene = runScene();
    auto below = Node::create(), above = Node::create();
    scene->addChild(below.get(), 0);
    scene->addChild(above.get(), 1);
    recorder(below.get(), "below", false);
    recorder(above.get(), "above", true);
    int allAtOnce = 0;
    auto all = TouchAllAtOnceListener::create();
    all->onBegan = [&](const std::vector<const Touch*>& t) { allAtOnce += static_cast<int>(t.size()); };
    // A positive priority places this listener after the scene graph, so the touch would have to
    // get past the swallowing node to reach it.
    events().addListener(all, 5);

    events().injectTouchBegan(1, {10, 10});
    events().injectTouchMoved(1, {12, 10});
    events().injectTouchEnded(1, {12, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"above began", "above moved", "above ended"}));
    EXPECT_EQ(allAtOnce, 0);
}

TEST_F(EventsTest, WithoutSwallowingEveryClaimerHearsTopmostFirst) {
    auto scene = runScene();
    auto below = Node::create(), above = Node::create();
    // The upper node is added first here and its listener last, so the expected order can only
    // come from the z order 1 over 0.
    scene->addChild(above.get(), 1);
    scene->addChild(below.get(), 0);
    recorder(below.get(), "below", false);
    recorder(above.get(), "above", false);
    events().injectTap({0, 0});
    // A tap is a begin and an end without a move, and the begin goes to both claimers before
    // either hears the end.
    EXPECT_EQ(heard, (std::vector<std::string>{"above began", "below began", "above ended", "below ended"}));
}

TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node.get());
    std::vector<std::string> order;
    auto key = [&](std::string name) {
        auto l = KeyboardListener::create();
        l->onReleased = [&order, name](KeyCode k) {
            if (k == KeyCode::Back) order.push_back(name);
        };
        return l;
    };
    // The late listener is registered before the early one, so the numbers decide and not the
    // order of registration: -10 runs before the scene graph and 10 after it.
    events().addListener(key("late"), 10);
    events().addListener(key("early"), -10);
    node->addEventListener(key("node"));
    events().injectKey(KeyCode::Back);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "node", "late"}));
}

TEST_F(EventsTest, AListenerOfACoveredNodeGetsNoEvents) {
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node.get());
    recorder(node.get(), "covered", true);
    int custom = 0;
    auto l = CustomListener::create("ping", [&](const CustomEvent&) { ++custom; });
    node->addEventListener(l);

    // The push is only a request until the next step. The node stays attached to its own scene,
    // which is now covered.
    director().pushScene(Scene::create());
    director().step(0);
    events().injectTap({1, 1});
    events().dispatchCustom("ping");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(custom, 0);

    director().popScene();
    director().step(0);
    events().dispatchCustom("ping");
    // Exactly 1 means that the listener works again without a new registration, and that the ping
    // sent while it was covered is not delivered afterwards.
    EXPECT_EQ(custom, 1);
}

TEST_F(EventsTest, AListenerRemovedDuringDeliveryIsNotCalledAgain) {
    auto scene = runScene();
    // Declared before the first listener because that lambda captures it by reference. It is null
    // until assigned below, which must happen before the first dispatch.
    RefPtr<CustomListener> second;
    int firstCalls = 0, secondCalls = 0;
    events().addCustomListener("e", [&](const CustomEvent&) {
        ++firstCalls;
        events().removeListener(second.get());
    });
    second = CustomListener::create("e", [&](const CustomEvent&) { ++secondCalls; });
    events().addListener(second, 2);
    events().dispatchCustom("e");
    // The first dispatch removes the second listener before its turn comes. This one makes the
    // callback remove it once more, so removing an absent listener has to be harmless.
    events().dispatchCustom("e");
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(EventsTest, TouchesKeepTheirStartAndPreviousLocations) {
    runScene();
    Touch last;
    auto l = TouchOneByOneListener::create();
    l->onBegan = [](const Touch&) { return true; };
    l->onMoved = [&](const Touch& t) { last = t; };
    events().addListener(l, 1);
    events().injectTouchBegan(7, {1, 1});
    events().injectTouchMoved(7, {4, 5});
    events().injectTouchMoved(7, {6, 9});
    EXPECT_EQ(last.id, 7);
    EXPECT_EQ(last.startLocation, Vec2(1, 1));
    EXPECT_EQ(last.previousLocation, Vec2(4, 5));
    // The delta is the step from the previous location and not from the start: (6, 9) - (4, 5) =
    // (2, 4).
    EXPECT_EQ(last.getDelta(), Vec2(2, 4));
    events().injectTouchEnded(7, {6, 9});
    EXPECT_TRUE(events().activeTouches().empty());
    // The end clears the touch in two places, the dispatcher's active list and the listener's own
    // claims.
    EXPECT_FALSE(l->hasClaimed(7));
}

TEST_F(EventsTest, MouseWheelAndMovesReachMouseListeners) {
    runScene();
    MouseEvent scrolled, moved;
    auto l = MouseListener::create();
    l->onScroll = [&](const MouseEvent& e) { scrolled = e; };
    l->onMove = [&](const MouseEvent& e) { moved = e; };
    events().addListener(l, 1);
    events().injectMouseScroll({3, 4}, 0, -2);
    events().injectMouseMove({8, 9});
    // The two events are kept in separate copies, so the later move cannot overwrite what the
    // scroll delivered.
    EXPECT_EQ(scrolled.scrollY, -2);
    EXPECT_EQ(scrolled.location, Vec2(3, 4));
    EXPECT_EQ(moved.location, Vec2(8, 9));
}

}  // namespace

namespace {

TEST_F(EventsTest, ATouchThatBeginsAgainWithoutEndingStartsAfresh) {
    auto scene = runScene();
    auto first = Node::create(), second = Node::create();
    scene->addChild(first.get(), 1);
    scene->addChild(second.get(), 0);
    auto claimOnce = TouchOneByOneListener::create();
    bool claimed = false;
    // The exchange returns the old value, so the first begin gives !false and claims the touch,
    // and the second gives !true and refuses it.
    claimOnce->onBegan = [&](const Touch&) { return !std::exchange(claimed, true); };
    int endsHeardByFirst = 0;
    claimOnce->onEnded = [&](const Touch&) { ++endsHeardByFirst; };
    first->addEventListener(claimOnce);
    recorder(second.get(), "second", false);
    events().injectTouchBegan(3, {1, 1});
    events().injectTouchBegan(3, {1, 1});  // no end in between
    events().injectTouchEnded(3, {1, 1});
    // The second begin must drop the claim from the first one, otherwise this listener would hear
    // the end of a touch it had just refused.
    EXPECT_EQ(endsHeardByFirst, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"second began", "second began", "second ended"}));
}

}  // namespace
