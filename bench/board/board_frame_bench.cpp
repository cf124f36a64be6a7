// The board on the demo campaign's first level with a mixed defence: every place holds a
// tower at its last level (gun, rocket, cannon and ice in turn), with bullets, shells and
// frost in flight, and creeps of every earth kind spread along the level's lanes.
//
// The figures, each set against another of the same run:
// - BM_BoardFrame/1000 over BM_BareMovement/1000: the price of being a unit on a board rather
//   than a point on a lane (target 10 times);
// - BM_BoardFrame/10000 over /1000: how the frame grows with the creeps (target 11 times);
// - BM_CreepsDyingInOneFrame/10, /100, /500: the frame in which that many creeps die;
// - BM_CampaignLevelUnderTheAutomaticPlayer: a whole battle of the first level;
// - the counters "allocs/frame" and "files/frame" (zero on the walk), and "refresh" (the
//   target refresh interval after the run: 0.1 s while frames stay smooth).
// The battle runs as redoubt-run runs it (headless, a fixed seed); the automatic player's
// level runs on the machine's clock, to show the refresh interval after a smooth run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/allocation_count.h"
#include "bench/board/file_open_count.h"
#include "board/game_board.h"
#include "engine/service.h"
#include "markup/macros.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"
#include "tools/run/battle_run.h"
#include "tools/run/headless_launch.h"
#include "units/bullet.h"
#include "units/mover.h"
#include "units/unit.h"

namespace {

constexpr float kDt = 1.0f / 60;
const char* const kTowers[] = {"gun", "rocket", "cannon", "ice"};
const char* const kCreeps[] = {"soldier", "runner", "tank", "medic", "shieldbearer", "juggernaut"};

// Slow enough that no creep reaches the end of its lane while a benchmark runs.
float velocityOf(int i) {
    return 2.0f + float(i % 10) * 0.3f;
}

// A fresh process, as a new redoubt-run starts from.
void resetProcess() {
    resetSingletons();
    eng::resetServices();
    macros::clear();
    xmlLoader::clearFileCache();
}

// With the machine's own clock the board's load adaptation sees each frame's real cost, and
// the refresh interval stays at 0.1 s only while no frame runs slow. Otherwise frames cost
// no clock time, so the frame figures compare the same refresh rate.
RunOptions campaignOptions(const std::string& writable, bool autoPlay) {
    RunOptions options;
    options.realClock = autoPlay;
    options.data = REDOUBT_CONTENT_DIR;
    options.writable = writable;
    options.autoPlay = autoPlay;
    options.waves = HeadlessLayer::WaveCall::kManual;
    for (const char* tower : kTowers)
        options.user.emplace_back(std::string("tower_upgrade_level") + tower, "5");
    return options;
}

// The earth lanes of the level, each from one of its first points on, so that the creeps
// are spread over the map from the first frame.
std::vector<TripleRoute::Points> earthLanes(const GameBoard& board) {
    std::vector<TripleRoute::Points> lanes;
    for (const TripleRoute& route : board.getCreepsRoutes()) {
        if (route.type != kUnitLayerEarth) continue;
        for (RouteSubType sub : {kRouteSubTypeMain, kRouteSubTypeLeft, kRouteSubTypeRight})
            if (route.lane(sub).size() > 8) lanes.push_back(route.lane(sub));
    }
    return lanes;
}

TripleRoute::Points laneOf(const std::vector<TripleRoute::Points>& lanes, int i) {
    const TripleRoute::Points& lane = lanes[size_t(i) % lanes.size()];
    size_t from = size_t(i / int(lanes.size())) % (lane.size() / 2);
    return TripleRoute::Points(lane.begin() + std::ptrdiff_t(from), lane.end());
}

// The first level loaded, every place built on and raised to level 5.
class CampaignScene {
public:
    explicit CampaignScene(bool autoPlay = false) {
        resetProcess();
        folder_ = std::make_unique<TemporaryFolder>();
        RunOptions options = campaignOptions(folder_->path(), autoPlay);
        run_ = std::make_unique<BattleRun>(options, CommandFile());
        launchHeadless({options.data, options.writable, options.language, options.seed, options.user});
        std::string error;
        loaded = run_->load(error);
    }
    ~CampaignScene() {
        for (auto party : {GameBoard::kPartyCreeps, GameBoard::kPartyDefenders})
            for (const auto& unit : board().getParty(party)) unit->releaseHeldUnits();
        board().clear();
        run_.reset();
        resetProcess();
    }

