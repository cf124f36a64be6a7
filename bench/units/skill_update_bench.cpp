// The per-frame update of units carrying passive skills: a medic healing its neighbours, a
// sniper cycling through its aim, and a shield counter, run through the board's skill
// rule. The frame must not allocate; the allocations per frame are reported.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_count.h"
#include "bench/units/bench_units.h"
#include "units/unit.h"

namespace {

constexpr const char* kDefinition = R"(<unit type="unit" unittype="creep" health="1000">
    <machine_unit start_state="sleep"><transitions>
        <sleep move="move"/><sleep stop="stop"/><move stop="stop"/><stop move="move"/></transitions>
    </machine_unit>
    <skills>
        <medic frequence="0.5" duration="0.2" health="1" radius="100" maxtargets="4"/>
        <sniper delay="0.2" prepare="0.1" colling="0.3" radius="100"><effects><positive damage="1"/></effects></sniper>
        <skillcounter time="1" timeactive="0.5" skilltype="shield" skillvalue="0.5"/>
    </skills>
</unit>)";

// Runs the skills as the battle board does and hands each unit its eight neighbours.
class SkillBoard : public QuietBoard {
public:
    bool updateUnitSkills(Unit* unit, float dt) override { return updatePassiveSkills(unit, dt); }
    void getTargetsByRadius(Unit* unit, std::vector<IntrusivePtr<Unit>>& out, const eng::Vec2&,
                            float) override {
        std::size_t i = static_cast<std::size_t>(unit->getTag());
        for (std::size_t k = 1; k <= 8; ++k) out.push_back((*units)[(i + k) % units->size()]);
    }
    std::vector<IntrusivePtr<Unit>>* units = nullptr;
};

void BM_SkillUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchContent content("bench_medic.xml", kDefinition);

    SkillBoard board;
    std::vector<IntrusivePtr<Unit>> units;
    board.units = &units;
    units.reserve(count);
    for (int i = 0; i < count; ++i) {
        units.push_back(Unit::create(&board, "ini/units", "bench_medic.xml"));
        units.back()->setTag(i);
        units.back()->stop();
    }
    // Warm-up: every buffer reaches its working size.
    for (int frame = 0; frame < 120; ++frame)
        for (auto& unit : units) unit->update(1.f / 60);

    long frames = 0;
    long before = allocationCount();
    for (auto _ : state) {
        // Everyone is injured again, so the medics always find work.
        for (auto& unit : units) unit->setCurrentHealth(500);
        for (auto& unit : units) unit->update(1.f / 60);
        ++frames;
    }
    long allocated = allocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? double(allocated) / double(frames) : 0;
    state.counters["units_per_s"] = benchmark::Counter(double(frames) * count, benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(board.damages);

    // Snipers hold targets that hold skills: let go of them before the units go.
    for (auto& unit : units) unit->clear();
    units.clear();
}
BENCHMARK(BM_SkillUpdate)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
