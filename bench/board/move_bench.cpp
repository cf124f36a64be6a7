// The cost of moving creeps along their lanes, per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_count.h"
#include "board/game_board.h"
#include "engine/service.h"
#include "markup/random.h"
#include "markup/singlton.h"
#include "units/mover.h"
#include "units/triple_route.h"
#include "units/unit.h"

namespace {

constexpr int kCreeps = 10000;

// Three routes of three lanes each, winding across a 2000 x 1200 map.
std::vector<TripleRoute> makeRoutes() {
    std::vector<TripleRoute> routes(3);
    for (int r = 0; r < 3; ++r) {
        float y0 = 200.0f + 400.0f * float(r);
        for (int i = 0; i <= 20; ++i) {
            float x = 100.0f * float(i);
            float y = y0 + ((i % 2) ? 150.0f : -150.0f);
            routes[size_t(r)].main.emplace_back(x, y);
            routes[size_t(r)].left.emplace_back(x, y + 12);
            routes[size_t(r)].right.emplace_back(x, y - 12);
        }
    }
    return routes;
}

const TripleRoute::Points& laneOf(const std::vector<TripleRoute>& routes, int i) {
    return routes[size_t(i % 3)].lane(RouteSubType(i / 3 % 3));
}

// The movers alone: each advances along its lane and reports its position into a plain
// array, as a unit's node would take it.
void BM_MoveTenThousandMovers(benchmark::State& state) {
    std::vector<TripleRoute> routes = makeRoutes();
    std::vector<Mover> movers(kCreeps);
    std::vector<eng::Vec2> positions(kCreeps);
    for (int i = 0; i < kCreeps; ++i) {
        Mover& m = movers[size_t(i)];
        m.setAllowAngles({0, 90, 180, 270});
        m.setAngleThresold(45);
        m.setVelocity(40.0f + float(i % 50));
        eng::Vec2* slot = &positions[size_t(i)];
        m.setOnChangePosition([slot](const eng::Vec2& p, const eng::Vec2&) { *slot = p; });
        m.setRoute(laneOf(routes, i));
    }
    long before = allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        for (Mover& m : movers) m.update(1.0f / 60);
        ++frames;
    }
    benchmark::DoNotOptimize(positions.data());
    double walked = 0;
    for (const eng::Vec2& p : positions) walked += p.x;
    state.counters["mean x"] = walked / kCreeps;
    state.counters["allocs/frame"] = double(allocationCount() - before) / double(frames);
    state.counters["creeps/s"] =
        benchmark::Counter(double(kCreeps) * double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveTenThousandMovers)->Unit(benchmark::kMicrosecond);

// Whole creeps on a board without a layer: the board's frame walks its parties and each
// unit runs its machine, movement, facing and z order.
void BM_BoardFrameTenThousandWalkingCreeps(benchmark::State& state) {
    eng::resetServices();
    seedRandom(1);
    IntrusivePtr<GameBoard> board = GameBoard::create();
    board->setCreepsRoutes(makeRoutes());
    std::vector<IntrusivePtr<Unit>> creeps;
    const auto& routes = board->getCreepsRoutes();
    for (int i = 0; i < kCreeps; ++i) {
        IntrusivePtr<Unit> creep = Unit::create(board.get(), "", "");
        creep->getMover().setAllowAngles({0, 90, 180, 270});
        creep->getMover().setAngleThresold(45);
        creep->getMover().setVelocity(40.0f + float(i % 50));
        creep->getMover().setDefaultVelocity(40.0f + float(i % 50));  // the unit restores it each frame
        creep->getMover().setRoute(laneOf(routes, i));
        creep->start(MachineUnit::kStateMove);  // no definition file declares the move transition here
        board->addUnit(creep);
        creeps.push_back(creep);
    }
    board->update(1.0f / 60);  // the scratch list grows once
    long before = allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        board->update(1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocationCount() - before) / double(frames);
    state.counters["creeps/s"] =
        benchmark::Counter(double(kCreeps) * double(frames), benchmark::Counter::kIsRate);
    double walked = 0;
    for (const auto& creep : creeps) walked += creep->getPositionX();
    state.counters["mean x"] = walked / kCreeps;
    creeps.clear();
    board.reset();
    resetSingletons();
    eng::resetServices();
}
BENCHMARK(BM_BoardFrameTenThousandWalkingCreeps)->Unit(benchmark::kMicrosecond);

}  // namespace
