// The per-frame update of a battle's units: machine, effect countdown, slowing and damage
// over time, with shots hitting a neighbour. The frame must not allocate; the allocations
// per frame are counted through a replaced operator new and reported.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include <unistd.h>

#include "bench/units/allocation_count.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"
#include "units/unit.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

long allocationCount() {
    return allocations.load();
}

// The replaced pair allocates with malloc, so free is the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

class QuietBoard : public UnitBoard {
public:
    bool updateUnitSkills(Unit*, float) override { return false; }
    void onDamage(Unit*, Unit*, float) override { ++damages; }
    void onKill(Unit*, Unit*) override {}
    void death(Unit*) override {}
    void applyDamageBySector(Unit*) override {}
    void createEffect(Unit*, Unit*, const std::string&) override {}
    void addObject(eng::Node*, int) override {}
    void removeObject(eng::Node*) override {}
    void getTargetsByRadius(Unit*, std::vector<IntrusivePtr<Unit>>&, const eng::Vec2&, float) override {}
    void addUnit(const IntrusivePtr<Unit>&) override {}
    void removeBullet(Unit*) override {}
    IntrusivePtr<Unit> createActiveSkillUnit(const std::string&, const eng::Vec2&, float, int) override {
        return nullptr;
    }
    bool checkPointOnRoute(const eng::Vec2&, float, int) const override { return false; }
    int getStartHealth() const override { return 0; }
    void setHealth(int) override {}
    void setWaitAfterLose(bool) override {}
    void shake(float) override {}
    long damages = 0;
};

void BM_UnitUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::resetServices();
    auto root =
        std::filesystem::temp_directory_path() / ("redoubt_units_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "ini/units");
    std::ofstream(root / "ini/units/bench_tower.xml") << kDefinition;
    eng::FileService::instance().setResourceRoot(root.string());

    QuietBoard board;
    std::vector<IntrusivePtr<Unit>> units;
    units.reserve(count);
    for (int i = 0; i < count; ++i) units.push_back(Unit::create(&board, "ini/units", "bench_tower.xml"));
    for (int i = 0; i < count; ++i) units[i]->capture_targets({units[(i + 1) % count]});
    // Warm-up: every buffer reaches its working size.
    for (int frame = 0; frame < 120; ++frame)
        for (auto& unit : units) unit->update(1.f / 60);

    long frames = 0;
    long before = allocations.load();
    for (auto _ : state) {
        for (auto& unit : units) unit->update(1.f / 60);
        ++frames;
    }
    long allocated = allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? double(allocated) / double(frames) : 0;
    state.counters["units_per_s"] = benchmark::Counter(double(frames) * count, benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(board.damages);

    // Targets hold each other: let go of them before the units go.
    for (auto& unit : units) unit->capture_targets({});
    units.clear();
    resetSingletons();
    eng::resetServices();
    xmlLoader::clearFileCache();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_UnitUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

// A death's event list of eight events, run in place by the unit (argument 0) or through the
// node extension's copying walk (argument 1), with the allocations per run counted.
void BM_DeathEventList(benchmark::State& state) {
    const bool copying = state.range(0) == 1;
    eng::resetServices();
    auto root =
        std::filesystem::temp_directory_path() / ("redoubt_units_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "ini/units");
    std::string events;
    for (int i = 0; i < 8; ++i) events += "<stopallaction/>";
    std::ofstream(root / "ini/units/bench_creep.xml")
        << "<unit><events><list name=\"on_die\">" << events << "</list></events></unit>";
    eng::FileService::instance().setResourceRoot(root.string());
    QuietBoard board;
    IntrusivePtr<Unit> unit = Unit::create(&board, "ini/units", "bench_creep.xml");
    const std::string name = "on_die";
    long runs = 0;
    long before = allocations.load();
    for (auto _ : state) {
        bool ran = copying ? unit->runEvent(name) : unit->runUnitEvent(name);
        benchmark::DoNotOptimize(ran);
        ++runs;
    }
    state.counters["allocs_per_run"] = runs ? double(allocations.load() - before) / double(runs) : 0;
    unit.reset();
    resetSingletons();
    eng::resetServices();
    xmlLoader::clearFileCache();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_DeathEventList)->Arg(0)->Arg(1);

}  // namespace
