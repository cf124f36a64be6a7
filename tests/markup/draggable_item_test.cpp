/*
 * A draggable item is put into a scene and driven with injected touches, while its listeners write
 * to a log that shows the kind and order of what happened. A press starts as a possible tap and
 * becomes a drag once the finger has moved far enough; the item then eases towards the finger with
 * each step and lands on it at release. The last test checks the same gesture through event lists
 * read from markup.
 */
#include "markup/draggable_item.h"

#include "tests/markup/ml_menu_item_fixture.h"

namespace {

class DraggableTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        image("n.png", 60, 60);
        item = DraggableItem::create("n.png");
        item->setPosition(200, 200);  // covers 170..230 on both axes
        item->setEnabled(true);
        scene->addChild(item.get());
        // Taps, drag starts and drag ends share one log, so a test can check that a gesture gave
        // exactly the expected entries in order.
        item->tapListeners.add(1, [this] { log.push_back("tap"); });
        item->observerDragBegan.add(
            1, [this](DraggableItem*, eng::Vec2 at) { log.push_back("began " + pointToStr(at)); });
        item->observerDragEnded.add(
            1, [this](DraggableItem*, eng::Vec2 at) { log.push_back("ended " + pointToStr(at)); });
    }
    void TearDown() override {
        // The fixture drops its own reference before the base class takes the scene and engine
        // state down.
        item.reset();
        MenusTest::TearDown();
    }
    IntrusivePtr<DraggableItem> item;
    std::vector<std::string> log;
};

TEST_F(DraggableTest, APressIsATapUntilTheSquaredDistancePassesTwoHundred) {
    struct Case {
        float dx;
        bool drag;
    };
    // The threshold is compared with the squared distance: 14 * 14 = 196 stays below 200, while 15
    // * 15 = 225 passes it.
    const Case cases[] = {{14, false}, {15, true}};  // 196 and 225
    int id = 0;
    for (const Case& c : cases) {
        log.clear();
        item->setPosition(200, 200);
        eng::Vec2 at(200, 200);
        events().injectTouchBegan(id, at);
        // State 1 is a press that may still be a tap, 2 is a drag and 0 is no touch.
        EXPECT_EQ(item->getDragState(), 1);
        EXPECT_EQ(item->getLocalZOrder(), 1);  // raised while held
        events().injectTouchMoved(id, at + eng::Vec2(c.dx, 0));
        EXPECT_EQ(item->getDragState(), c.drag ? 2 : 1) << c.dx;
        events().injectTouchEnded(id, at + eng::Vec2(c.dx, 0));
        ++id;
        EXPECT_EQ(item->getDragState(), 0);
        EXPECT_EQ(item->getLocalZOrder(), 0);
        if (c.drag) {
            EXPECT_EQ(log, (std::vector<std::string>{"began 200.00x200.00", "ended 215.00x200.00"}));
            // No step has run since the move, so this position comes from the release itself and
            // not from the smooth following.
            EXPECT_EQ(item->getPosition(), eng::Vec2(215, 200));  // lands where the finger is
        } else {
            EXPECT_EQ(log, std::vector<std::string>{"tap"}) << c.dx;
        }
    }
}

TEST_F(DraggableTest, TheItemFollowsTheFingerSmoothly) {
    events().injectTouchBegan(0, {200, 200});
    events().injectTouchMoved(0, {300, 200});
    // Half of the way from 200 to 300 gives 250. At dt = 0.1 the product is 2, which is capped at
    // 1, so the item reaches the finger without overshooting.
    steps(1, 0.025f);  // a half step: min(20 * dt, 1) = 0.5
    EXPECT_EQ(item->getPosition(), eng::Vec2(250, 200));
    steps(1, 0.1f);  // a whole step
    EXPECT_EQ(item->getPosition(), eng::Vec2(300, 200));
    events().injectTouchEnded(0, {300, 200});
}

TEST_F(DraggableTest, OnlyAnEnabledShownItemTakesTouchesStrictlyInside) {
    // The item covers 170..230, so x = 230 lies exactly on the border and does not count as
    // inside.
    events().injectTap({230, 200});  // on the edge
    events().injectTap({400, 400});
    EXPECT_TRUE(log.empty());
    // With true as the second argument the change runs as an action, found by its tag; touches are
    // refused at once, without waiting for that action to finish.
    item->setEnabled(false, true);
    EXPECT_NE(item->getActionByTag(DraggableItem::kEnableActionTag), nullptr);
    events().injectTap({200, 200});
    EXPECT_TRUE(log.empty());
    item->setEnabled(true, false);
    item->setVisible(false);
    events().injectTap({200, 200});
    EXPECT_TRUE(log.empty());
    item->setVisible(true);
    events().injectTap({200, 200});
    EXPECT_EQ(log, std::vector<std::string>{"tap"});
    // With dragging off a long move is still a tap when it ends on the item.
    log.clear();
    item->setDragEnabled(false);
    // The move is 40 long, far past the drag threshold, yet both 180 and 220 lie inside 170..230.
    events().injectTouchBegan(1, {180, 200});
    events().injectTouchMoved(1, {220, 200});
    events().injectTouchEnded(1, {220, 200});
    EXPECT_EQ(log, std::vector<std::string>{"tap"});
}

TEST_F(DraggableTest, EventListsRunAlongTheGesture) {
    auto scripted = loadText<DraggableItem>(R"(<d type="draggable" imageN="n.png" enabled="yes" pos="100x100">
        <events><list name="ondrop_began"><note note="began"/></list>
        <list name="ondrop_moved"><note note="moved"/></list>
        <list name="ondrop_ended"><note note="ended"/></list>
        <list name="ontap"><note note="tap"/></list>
        <list name="show"><note note="show"/></list></events></d>)");
    ASSERT_TRUE(scripted);
    EXPECT_TRUE(scripted->isDraggableEnabled());
    scene->addChild(scripted.get());
    // The tap comes first and must leave nothing behind that disturbs the drag after it.
    events().injectTap({100, 100});
    events().injectTouchBegan(1, {100, 100});
    // From 100 to 120 the squared distance is 400, so this first move begins the drag. The two
    // moves together record one "began" and one "moved".
    events().injectTouchMoved(1, {120, 100});
    events().injectTouchMoved(1, {130, 100});
    events().injectTouchEnded(1, {130, 100});
    scripted->runVisible(true);
    EXPECT_EQ(NoteEvent::record(), (std::vector<std::string>{"tap", "began", "moved", "ended", "show"}));
}

}  // namespace
