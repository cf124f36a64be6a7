/*
 * Checks the engine's actions: how they share out time, what they leave on their node and when
 * they end. Most tests run an action on a node in a running scene and advance it with steps(count,
 * seconds), then compare the node's properties with values worked out by hand. Frames are often
 * made very long on purpose, because an action must land on its exact end and pass on leftover
 * time whatever the frame length. The easing curves are plain functions and are tested without a
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// The node hangs in a running scene because actions advance only on running nodes. The fixture's
// own reference keeps the node alive even after a test removes it from the scene.
struct ActionTest : EngineTest {
    RefPtr<Scene> scene;
    RefPtr<Node> node;
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node.get());
    }
    void TearDown() override {
        // Both references are dropped before the base class tears down, so no node outlives that
        // step through this fixture.
        node.reset();
        scene.reset();
        EngineTest::TearDown();
    }
};

// Rate 2 squares the time: at 0.5 the move has covered 0.25 of its 100, and at 1 all of it. The
// finished action is then taken off the node.
TEST_F(ActionTest, AnEaseInOfRateTwoOverAMoveIsAtAQuarterHalfWay) {
    node->runAction(Ease::in(MoveBy::create(1, {100, 0}), 2));
    steps(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    steps(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(EaseCurves, ValuesAtKnownPoints) {
    struct Case {
        EaseCurve curve;
        EaseParams params;
        float t, expected;
    };
    // Comes to about -0.088: a back curve first moves a little the wrong way, so eased values may
    // leave the range 0 to 1.
    const float kBackIn = 0.25f * (2.70158f * 0.5f - 1.70158f);  // t^2 ((s+1) t - s) at 0.5
    // The first parameter is the rate, the other four are the Bezier ordinates. At t = 0.5 these
    // weigh 0.125, 0.375, 0.375 and 0.125, so 0, 0, 1, 1 gives 0.5 and 0, 1, 1, 1 gives 0.875. An
    // Out value mirrors its In curve for back and bounce: BounceIn at 1 - 1.5 / 2.75 is 1 - 0.75 =
    // 0.25.
    const Case cases[] = {
        {EaseCurve::In, {2}, 0.5f, 0.25f},
        {EaseCurve::In, {3}, 0.5f, 0.125f},
        {EaseCurve::Out, {2}, 0.25f, 0.5f},
        {EaseCurve::InOut, {2}, 0.25f, 0.125f},
        {EaseCurve::InOut, {2}, 0.75f, 0.875f},
        {EaseCurve::InOut, {2}, 0.5f, 0.5f},
        {EaseCurve::SineIn, {}, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
        {EaseCurve::SineOut, {}, 1.0f / 3, 0.5f},
        {EaseCurve::SineInOut, {}, 0.5f, 0.5f},
        {EaseCurve::BackIn, {}, 0.5f, kBackIn},
        {EaseCurve::BackOut, {}, 0.5f, 1 - kBackIn},
        {EaseCurve::BackInOut, {}, 0.5f, 0.5f},
        {EaseCurve::BounceOut, {}, 1 / 2.75f, 1.0f},  // first landing
        {EaseCurve::BounceOut, {}, 1.5f / 2.75f, 0.75f},
        {EaseCurve::BounceIn, {}, 1 - 1.5f / 2.75f, 0.25f},
        {EaseCurve::BounceInOut, {}, 0.5f, 0.5f},
        {EaseCurve::Bezier, {2, 0, 0, 1, 1}, 0.5f, 0.5f},
        {EaseCurve::Bezier, {2, 0, 1, 1, 1}, 0.5f, 0.875f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(easeValue(c.curve, c.t, c.params), c.expected, 1e-4)
            << "curve " << static_cast<int>(c.curve) << " at " << c.t;
    }
    // Every curve starts at 0 and ends at 1.
    for (int k = 0; k <= static_cast<int>(EaseCurve::Bezier); ++k) {
        // The loop relies on the enumerators being consecutive with Bezier as the last; a curve
        // added after it would not be covered.
        EXPECT_NEAR(easeValue(static_cast<EaseCurve>(k), 0), 0, 1e-5) << k;
        EXPECT_NEAR(easeValue(static_cast<EaseCurve>(k), 1), 1, 1e-5) << k;
    }
}

// A sequence adds its parts, 0.5 + 0.25 + 0 for the instant call; a spawn takes the longest; a
// repeat multiplies; easing bends time without changing its length. An empty sequence is a valid
// action of length 0.
TEST_F(ActionTest, CompositeDurations) {
    auto move = MoveBy::create(0.5f, {1, 0});
    auto delay = DelayTime::create(0.25f);
    EXPECT_FLOAT_EQ(Sequence::create({move, delay, CallFunc::create([] {})})->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(Spawn::create({move, delay})->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(Repeat::create(move, 3)->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Ease::out(move, 2)->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(Sequence::create({})->getDuration(), 0);
}

TEST_F(ActionTest, ASequenceRunsEachActionOnceInOrderEvenWithinOneLongFrame) {
    std::vector<std::string> log;
    node->runAction(
        Sequence::create({CallFunc::create([&] { log.push_back("a"); }), MoveBy::create(0.5f, {10, 0}),
                          CallFunc::create([&] { log.push_back("b"); }), DelayTime::create(0.5f),
                          CallFunc::create([&] { log.push_back("c"); })}));
    steps(1, 0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    // One frame of 5 s covers the rest of the sequence. The move must still land on 10, and "b"
    // and "c" must each be called once and in order, not skipped or repeated.
    steps(1, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

// The fade is complete at 0.5 s while the move is only half way, so the shorter action is not
// stretched to the length of the spawn.
TEST_F(ActionTest, SpawnEndsEachActionAtItsOwnDuration) {
    node->runAction(Spawn::create({MoveBy::create(1, {100, 0}), FadeTo::create(0.5f, 0)}));
    steps(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
    steps(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

// Runs of zero length use up no time, so time alone would never stop them within a frame. A budget
// of runs does, and the nested cases show that it holds for the innermost calls in total and not
// per level, where the limits would multiply.
TEST_F(ActionTest, RepeatsOfAnActionThatTakesNoTimeDoBoundedWorkPerFrame) {
    struct Case {
        const char* what;
        unsigned inner, outer;  // inner == 0: no nested repeat
        int expectedCalls;      // -1: more than the budget asked for, so only bounded
    };
    const Case cases[] = {
        {"a few runs all happen", 0, 5, 5},
        {"two billion runs", 0, 2147483647, -1},
        {"nested, a thousand inside", 1000, 2147483647, -1},
        {"nested, a million inside", 1000000, 1000000, -1},
    };
    for (const Case& c : cases) {
        int calls = 0;
        RefPtr<FiniteTimeAction> action = CallFunc::create([&] { ++calls; });
        // An inner count of 0 leaves the call bare; otherwise the outer repeat wraps a second one.
        if (c.inner) action = Repeat::create(action, c.inner);
        node->runAction(Repeat::create(action, c.outer));
        steps(1, 1.0f / 60);
        if (c.expectedCalls >= 0)
            EXPECT_EQ(calls, c.expectedCalls) << c.what;
        else
            EXPECT_TRUE(calls > 0 && calls <= 10000) << c.what << ": " << calls;
        // A zero-length repeat is over after its first frame, skipped runs and all.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.what;
    }
}

TEST_F(ActionTest, AnOverlyShortRepeatSkipsRunsButKeepsToItsTime) {
    // Ten million runs of 1 us: a frame of 0.5 s would owe five hundred thousand of them.
    int calls = 0;
    // The repeat lasts 10,000,000 x 0.000001 s = 10 s in all. After 0.5 s it must still be running
    // although most of the runs owed were skipped, and the 30 s that follow must end it.
    auto tick = Sequence::create({DelayTime::create(1e-6f), CallFunc::create([&] { ++calls; })});
    auto repeat = Repeat::create(tick, 10000000);
    node->runAction(repeat);
    steps(1, 0.5f);
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 10000);
    EXPECT_FALSE(repeat->isDone());
    steps(30, 1.0f);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsTheActionTheGivenTimesAndRepeatForeverNeverEnds) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    // Ten frames offer time for ten runs, but the repeat stops after its three.
    steps(10, 0.1f);
    EXPECT_EQ(calls, 3);

    // One round lasts 1 s: 0.5 s out to 10 and 0.5 s back to 0.
    auto bob = MoveBy::create(0.5f, {10, 0});
    auto forever = RepeatForever::create(Sequence::create({bob, bob->reverseTimed()}));
    node->setPosition(0, 0);
    node->runAction(forever);
    steps(1, 0.75f);  // there and a half of the way back
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    // The first 0.25 s end the round and the other 0.75 s go into the next, which leads to the
    // same point, 5. Dropping the leftover would leave the node at 0.
    steps(1, 1.0f);  // one more round: the leftover carries over
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// runAction() only registers the action; the removal waits for the next step, so the code after
// the call still finds the node in its scene.
TEST_F(ActionTest, RemoveSelfRemovesTheNodeAtTheNextStepNotInTheCall) {
    node->runAction(RemoveSelf::create());
    EXPECT_EQ(node->getParent(), scene.get());
    steps(1, 0.01f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isRunning());
}

TEST_F(ActionTest, ActionsPauseWithTheirNode) {
    node->runAction(RotateBy::create(1, 90));
    steps(1, 0.5f);
    node->pause();
    // A full second passes while the node is paused, enough to finish the rotation if it counted.
    // The angle stays at 45 and the remaining half is done after resume().
    steps(2, 0.5f);
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);
    node->resume();
    steps(1, 0.5f);
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
}

// Each row makes its action through a function, so it is created fresh for the node of that row.
// RotateTo to 350 turns by -10 and leaves -10 as the angle, not 350. TintBy takes 300 from a red
// of 255 and must stop at 0 rather than wrap around.
TEST_F(ActionTest, PropertyActionsReachTheirEnds) {
    struct Case {
        const char* what;
        std::function<RefPtr<Action>()> make;
        std::function<bool(const Node&)> check;
    };
    const Case cases[] = {
        {"ScaleTo", [] { return ScaleTo::create(1, 2, 3); },
         [](const Node& n) { return n.getScaleX() == 2 && n.getScaleY() == 3; }},
        {"ScaleBy", [] { return ScaleBy::create(1, 2); }, [](const Node& n) { return n.getScaleX() == 4; }},
        {"RotateTo the short way", [] { return RotateTo::create(1, 350); },
         [](const Node& n) { return std::abs(n.getRotation() - (-10)) < 1e-3; }},
        {"SkewBy", [] { return SkewBy::create(1, 10, -5); },
         [](const Node& n) { return n.getSkewX() == 10 && n.getSkewY() == -5; }},
        {"JumpBy lands",
         [] {
             return JumpBy::create(1, {30, 0}, 50, 3);
         },
         [](const Node& n) { return n.getPosition() == Vec2(30, 0); }},
        {"BezierTo ends at its end",
         [] {
             return BezierTo::create(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         [](const Node& n) { return (n.getPosition() - Vec2(100, 0)).length() < 1e-3; }},
        {"FadeOut", [] { return FadeOut::create(1); }, [](const Node& n) { return n.getOpacity() == 0; }},
        {"TintTo",
         [] {
             return TintTo::create(1, {10, 20, 30});
         },
         [](const Node& n) {
             return n.getColor() == Color3B{10, 20, 30};
         }},
        {"TintBy clamps", [] { return TintBy::create(1, -300, 0, 0); },
         [](const Node& n) {
             return n.getColor() == Color3B{0, 255, 255};
         }},
        {"Blink restores visibility", [] { return Blink::create(1, 3); },
         [](const Node& n) { return n.isVisible(); }},
        {"Hide", [] { return Hide::create(); }, [](const Node& n) { return !n.isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = Node::create();
        // Starting from 2 tells ScaleBy from ScaleTo: multiplying by 2 gives 4, while setting the
        // scale would give 2.
        if (std::string(c.what) == "ScaleBy") n->setScale(2);
        scene->addChild(n.get());
        n->runAction(c.make());
        // Steps 1.5 s through actions of at most 1 s, so the checks see the end value with the
        // extra time cut off.
        steps(3, 0.5f);
        EXPECT_TRUE(c.check(*n));
    }
}

// Two hops in 1 s make 0.25 s the middle of the first one. The height there is 40 x 4 x 0.5 x (1 -
// 0.5) = 40, the full jump, while the node has covered a quarter of its 100 sideways.
TEST_F(ActionTest, JumpAndBlinkFollowTheirFormulas) {
    node->runAction(JumpBy::create(1, {100, 0}, 40, 2));
    steps(1, 0.25f);  // the top of the first hop: f = 0.5
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);

    auto blinker = Node::create();
    scene->addChild(blinker.get());
    blinker->runAction(Blink::create(1, 2));  // slices of 0.5: hidden in the first half of each
    // At 0.2 s the node is in the hidden half of its first slice; at 0.3 s it is past 0.25 s and
    // shows again.
    steps(1, 0.2f);
    EXPECT_FALSE(blinker->isVisible());
    steps(1, 0.1f);
    EXPECT_TRUE(blinker->isVisible());
}

// Each move adds its own change to wherever the node is. If it set a position counted from its own
// start, the move that runs last would wipe out the other.
TEST_F(ActionTest, ConcurrentMovesAddUp) {
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(1, {0, 50}));
    steps(2, 0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

TEST_F(ActionTest, ClonesAreIndependentAndReversesUndo) {
    auto move = MoveBy::create(1, {10, 20});
    auto other = Node::create();
    scene->addChild(other.get());
    node->runAction(move);
    // A running action keeps its own progress and target, so the second node needs a clone and
    // cannot share the same object.
    other->runAction(move->clone());
    steps(2, 0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_EQ(other->getPosition(), Vec2(10, 20));

    auto there = Sequence::create(
        {ScaleBy::create(0.5f, 2), MoveBy::create(0.5f, {5, 5}), RotateBy::create(0.5f, 30)});
    // The way back undoes the steps in reverse order: rotation, move, scale. Both ways take 1.5 s
    // each, and the node returns to x = 10, where the first move left it, not to 0.
    node->runAction(Sequence::create({there, there->reverseTimed()}));
    steps(6, 0.5f);
    EXPECT_NEAR(node->getScale(), 1, 1e-5);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0, 1e-4);
    // reverse() gives null when there is no way to undo: MoveTo does not know where it will start,
    // and a sequence is refused when it holds a function call.
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {1, 1}), CallFunc::create([] {})})->reverse(), nullptr);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto a = RotateBy::create(1, 90);
    a->setTag(291);
    auto b = ScaleTo::create(1, 2);
    b->setTag(291);
    node->runAction(a);
    node->runAction(b);
    node->runAction(FadeOut::create(1));
    EXPECT_EQ(node->getActionByTag(291), a.get());
    node->stopActionByTag(291);
    // Two actions share the tag. The single stop takes the one added first, and the search then
    // finds the second.
    EXPECT_EQ(node->getActionByTag(291), b.get());
    node->stopAllActionsByTag(291);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    steps(1, 0.5f);
    // The rotation was stopped before the first step, so it has had no effect on the node.
    EXPECT_EQ(node->getRotation(), 0);
}

// Speed 2 turns 0.25 s into 0.5 s of the inner move, which is half of the way.
TEST_F(ActionTest, SpeedScalesOneActionsTime) {
    node->runAction(Speed::create(MoveBy::create(1, {100, 0}), 2));
    steps(1, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

TEST_F(ActionTest, AnEasedReverseUsesTheOppositeCurve) {
    auto eased = Ease::in(MoveBy::create(1, {100, 0}), 2);
    auto back = eased->reverse();
    ASSERT_TRUE(back);
    // reverse() returns a base type, so reading the curve takes a cast, which holds because the
    // reverse of an eased action is eased too.
    EXPECT_EQ(static_cast<Ease&>(*back).curve(), EaseCurve::Out);
    node->setPosition(100, 0);
    node->runAction(back);
    // The curve is swapped, not played backwards: running the first move in reverse would put the
    // node at 0.75 x 0.75 x 100 = 56.25 here, not at 50.
    steps(1, 0.25f);  // out of rate 2: sqrt(0.25) = 0.5 of the way back
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

}  // namespace
