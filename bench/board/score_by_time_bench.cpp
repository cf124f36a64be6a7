// The fuel clock's frame while the tank is full: it holds the countdown without rewriting
// it, and saves the time once a second, against rewriting both on every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/allocation_count.h"
#include "board/score_by_time.h"
#include "board/score_counter.h"
#include "engine/clock.h"
#include "engine/file_service.h"
#include "engine/service.h"

namespace {
constexpr float kFrame = 1.0f / 60;

ScoreByTime& fullClock() {
    eng::resetProcessState();
    auto folder = std::filesystem::temp_directory_path() / "redoubt_fuel_bench";
    std::filesystem::create_directories(folder);
    eng::FileService::instance().setWritablePath(folder.string() + "/");
    eng::setClock(std::make_unique<eng::ManualClock>(1767225600));
    ScoreByTime& clock = ScoreByTime::shared();  // a first start fills the tank
    return clock;
}

void report(benchmark::State& state, long before, int64_t frames) {
    state.counters["allocs/frame"] = double(allocationCount() - before) / double(frames);
}

void BM_FuelClockFrameWhileFull(benchmark::State& state) {
    ScoreByTime& clock = fullClock();
    long before = allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        clock.update(kFrame);
        ++frames;
    }
    report(state, before, frames);
    eng::resetProcessState();
}
BENCHMARK(BM_FuelClockFrameWhileFull);

// What the frame costs when it sets the full countdown and saves the time every frame.
void BM_FuelClockFrameRewritingEveryFrame(benchmark::State& state) {
    ScoreByTime& clock = fullClock();
    ScoreCounter& counter = ScoreCounter::shared();
    long before = allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        counter.setMoney(ScoreCounter::kFuelCountdown, clock.getRefillDelay(), true);
        clock.savetime();
        clock.update(kFrame);
        ++frames;
    }
    report(state, before, frames);
    eng::resetProcessState();
}
BENCHMARK(BM_FuelClockFrameRewritingEveryFrame);
}  // namespace
