// One target refresh between the two parties: 100 towers against N creeps spread over a
// 2000 x 1200 map on 3-lane routes, then the N creeps against the towers. The creeps
// step forward between refreshes, so towers lose and gain targets as in a battle.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_count.h"
#include "markup/config.h"
#include "markup/random.h"
#include "units/target_rules.h"
#include "units/unit.h"

namespace {
constexpr float kMapWidth = 2000;
constexpr float kMapHeight = 1200;
constexpr int kTowers = 100;
constexpr int kRoutes = 6;

struct Battle {
    TargetAssignment::UnitList towers;
    TargetAssignment::UnitList creeps;
    TargetRules rules{eng::Size(kMapWidth, kMapHeight), 0.75f};

    explicit Battle(int creepCount) {
        seedRandom(1);
        for (int i = 0; i < kTowers; ++i) {
            IntrusivePtr<Unit> tower = Unit::create(nullptr, "", "");
            tower->setType(kUnitTypeTower);
            tower->setRadius(150);
            tower->setProperty("maxtargets", i % 4 == 0 ? "3" : "1");
            // In rows between the routes.
            tower->setPosition({100 + float(i % 20) * 90, 150 + float(i / 20) * 200});
            towers.push_back(tower);
        }
        for (int i = 0; i < creepCount; ++i) {
            IntrusivePtr<Unit> creep = Unit::create(nullptr, "", "");
            creep->setType(kUnitTypeCreep);
            creep->setProperty("health", "100");
            float lane = float(i % 3 - 1) * 10;
            float route = 100 + float((i / 3) % kRoutes) * 200;
            creep->setPosition({randomUnit() * kMapWidth, route + lane});
            creeps.push_back(creep);
        }
    }
    void walk() {
        for (const IntrusivePtr<Unit>& creep : creeps) {
            eng::Vec2 p = creep->getPosition();
            p.x = p.x + 7 > kMapWidth ? 0 : p.x + 7;
            creep->setPosition(p);
        }
    }
};

void BM_TargetAssignment(benchmark::State& state) {
    Battle battle(int(state.range(0)));
    TargetAssignment assignment;
    // The first refreshes grow the buffers (the assignment's, each machine's two event
    // queues).
    for (int warm = 0; warm < 3; ++warm) {
        assignment.assign(battle.creeps, battle.towers, battle.rules);
        assignment.assign(battle.towers, battle.creeps, battle.rules);
    }
    long allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.walk();
        long before = allocationCount();
        state.ResumeTiming();
        assignment.assign(battle.creeps, battle.towers, battle.rules);
        assignment.assign(battle.towers, battle.creeps, battle.rules);
        allocated += allocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // A steady refresh allocates nothing (bar a target list growing to a larger count).
    state.counters["allocs_per_refresh"] = double(allocated) / double(state.iterations());
}
BENCHMARK(BM_TargetAssignment)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
