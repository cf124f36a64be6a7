// The per-frame update of a battle's units: machine, effect countdown, slowing and damage
// over time, with shots hitting a neighbour. The frame must not allocate; the allocations
// per frame are counted through a replaced operator new and reported.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "bench/allocation_count.h"
#include "bench/units/bench_units.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"
#include "units/unit.h"

namespace {

// A tower that fires three charges 0.1 s apart and recharges for 0.3 s, burning and
// chilling what it hits; every unit is also hit by its neighbour.
constexpr const char* kDefinition = R"(<unit type="unit" unittype="tower" health="1000000000" velocity="30">
    <machine_unit start_state="readyfire">
        <transitions>
            <readyfire charge="charging"/>
            <charging ready="readyfire"/>
        </transitions>
        <params>
            <state_readyfire charge_volume="3" delay="0.1" havetarget="no"/>
            <state_charging duration="0.3"/>
        </params>
    </machine_unit>
    <effects>
        <positive damage="1" fireRate="2" fireTime="5" iceRate="1" iceTime="3" velocityRate="0.5" velocityTime="2"/>
    </effects>
</unit>)";

void BM_UnitUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchContent content("bench_tower.xml", kDefinition);

    QuietBoard board;
    std::vector<IntrusivePtr<Unit>> units;
    units.reserve(count);
    for (int i = 0; i < count; ++i) units.push_back(Unit::create(&board, "ini/units", "bench_tower.xml"));
    for (int i = 0; i < count; ++i) units[i]->capture_targets({units[(i + 1) % count]});
    // Warm-up: every buffer reaches its working size.
    for (int frame = 0; frame < 120; ++frame)
        for (auto& unit : units) unit->update(1.f / 60);

    long frames = 0;
    long before = allocationCount();
    for (auto _ : state) {
        for (auto& unit : units) unit->update(1.f / 60);
        ++frames;
    }
    long allocated = allocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? double(allocated) / double(frames) : 0;
    state.counters["units_per_s"] = benchmark::Counter(double(frames) * count, benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(board.damages);

    // Targets hold each other: let go of them before the units go.
    for (auto& unit : units) unit->capture_targets({});
    units.clear();
}
BENCHMARK(BM_UnitUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

// A death's event list of eight events, run in place by the unit (argument 0) or through the
// node extension's copying walk (argument 1), with the allocations per run counted.
void BM_DeathEventList(benchmark::State& state) {
    const bool copying = state.range(0) == 1;
    std::string events;
    for (int i = 0; i < 8; ++i) events += "<stopallaction/>";
    BenchContent content("bench_creep.xml",
                         "<unit><events><list name=\"on_die\">" + events + "</list></events></unit>");
    QuietBoard board;
    IntrusivePtr<Unit> unit = Unit::create(&board, "ini/units", "bench_creep.xml");
    const std::string name = "on_die";
    long runs = 0;
    long before = allocationCount();
    for (auto _ : state) {
        bool ran = copying ? unit->runEvent(name) : unit->runUnitEvent(name);
        benchmark::DoNotOptimize(ran);
        ++runs;
    }
    state.counters["allocs_per_run"] = runs ? double(allocationCount() - before) / double(runs) : 0;
    unit.reset();
}
BENCHMARK(BM_DeathEventList)->Arg(0)->Arg(1);

}  // namespace