    GameBoard& board() { return run_->board(); }
    HeadlessLayer& layer() { return run_->layer(); }
    BattleRun& run() { return *run_; }

    void buildDefence() {
        std::vector<IntrusivePtr<TowerPlace>> places = layer().getTowerPlaces();
        for (size_t i = 0; i < places.size(); ++i) {
            IntrusivePtr<Unit> tower = board().createTower(kTowers[i % 4], places[i].get(), false);
            for (int level = 2; tower && level <= 5; ++level)
                tower = board().upgradeTower(tower, true, false);
        }
    }
    // Creeps that take hits without dying and cost no lives.
    void addCreeps(int count, float rate = 1e6f) {
        std::vector<TripleRoute::Points> lanes = earthLanes(board());
        for (int i = 0; i < count; ++i) {
            IntrusivePtr<Unit> creep = board().buildCreep(kCreeps[i % 6]);
            TripleRoute::Points lane = laneOf(lanes, i);
            creep->setRate(rate);
            creep->setLifeCost(0);
            creep->getMover().setVelocity(velocityOf(i));
            creep->getMover().setDefaultVelocity(velocityOf(i));
            creep->setPosition(lane.front());
            creep->getMover().setRoute(lane);
            creep->move();
            board().addUnit(creep);
        }
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) layer().update(kDt);
    }
    size_t bulletsInFlight() {
        size_t count = 0;
        for (const auto& unit : board().getParty(GameBoard::kPartyDefenders))
            count += dynamic_cast<Bullet*>(unit.get()) ? 1 : 0;
        return count;
    }

    bool loaded = false;

private:
    std::unique_ptr<TemporaryFolder> folder_;
    std::unique_ptr<BattleRun> run_;
};

// Counts allocations and file opens over the timed frames.
class FrameCounters {
public:
    FrameCounters() : allocations_(allocationCount()), files_(fileOpenCount()) {}
    void report(benchmark::State& state, int64_t frames) const {
        state.counters["allocs/frame"] = double(allocationCount() - allocations_) / double(frames);
        state.counters["files/frame"] = double(fileOpenCount() - files_) / double(frames);
    }

private:
    long allocations_, files_;
};

