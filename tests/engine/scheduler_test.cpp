/*
 * Tests the scheduler with hand-fed frame times, so each expected count follows from the numbers
 * in the test. Timers are keyed by a target address and a name, while updates are keyed by the
 * target alone and ordered by priority. Targets need not be nodes: locals, and even the scheduler
 * itself, serve as keys. The last test builds two nodes in the same memory to show that state
 * belongs to the object and not to its address.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/node.h"

#include "engine_fixture.h"

using namespace eng;

namespace {

TEST(Scheduler, ATimerKeyedOnAPlainObjectFiresOnce) {
    Scheduler s;
    struct Plain {
    } target;
    int fired = 0;
    // Frames of 0.1 pass the 0.25 delay in the third update; the seven updates after it would show
    // any second firing.
    s.scheduleOnce(
        &target, "once", [&](float) { ++fired; }, 0.25f);
    EXPECT_TRUE(s.isScheduled(&target, "once"));
    for (int i = 0; i < 10; ++i) s.update(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(s.isScheduled(&target, "once"));
}

TEST(Scheduler, RepeatingTimersFireOnTimeAndCatchUpOverLongFrames) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<float> frames;
        int expected;
    };
    // Worked cases: 0.35 over an interval of 0.1 holds three whole intervals. A repeat of 2 allows
    // 1 + 2 firings, although a frame of 1.0 covers about ten intervals. With delay 0.5 and
    // interval 1 the firings fall at 0.5 and 1.5. Interval 0 fires once a frame, however long the
    // frame is.
    const Case cases[] = {
        {"first firing after one interval", 1, Scheduler::kRepeatForever, 0, {0.5f, 0.4f}, 0},
        {"every interval", 1, Scheduler::kRepeatForever, 0, {0.5f, 0.5f, 0.5f, 0.5f}, 2},
        {"a long frame covers several intervals", 0.1f, Scheduler::kRepeatForever, 0, {0.35f}, 3},
        {"repeat counts the firings after the first", 0.1f, 2, 0, {1.0f}, 3},
        {"delay comes first, then intervals", 1, Scheduler::kRepeatForever, 0.5f, {0.5f, 0.5f, 0.5f}, 2},
        {"every frame", 0, Scheduler::kRepeatForever, 0, {0.01f, 0.5f, 0.01f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scheduler s;
        int fired = 0;
        s.schedule(
            &s, "k", [&](float) { ++fired; }, c.interval, c.repeat, c.delay);
        for (float dt : c.frames) s.update(dt);
        EXPECT_EQ(fired, c.expected);
    }
}

TEST(Scheduler, SchedulingAKeyAgainReplacesTheTimer) {
    Scheduler s;
    int a = 0, b = 0;
    s.schedule(
        &s, "k", [&](float) { ++a; }, 0.1f);
    s.schedule(
        &s, "k", [&](float) { ++b; }, 0.1f);
    // One frame reaches the interval of both timers, so a surviving first timer would raise a.
    s.update(0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(s.timerCount(), 1u);
}

TEST(Scheduler, CallbacksMayUnscheduleAndScheduleSafely) {
    Scheduler s;
    int self = 0, other = 0, added = 0;
    // Only the addresses are used as targets, so the values may stay unset.
    int t1, t2;
    // The callback goes on using its captures after unscheduling itself, so the running function
    // must stay alive until it returns.
    s.schedule(&t1, "self", [&](float) {
        ++self;
        s.unschedule(&t1, "self");
        s.unschedule(&t2, "other");  // later in this frame
        s.schedule(
            &t1, "added", [&](float) { ++added; }, 0, 0, 0);  // starts next frame
    });
    s.schedule(&t2, "other", [&](float) { ++other; });
    s.update(0.1f);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(added, 0);
    s.update(0.1f);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
}

TEST(Scheduler, UpdatesRunByPriorityAndPausedTargetsWait) {
    Scheduler s;
    std::vector<int> order;
    int a, b, c;
    // Added out of priority order, so that running in order of insertion would fail the check;
    // lower numbers run first.
    s.scheduleUpdate(&a, 5, [&](float) { order.push_back(5); });
    s.scheduleUpdate(&b, -1, [&](float) { order.push_back(-1); });
    s.scheduleUpdate(&c, 0, [&](float) { order.push_back(0); });
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 5}));
    order.clear();
    // Two ways to fall silent: b stays registered but paused, c is removed, which leaves only
    // priority 5.
    s.pauseTarget(&b);
    s.unscheduleUpdate(&c);
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{5}));
    EXPECT_TRUE(s.isTargetPaused(&b));
}

TEST(Scheduler, TimeScaleMultipliesTheFrameTime) {
    Scheduler s;
    float seen = 0;
    s.scheduleUpdate(&s, 0, [&](float dt) { seen = dt; });
    s.setTimeScale(1.5f);
    s.update(0.2f);
    EXPECT_FLOAT_EQ(seen, 0.3f);
}

}  // namespace

namespace {

// Objects die and are born every frame in a battle; one born where a dead one lay must
// start with no timer, no update, no action and no pause of its predecessor, even when the
// predecessor's owner never told the scheduler or the action manager that it went.
TEST(ObjectNumbers, AnObjectBornAtAFreedAddressInheritsNothing) {
    eng::resetProcessState();
    // Placement new into one aligned buffer guarantees the same address twice; the price is that
    // destructors must be called by hand.
    alignas(Node) unsigned char storage[sizeof(Node)];
    Scheduler scheduler;
    ActionManager actions;

    Node* old = new (storage) Node();
    // The old node gets one of each kind of state, matched by the checks on the new node below.
    scheduler.schedule(
        old, "tick", [](float) {}, 1);
    scheduler.scheduleUpdate(old, 0, [](float) {});
    scheduler.pauseTarget(old);
    RefPtr<Action> wait = DelayTime::create(10);
    wait->setTag(7);
    actions.addAction(wait, old, true);
    old->~Node();  // no director: nobody is told

    Node* born = new (storage) Node();
    // Without equal addresses the remaining checks would pass while proving nothing.
    ASSERT_EQ(static_cast<void*>(born), static_cast<void*>(old));
    EXPECT_FALSE(scheduler.isScheduled(born, "tick"));
    EXPECT_FALSE(scheduler.hasUpdate(born));
    EXPECT_FALSE(scheduler.isTargetPaused(born));
    EXPECT_EQ(actions.getNumberOfRunningActions(born), 0u);
    EXPECT_EQ(actions.getActionByTag(7, born), nullptr);
    EXPECT_FALSE(actions.isTargetPaused(born));

    // The newcomer's own timer and action start fresh and run.
    int ticks = 0;
    scheduler.schedule(
        born, "tick", [&](float) { ++ticks; }, 1);
    // A pause inherited from the old node would leave ticks at 0.
    scheduler.update(1);
    EXPECT_EQ(ticks, 1);
    actions.addAction(DelayTime::create(1), born, false);
    EXPECT_EQ(actions.getNumberOfRunningActions(born), 1u);
    // As no director passes on the node's end, its timer and action are dropped by hand while the
    // node still exists.
    scheduler.forgetTarget(born);
    actions.removeAllActionsFromTarget(born);
    born->~Node();
}

}  // namespace
