/*
 * Checks the queue that carries callbacks from other threads to the main thread. A push only
 * stores work, and a later pass, started by the director's step or by a direct update, runs it in
 * order. The runner, the director and its scheduler are shared by the whole process, so the
 * fixture resets that state before and after each test.
 */
#include "app/main_thread_func.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/service.h"
#include "markup/singlton.h"

namespace {

class MainThreadFuncTest : public ::testing::Test {
protected:
    void SetUp() override { eng::resetProcessState(); }
    void TearDown() override { eng::resetProcessState(); }
};

TEST_F(MainThreadFuncTest, DrainsPushesFromSeveralThreadsInTheirOrder) {
    auto& runner = MainThreadFunc::shared();
    EXPECT_TRUE(runner.isMainThread());
    constexpr int kThreads = 4, kEach = 500;
    // Each callback appends only to its own thread's list, and the callbacks run later inside step
    // on this thread, so the lists need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&runner, &seen, t] {
                EXPECT_FALSE(runner.isMainThread());
                for (int i = 0; i < kEach; ++i) runner.push_back([&seen, t, i] { seen[t].push_back(i); });
            });
        for (auto& thread : threads) thread.join();
    }
    EXPECT_EQ(runner.pending(), size_t(kThreads * kEach));
    // Nothing runs before the frame's pass.
    for (const auto& list : seen) EXPECT_TRUE(list.empty());

    eng::Director::instance().step(1.0f / 60);
    EXPECT_EQ(runner.pending(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kEach)) << "thread " << t;
        // Order is promised only within one thread; how the four threads interleave is not
        // checked.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(MainThreadFuncTest, WorkQueuedDuringThePassRunsInTheSamePass) {
    auto& runner = MainThreadFunc::shared();
    std::vector<int> order;
    runner.push_back([&] {
        order.push_back(1);
        runner.push_back([&] {
            order.push_back(3);
            runner.push_back([&] { order.push_back(4); });
        });
    });
    runner.push_back([&] { order.push_back(2); });
    runner.push_back(nullptr);  // an empty callback is not queued
    EXPECT_EQ(runner.pending(), 2u);
    // Two callbacks wait at the start. The first queues 3 behind the waiting 2, and 3 queues 4, so
    // this one call runs four.
    EXPECT_EQ(runner.update(), 4u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(runner.update(), 0u);
}

TEST_F(MainThreadFuncTest, ThePassRunsUnderItsSchedulerKeyUntilTheRunnerGoes) {
    auto& runner = MainThreadFunc::shared();
    auto& scheduler = eng::Director::instance().scheduler();
    EXPECT_TRUE(scheduler.isScheduled(&runner, MainThreadFunc::kSchedulerKey));
    // Kept only as a lookup key, since the runner must not be dereferenced after the reset.
    const void* old = &runner;
    eng::resetProcessState();  // the runner and the director go together
    EXPECT_FALSE(eng::Director::instance().scheduler().isScheduled(old, MainThreadFunc::kSchedulerKey));
    eng::Director::instance().step(1.0f / 60);  // no pass reaches the old runner
}

}  // namespace
