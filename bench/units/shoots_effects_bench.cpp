// The marks that follow burning units, stepped with the map: each frame every mark checks
// its unit and follows it, and its flames play on. The frame must not allocate; the
// allocations per frame are counted and reported.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_count.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "engine/texture.h"
#include "markup/action_loader.h"
#include "markup/singlton.h"
#include "units/shoots_effects.h"
#include "units/unit.h"

namespace {

// Steps a scene of burning units through the director and compares the allocation counter before
// and after the timed loop.
void BM_FireMarksFollowTheirUnits(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::resetProcessState();
    auto sheet = eng::Texture::create(128, 32);
    // Any frame name gets the whole blank sheet, so no image is needed. The lookup refers to a
    // local and must not be called after this function returns.
    action_text::setFrameLookup([&sheet](const std::string&) {
        return eng::SpriteFrame::create(sheet.get(), eng::Rect(0, 0, 128, 32));
    });
    auto scene = eng::Scene::create();
    auto map = eng::Layer::create();
    scene->addChild(map.get());
    eng::Director& director = eng::Director::instance();
    director.runWithScene(scene);
    director.step(0);

    std::vector<IntrusivePtr<Unit>> units;
    std::vector<IntrusivePtr<eng::Node>> marks;
    for (int i = 0; i < count; ++i) {
        auto unit = Unit::create(nullptr, "", "");
        unit->setCurrentHealth(1);
        unit->getEffect().fireTotal = 1;
        // A grid of 100 units per row, 10 apart: unit 250 stands at (500, 20).
        unit->setPosition(eng::Vec2(float(i % 100) * 10, float(i / 100) * 10));
        map->addChild(unit.get());
        for (auto& node : ShootsEffectsCreate(unit.get(), unit.get(), "type:fire")) {
            map->addChild(node.get());
            marks.push_back(node);
        }
        units.push_back(unit);
    }
    // One second of game time runs before the counter is read, keeping first-use allocations out
    // of the result.
    for (int frame = 0; frame < 60; ++frame) director.step(1.f / 60);

    long frames = 0;
    long before = allocationCount();
    int moved = 0;
    for (auto _ : state) {
        // One unit moves per frame, starting with unit 1; with 2000 units, frame 2000 wraps round
        // to unit 0.
        ++moved;
        units[size_t(moved % count)]->setPositionX(float(moved % 1000));
        director.step(1.f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / double(frames) : 0;
    // Uses the number of nodes created, since a unit may get more than one.
    state.counters["marks_per_s"] =
        benchmark::Counter(double(frames) * double(marks.size()), benchmark::Counter::kIsRate);

    // Local references are dropped before the process state is reset.
    marks.clear();
    units.clear();
    map.reset();
    scene.reset();
    eng::resetProcessState();
}
BENCHMARK(BM_FireMarksFollowTheirUnits)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
