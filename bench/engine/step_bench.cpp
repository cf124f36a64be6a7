// The cost of one director frame.
#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace {

// 10,000 nodes under one layer, each moving back and forth forever.
void BM_StepTenThousandNodesWithActions(benchmark::State& state) {
    eng::resetServices();
    auto& d = eng::Director::instance();
    auto scene = eng::Scene::create();
    auto layer = eng::Layer::create();
    scene->addChild(layer.get());
    for (int i = 0; i < 10000; ++i) {
        auto n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        layer->addChild(n.get(), i % 7);
        // The reversed copy brings the node back to where it began, so it doesn't drift however
        // many frames the bench runs. Durations go from 1.0 to 1.9 seconds in steps of 0.1, which
        // spreads the turning points over different frames.
        auto there = eng::MoveBy::create(1.0f + static_cast<float>(i % 10) * 0.1f, {50, 20});
        n->runAction(eng::RepeatForever::create(eng::Sequence::create({there, there->reverseTimed()})));
    }
    d.runWithScene(scene);
    // A zero-length step ahead of the timed loop keeps the new scene's first frame out of the
    // measurement.
    d.step(0);
    for (auto _ : state) d.step(1.0f / 60);
    state.counters["actions"] = static_cast<double>(d.actionManager().getNumberOfRunningActions());
    scene.reset();
    layer.reset();
    eng::resetServices();
}
BENCHMARK(BM_StepTenThousandNodesWithActions)->Unit(benchmark::kMicrosecond);

// 1,000 keyed timers on 100 plain targets, firing at different intervals.
void BM_StepThousandTimers(benchmark::State& state) {
    eng::resetServices();
    auto& d = eng::Director::instance();
    // Only the addresses matter, as the timers' targets; the ints are never read.
    static int targets[100];
    int fired = 0;
    // Ten timers land on each target, told apart by their text keys. Because 100 is a multiple of
    // 20, the timers of one target share an interval: 3, 103 and 903 all sit on target 3 and ask
    // for 0.2 seconds. Across targets the interval runs from 0.05 to 1 second.
    for (int i = 0; i < 1000; ++i)
        d.scheduler().schedule(
            &targets[i % 100], "timer" + std::to_string(i), [&](float) { ++fired; },
            0.05f * static_cast<float>(1 + i % 20));
    for (auto _ : state) d.step(1.0f / 60);
    benchmark::DoNotOptimize(fired);
    // The callbacks refer to the local `fired`, so the services holding them are reset while it
    // still exists.
    eng::resetServices();
}
BENCHMARK(BM_StepThousandTimers)->Unit(benchmark::kMicrosecond);

// The worst frame content can ask of a repeat: billions of runs of runs of an action that
// takes no time. The repeat ends within the frame, its runs bounded by the frame's budget.
void BM_StepARepeatOfNothingAskingForBillionsOfRuns(benchmark::State& state) {
    eng::resetServices();
    auto& d = eng::Director::instance();
    auto scene = eng::Scene::create();
    auto node = eng::Node::create();
    scene->addChild(node.get());
    d.runWithScene(scene);
    d.step(0);
    int64_t runs = 0;
    // The counts multiply to 1000 x 2147483647, about 2.1 million million runs; the callback
    // counts those that really happen.
    auto repeat =
        eng::Repeat::create(eng::Repeat::create(eng::CallFunc::create([&] { ++runs; }), 1000), 2147483647);
    for (auto _ : state) {
        // Each frame starts a fresh clone, so no progress carries over from the previous
        // iteration.
        node->runAction(repeat->clone());
        d.step(1.0f / 60);
    }
    state.counters["runs/frame"] = benchmark::Counter(double(runs) / double(state.iterations()));
    node.reset();
    scene.reset();
    eng::resetServices();
}
BENCHMARK(BM_StepARepeatOfNothingAskingForBillionsOfRuns)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// 10,000 nodes each running an eased move, scale or fade forever.
void BM_StepTenThousandEasedActions(benchmark::State& state) {
    eng::resetServices();
    auto& d = eng::Director::instance();
    auto scene = eng::Scene::create();
    const eng::EaseCurve curves[] = {eng::EaseCurve::InOut, eng::EaseCurve::BackOut,
                                     eng::EaseCurve::BounceOut, eng::EaseCurve::SineInOut,
                                     eng::EaseCurve::Bezier};
    for (int i = 0; i < 10000; ++i) {
        auto n = eng::Node::create();
        scene->addChild(n.get());
        eng::RefPtr<eng::ActionInterval> inner;
        // 3 and 5 share no factor, so kinds and curves meet in all 15 pairs before the pattern
        // repeats: node 7 gets a ScaleBy with BounceOut, node 8 a FadeTo with SineInOut.
        switch (i % 3) {
            case 0:
                inner = eng::MoveBy::create(1, {30, 10});
                break;
            case 1:
                inner = eng::ScaleBy::create(1, 1.5f);
                break;
            default:
                inner = eng::FadeTo::create(1, 40);
                break;
        }
        auto eased = eng::Ease::create(inner, curves[i % 5], {2, 0, 0.2f, 0.8f, 1});
        // One round takes 1.1 seconds, the eased second plus the pause, or about 66 of the frames
        // stepped below.
        n->runAction(
            eng::RepeatForever::create(eng::Sequence::create({eased, eng::DelayTime::create(0.1f)})));
    }
    d.runWithScene(scene);
    d.step(0);
    for (auto _ : state) d.step(1.0f / 60);
    scene.reset();
    eng::resetServices();
}
BENCHMARK(BM_StepTenThousandEasedActions)->Unit(benchmark::kMicrosecond);

}  // namespace