void BM_BoardFrame(benchmark::State& state) {
    CampaignScene scene;
    if (!scene.loaded) return state.SkipWithError("the campaign's first level does not load");
    scene.buildDefence();
    scene.addCreeps(int(state.range(0)));
    // The towers find their targets and the first bullets fly; the scratch lists grow.
    scene.frames(120);
    GameBoard& board = scene.board();
    FrameCounters counters;
    int64_t frames = 0;
    for (auto _ : state) {
        board.update(kDt);
        ++frames;
    }
    counters.report(state, frames);
    state.counters["creeps"] = double(board.getParty(GameBoard::kPartyCreeps).size());
    state.counters["bullets"] = double(scene.bulletsInFlight());
    state.counters["refresh"] = board.getTargetRefreshInterval();
}
BENCHMARK(BM_BoardFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same points along the same lanes at the same speeds, and nothing else.
void BM_BareMovement(benchmark::State& state) {
    const int count = int(state.range(0));
    CampaignScene scene;
    if (!scene.loaded) return state.SkipWithError("the campaign's first level does not load");
    std::vector<TripleRoute::Points> lanes = earthLanes(scene.board());
    std::vector<Mover> movers(static_cast<size_t>(count));
    std::vector<eng::Vec2> positions(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Mover& m = movers[size_t(i)];
        m.setAllowAngles({0, 90, 180, 270});
        m.setAngleThresold(45);
        m.setVelocity(velocityOf(i));
        eng::Vec2* slot = &positions[size_t(i)];
        m.setOnChangePosition([slot](const eng::Vec2& p, const eng::Vec2&) { *slot = p; });
        TripleRoute::Points lane = laneOf(lanes, i);
        m.setLocation(lane.front());
        m.setRoute(lane);
    }
    for (auto _ : state) {
        for (Mover& m : movers) m.update(kDt);
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(BM_BareMovement)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The frame in which `range(0)` creeps die at once, among 500 that walk on, under the same
// defence: their deaths are classified, paid, scored and their death states begin.
void BM_CreepsDyingInOneFrame(benchmark::State& state) {
    const int dying = int(state.range(0));
    CampaignScene scene;
    if (!scene.loaded) return state.SkipWithError("the campaign's first level does not load");
    scene.buildDefence();
    scene.addCreeps(500);
    scene.frames(60);
    GameBoard& board = scene.board();
    for (auto _ : state) {
        state.PauseTiming();
        // The last ones' deaths are over: the board holds the walkers and the new creeps.
        scene.frames(60);
        scene.addCreeps(dying, 1);
        std::vector<IntrusivePtr<Unit>> doomed;
        const auto& creeps = board.getParty(GameBoard::kPartyCreeps);
        doomed.assign(creeps.end() - dying, creeps.end());
        for (const auto& creep : doomed) creep->setCurrentHealth(0);
        state.ResumeTiming();
        board.update(kDt);
    }
    state.counters["dying"] = double(dying);
}
BENCHMARK(BM_CreepsDyingInOneFrame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The first level from its load to its end, played by the automatic player.
void BM_CampaignLevelUnderTheAutomaticPlayer(benchmark::State& state) {
    int64_t frames = 0;
    long allocations = 0, files = 0;
    float refresh = 0;
    bool victory = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<CampaignScene>(true);
        if (!scene->loaded) return state.SkipWithError("the campaign's first level does not load");
        long allocationsBefore = allocationCount(), filesBefore = fileOpenCount();
        state.ResumeTiming();
        BattleReport report = scene->run().play();
        state.PauseTiming();
        allocations += allocationCount() - allocationsBefore;
        files += fileOpenCount() - filesBefore;
        frames += int64_t(scene->run().frames());
        refresh = scene->board().getTargetRefreshInterval();
        victory = report.result == BattleReport::Result::kVictory;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["per frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = double(allocations) / double(frames);
    state.counters["files/frame"] = double(files) / double(frames);
    state.counters["refresh"] = refresh;
    state.counters["victory"] = victory ? 1 : 0;
}
BENCHMARK(BM_CampaignLevelUnderTheAutomaticPlayer)->Unit(benchmark::kMillisecond);

// A rocket's missile built from its definition, as a shot builds it: from the document the
// level's load parsed, against a copy of that document per missile.
void BM_BulletFromItsDefinition(benchmark::State& state) {
    CampaignScene scene;
    if (!scene.loaded) return state.SkipWithError("the campaign's first level does not load");
    const bool copied = state.range(0) == 1;
    const std::string path = "ini/units/rocket_missile.xml";
    long before = allocationCount();
    for (auto _ : state) {
        IntrusivePtr<Unit> missile = IntrusivePtr<Unit>::adopt(new Bullet());
        if (copied) {
            missile->init(&scene.board(), "", "");
            missile->NodeExt::load(path);
        } else {
            missile->init(&scene.board(), "", path);
        }
        benchmark::DoNotOptimize(missile->getRadius());
    }
    state.counters["allocs/missile"] = double(allocationCount() - before) / double(state.iterations());
    state.SetLabel(copied ? "document copied" : "cached document");
}
BENCHMARK(BM_BulletFromItsDefinition)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
