// The level map on the demo pack: a frame of the map while it glides after a drag (what the
// map does every frame), and rebuilding its flags and paths (what a return after a victory
// does once), with the allocations of each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle_ui/score_layer.h"
#include "bench/allocation_count.h"
#include "board/score_by_time.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/config.h"
#include "markup/launch_macros.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "meta/map_layer.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The demo pack's map with `passed` levels passed, running, on a clock that stands still.
class DemoMap {
public:
    explicit DemoMap(int passed) {
        eng::resetProcessState();
        eng::setClock(std::make_unique<eng::ManualClock>());
        writable_ =
            std::filesystem::temp_directory_path() / ("redoubt_map_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(writable_);
        auto& files = eng::FileService::instance();
        files.setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
        files.setWritablePath(writable_.string() + "/");
        auto& director = eng::Director::instance();
        director.setFrameSize({1366, 768});
        director.setDesignResolution({1366, 768}, eng::ResolutionPolicy::ShowAll);
        UserData::shared().level_setCountPassed(passed);
        for (int i = 0; i < passed; ++i) UserData::shared().level_setScoresByIndex(i, 3);
        applyConfigurationDefaults();
        ScoreByTime::shared();
        scene_ = MapLayer::scene();
        director.runWithScene(scene_);
        director.step(kDt);
        map_ = dynamic_cast<MapLayer*>(scene_->getMainLayer());
    }
    ~DemoMap() {
        scene_.reset();
        eng::resetProcessState();
        std::filesystem::remove_all(writable_);
    }
    MapLayer* map() const { return map_; }

private:
    std::filesystem::path writable_;
    IntrusivePtr<SmartScene> scene_;
    MapLayer* map_ = nullptr;
};

void BM_MapGlidingFrame(benchmark::State& state) {
    DemoMap demo(4);
    MapLayer* map = demo.map();
    auto& director = eng::Director::instance();
    long allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // A fresh fling every 60 frames keeps the map moving.
        if (frames % 60 == 0) {
            state.PauseTiming();
            map->scrollBegan({700, 300});
            map->scrollMoved({660, 300}, {-40, 0});
            map->scrollEnded();
            state.ResumeTiming();
        }
        long before = allocationCount();
        director.step(kDt);
        allocations += allocationCount() - before;
        ++frames;
    }
    state.counters["allocations/frame"] = double(allocations) / double(frames);
}
BENCHMARK(BM_MapGlidingFrame);

void BM_MapActivateLocations(benchmark::State& state) {
    DemoMap demo(int(state.range(0)));
    long allocations = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        long before = allocationCount();
        demo.map()->activateLocations();
        allocations += allocationCount() - before;
        ++runs;
    }
    state.counters["dots"] = double(demo.map()->getPathDots().size());
    state.counters["allocations/run"] = double(allocations) / double(runs);
}
BENCHMARK(BM_MapActivateLocations)->Arg(0)->Arg(4);

}  // namespace
