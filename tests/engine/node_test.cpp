/*
 * Checks the scene graph node: its transforms, child order, cascading opacity and colour, and its
 * life in and out of a running scene. Transform tests work on loose nodes, while those about
 * actions, timers and drawing start from a running scene and advance it with fixed time steps.
 * Entering the scene sets a node's actions and timers going, leaving it stops them, and clean-up
 * on removal discards them. Expected positions follow from the time stepped, for example 0.5 s of
 * a one-second move by 100 gives 50.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

using NodeTest = EngineTest;

// Rotation and skew go through float trigonometry, so points are compared per axis within 1e-3 and
// not exactly.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

TEST_F(NodeTest, TransformPlacesTheAnchorAtThePositionAndRotatesClockwise) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Vec2 local, parent;
    };
    // A 100x50 node at (10, 20).
    const Case cases[] = {
        {"anchor bottom-left", {0, 0}, 1, 1, 0, {0, 0}, {10, 20}},
        {"anchor centre", {0.5f, 0.5f}, 1, 1, 0, {50, 25}, {10, 20}},
        {"scale about the anchor", {0.5f, 0.5f}, 2, 3, 0, {100, 50}, {110, 95}},
        {"negative scale mirrors", {0, 0}, -1, 1, 0, {10, 0}, {0, 20}},
        {"90 degrees clockwise turns +x to -y", {0, 0}, 1, 1, 90, {10, 0}, {10, 10}},
        {"90 degrees clockwise turns +y to +x", {0, 0}, 1, 1, 90, {0, 10}, {20, 20}},
    };
    // Each point is taken relative to the anchor, scaled, rotated and then moved to the position.
    // For the case with scales 2 and 3 the anchor is (50, 25), so (100, 50) becomes (50 * 2, 25 *
    // 3) = (100, 75), and adding (10, 20) gives (110, 95).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(10, 20);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        expectNear(n->nodeToParentTransform().apply(c.local), c.parent);
    }
}

TEST_F(NodeTest, WorldAndNodeSpaceConvertBothWaysThroughAncestors) {
    auto root = Node::create();
    root->setPosition(100, 0);
    root->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(30);
    child->setSkewX(10);
    root->addChild(child.get());
    // Rotation and skew together make this a real test of the inverse: the point must survive the
    // way to world space and back.
    Vec2 world = child->convertToWorldSpace({5, 7});
    expectNear(child->convertToNodeSpace(world), {5, 7});
    // The child's origin is not moved by its own rotation or skew. The root scales (10, 10) to
    // (20, 20) and shifts it by 100 to (120, 20).
    expectNear(child->convertToWorldSpace({0, 0}), {120, 20});
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInTheParentSpace) {
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setScale(2);
    // Scaled to 80 x 40 and centred on (100, 100), the box starts at (100 - 40, 100 - 20).
    EXPECT_EQ(n->getBoundingBox(), Rect(60, 80, 80, 40));
    // A quarter turn swaps width and height.
    n->setRotation(90);
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.size.width, 40, 1e-3);
    EXPECT_NEAR(r.size.height, 80, 1e-3);
}

TEST_F(NodeTest, ChildrenSortByZThenByInsertionAndReorderMovesBehindNewSiblings) {
    auto parent = Node::create();
    std::vector<RefPtr<Node>> kids;
    // Equal z values appear on purpose, to show that siblings at the same z keep the order in
    // which they were added.
    const int zs[] = {2, -1, 2, 0, -1};
    for (int i = 0; i < 5; ++i) {
        kids.push_back(Node::create());
        kids.back()->setTag(i);
        parent->addChild(kids.back().get(), zs[i]);
    }
    auto tags = [&] {
        std::vector<int> out;
        for (auto& c : parent->getChildren()) out.push_back(c->getTag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{1, 4, 3, 0, 2}));
    // Child 1 joins two siblings that already have z 2 and goes after both, although it was added
    // before child 2.
    kids[1]->setLocalZOrder(2);
    EXPECT_EQ(tags(), (std::vector<int>{4, 3, 0, 2, 1}));
    EXPECT_EQ(parent->getChildByTag(3), kids[3].get());
    kids[0]->setName("zero");
    EXPECT_EQ(parent->getChildByName("zero"), kids[0].get());
    EXPECT_EQ(parent->getChildByName("nobody"), nullptr);
}

TEST_F(NodeTest, OpacityAndColourReachChildrenOnlyThroughCascadingParents) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    parent->addChild(child.get());
    child->addChild(grandchild.get());
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // parent does not cascade yet
    parent->setCascadeOpacityEnabled(true);
    // Opacities multiply on a scale of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child does not cascade
    // The grandchild takes the child's displayed 64, not its own set 128, so the parent's opacity
    // reaches it through two levels.
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Each channel is multiplied separately: 255 * 128, 0 * 255 and 128 * 255, each over 255, give
    // 128, 0 and 128.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
}

TEST_F(NodeTest, RemovingARunningChildExitsThenCleansUp) {
    auto scene = runScene();
    auto child = Node::create();
    std::vector<std::string> calls;
    child->setOnExitCallback([&] { calls.push_back("exit"); });
    scene->addChild(child.get());
    EXPECT_TRUE(child->isRunning());
    child->runAction(MoveBy::create(1, {10, 0}));
    child->schedule("t", [](float) {});
    // Called without an argument, removal also cleans up: the action and the timer are gone
    // afterwards, unlike after removeFromParent(false).
    child->removeFromParent();
    EXPECT_EQ(calls, std::vector<std::string>{"exit"});
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getScene(), nullptr);
}

TEST_F(NodeTest, ANodeOutOfTheRunningStateKeepsItsActionsAndTimersWithoutAdvancing) {
    auto scene = runScene();
    auto n = Node::create();
    scene->addChild(n.get());
    n->runAction(MoveBy::create(1, {100, 0}));
    int fired = 0;
    n->schedule(
        "tick", [&](float) { ++fired; }, 0.1f);
    // Five steps of 0.1 s are half of the one-second move and five periods of the timer.
    steps(5, 0.1f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(fired, 5);

    // Removed without clean-up: it leaves the running state but keeps what it had.
    RefPtr<Node> keep = n;
    // The reference in n keeps the node alive without a parent, and its half-finished action waits
    // with it.
    n->removeFromParent(false);
    steps(5, 0.1f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(n->isScheduled("tick"));

    // Pause and resume are idempotent; nothing moves while paused.
    scene->addChild(n.get());
    // Paused twice and resumed twice below, the node must go on from 50 and not restart or skip
    // ahead.
    n->pause();
    n->pause();
    steps(2, 0.1f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    n->resume();
    n->resume();
    steps(5, 0.1f);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    // Five ticks before the removal and five after resuming; the steps spent detached or paused
    // added none.
    EXPECT_EQ(fired, 10);
}

TEST_F(NodeTest, ActionsAndTimersStartedBeforeEnteringWaitForTheNodeToEnter) {
    auto scene = runScene();
    auto n = Node::create();
    n->runAction(MoveBy::create(1, {100, 0}));
    int fired = 0;
    n->scheduleOnce(
        "once", [&](float) { ++fired; }, 0.1f);
    // 1.5 s pass, longer than both the move and the delay, so any progress outside the scene would
    // show here.
    steps(3, 0.5f);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(fired, 0);
    scene->addChild(n.get());
    // Time counts from entering: half a second gives half the move, and the timer's delay of 0.1 s
    // has passed.
    steps(1, 0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsHiddenSubtrees) {
    using Probe = DrawProbe;
    auto scene = runScene();
    auto a = make<Probe>(), b = make<Probe>(), c = make<Probe>(), hidden = make<Probe>();
    scene->addChild(a.get(), 0);
    a->addChild(b.get(), -1);
    a->addChild(c.get(), 1);
    c->addChild(hidden.get());
    c->setVisible(false);
    // Recording has to be on before the frame whose nodes are to be inspected.
    director().headlessRenderer().setRecording(true);
    director().step(0);
    const auto& drawn = director().headlessRenderer().drawnNodes();
    ASSERT_EQ(drawn.size(), 2u);
    // With z -1, b is drawn before its own parent. The invisible c takes its visible child out of
    // the frame too.
    EXPECT_EQ(drawn[0], b.get());
    EXPECT_EQ(drawn[1], a.get());
}

TEST_F(NodeTest, ACleanedUpNodeCanBeDestroyedFromItsOwnAction) {
    auto scene = runScene();
    bool destroyed = false;
    struct Watched : Node {
        // Points at a flag outside the node, so the destructor's effect can be read after the node
        // is gone.
        bool* flag;
        explicit Watched(bool* f) : flag(f) {}
        ~Watched() override { *flag = true; }
    };
    {
        // The local reference ends with this block, which leaves the node to the scene and to
        // whatever runs its action.
        auto n = make<Watched>(&destroyed);
        scene->addChild(n.get());
        n->runAction(
            Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([] {})}));
    }
    // 0.05 s is less than the delay of 0.1 s, so the node is still there. The next step brings the
    // total to 0.15 s and RemoveSelf runs, with one more action behind it in the sequence.
    steps(1, 0.05f);
    EXPECT_FALSE(destroyed);
    steps(1, 0.1f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
