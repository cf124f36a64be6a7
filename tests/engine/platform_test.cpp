/*
 * Checks the platform layer together with the clock, the random source and the creation of
 * services. Work posted from any of the test's threads waits in a queue until the director steps,
 * and log lines, message boxes and opened addresses are recorded so that they can be compared.
 * Clock and random tests install their own sources and take them out again at the end, because
 * these are shared by the whole process.
 */
#include "engine/platform.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/clock.h"
#include "engine/file_service.h"
#include "engine/random.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

using PlatformTest = EngineTest;

TEST_F(PlatformTest, AQueueFilledFromFourThreadsIsDrainedInOrderOnTheMainThread) {
    Platform& platform = Platform::instance();
    constexpr int kPerThread = 500;
    std::vector<std::pair<int, int>> ran;  // (thread, sequence), touched only on the main thread
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                runOnMainThread([&, t, i] {
                    allOnMain = allOnMain && platform.isMainThread();
                    ran.emplace_back(t, i);
                });
        });
    }
    // Joining before the step means that all 2000 closures are queued when the drain begins.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty());  // nothing runs inside post
    director().step(0);
    ASSERT_EQ(ran.size(), 4u * kPerThread);
    EXPECT_TRUE(allOnMain);
    int next[4] = {};
    // Order is promised within each thread only, so every thread has its own counter and the
    // interleaving between threads is left open.
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;
}

TEST_F(PlatformTest, WorkPostedWhileDrainingRunsOnTheNextFrame) {
    int second = 0;
    // The inner closure is queued while the outer one runs. It waits a frame, so work that posts
    // itself again cannot keep one drain going forever.
    runOnMainThread([&] { runOnMainThread([&] { ++second; }); });
    director().step(0);
    EXPECT_EQ(second, 0);
    director().step(0);
    EXPECT_EQ(second, 1);
}

TEST_F(PlatformTest, EverythingThatLeavesTheCoreIsCaptured) {
    Platform& p = Platform::instance();
    std::vector<std::string> sunk;
    // The line arrives as a view, so the sink stores a copy of it.
    p.setLogSink([&](std::string_view line) { sunk.emplace_back(line); });
    log("hello");
    p.messageBox("Broken file", "Error");
    p.openUrl("https://example.org/");
    EXPECT_EQ(sunk, std::vector<std::string>{"hello"});
    // The sink is an addition: the platform's own record gets the line as well. Only the last
    // entry is compared, as earlier ones may exist.
    EXPECT_EQ(p.logLines().back(), "hello");
    // The call takes the text first and the title second, while the record holds the title first.
    EXPECT_EQ(p.messageBoxes(), (std::vector<MessageBoxRecord>{{"Error", "Broken file"}}));
    EXPECT_EQ(p.openedUrls(), std::vector<std::string>{"https://example.org/"});
    EXPECT_EQ(p.deviceLanguage(), "en");
}

TEST_F(PlatformTest, BackgroundAndForegroundNotificationsReachTheHandlersOnce) {
    Platform& p = Platform::instance();
    std::vector<std::string> calls;
    p.setBackgroundHandler([&] { calls.push_back("background"); });
    p.setForegroundHandler([&] { calls.push_back("foreground"); });
    p.notifyDidEnterBackground();
    // A repeated notification without a return to the foreground in between must not call the
    // handler again.
    p.notifyDidEnterBackground();
    p.notifyWillEnterForeground();
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST(Clock, LocalTimeComesFromTheInjectedClockAndZone) {
    struct Case {
        int64_t wall;
        int32_t offset;
        LocalTime expected;
    };
    // The last two fields are the weekday, with Sunday as 0, and the day of the year counted from
    // 0. 29 February is 31 + 28 = 59, and one second before the epoch is day 364 of 1969, a
    // Wednesday.
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 4, 0}},
        {951782400, 0, {2000, 2, 29, 0, 0, 0, 2, 59}},      // a leap day
        {1798761599, 3600, {2027, 1, 1, 0, 59, 59, 5, 0}},  // the zone moves it into a new year
        {-1, 0, {1969, 12, 31, 23, 59, 59, 3, 364}},
    };
    for (const Case& c : cases) {
        setClock(std::make_unique<ManualClock>(c.wall, c.offset));
        EXPECT_EQ(activeClock().localTime(), c.expected) << c.wall;
    }
    // Takes the manual clock out so that later tests do not run on its fixed time.
    setClock(nullptr);
}

TEST(Clock, ManualWallTimeKeepsTheFractionsOfItsSteps) {
    struct Case {
        double step;
        int steps;
        int64_t wall;  // whole seconds moved
    };
    // Wall time counts whole seconds, so 59 steps of 1/60 add nothing and the 60th adds one, even
    // where the rounded steps do not sum to exactly 1. Two steps of 2.75 make 5.5 and move it by
    // 5.
    const Case cases[] = {
        {1.0 / 60, 59, 0}, {1.0 / 60, 60, 1}, {1.0 / 60, 600, 10}, {1.0 / 3, 3, 1},
        {0.5, 3, 1},       {2.75, 2, 5},      {1e-3, 1000, 1},
    };
    for (const Case& c : cases) {
        ManualClock clock(100);
        for (int i = 0; i < c.steps; ++i) clock.advance(c.step);
        EXPECT_EQ(clock.wallSeconds(), 100 + c.wall) << c.step << " x " << c.steps;
        EXPECT_NEAR(clock.monotonicSeconds(), c.step * c.steps, 1e-9);
    }
    // Setting the wall time drops the fraction gathered so far.
    ManualClock clock(0);
    clock.advance(0.75);
    clock.setWallSeconds(10);
    // Had the 0.75 been kept, this step would make 1.25 and the clock would show 11.
    clock.advance(0.5);
    EXPECT_EQ(clock.wallSeconds(), 10);
}

TEST(Random, EngineDrawsGoThroughTheInstalledSource) {
    struct Fixed : RandomSource {
        double value = 0.5;
        double next01() override { return value; }
    } fixed;
    setRandomSource(&fixed);
    // The draw is spread over the ten values 0 to 9: 0.5 * 10 gives 5, and 0.999999 * 10 is cut to
    // 9, so the upper bound can be reached but not passed.
    EXPECT_EQ(randomInt(0, 9), 5);
    fixed.value = 0.999999;
    EXPECT_EQ(randomInt(0, 9), 9);
    // About 3.999998, just below the upper bound.
    EXPECT_FLOAT_EQ(randomFloat(2, 4), 4 * 0.999999f - 2 * 0.999999f + 2);
    // The source is a local object held by address, so it has to be removed before the test
    // returns.
    setRandomSource(nullptr);
}

}  // namespace

namespace {

TEST(Services, ThreadsRacingForAFreshServiceShareOneInstance) {
    // Starts without an instance, so that the threads really compete to create the first one.
    eng::resetServices();
    // Sized in advance: each thread writes its own element, which needs no lock, and the results
    // are read after the joins.
    std::vector<eng::Platform*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &eng::Platform::instance(); });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, eng::Platform::current());
    eng::resetServices();
}

}  // namespace
