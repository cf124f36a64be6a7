// One whole board frame with creeps walking and towers shooting at them, against a bare loop
// that only moves the same points along the same routes.
//
// The board's figure is BM_BoardFrame/1000 over BM_BareMovement/1000 (the price of being a
// unit on a board rather than a point on a lane), and BM_BoardFrame/10000 over /1000 (how
// the frame grows with the creeps: target assignment walks every tower against every
// creep). The board plays a level of its own in a temporary content folder, on a layer that
// draws nothing, with a fixed seed and a clock that stands still, as a headless battle does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/allocation_count.h"
#include "board/game_board.h"
#include "board/headless_layer.h"
#include "engine/clock.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/config.h"
#include "markup/random.h"
#include "markup/singlton.h"
#include "markup/user_data.h"
#include "markup/xml_loader.h"
#include "units/mover.h"
#include "units/unit.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kTowers = 100;
constexpr int kRoutes = 3;

// Three routes of three lanes, winding across a 2000 x 1200 map; slow creeps, so none
// reaches the end while a benchmark runs.
std::string levelFile() {
    std::string routes;
    for (int r = 0; r < kRoutes; ++r) {
        float y0 = 200.0f + 400.0f * float(r);
        std::string lanes[3];
        for (int i = 0; i <= 20; ++i) {
            float x = 100.0f * float(i);
            float y = y0 + ((i % 2) ? 150.0f : -150.0f);
            for (int lane = 0; lane < 3; ++lane)
                lanes[lane] += "<p x=\"" + std::to_string(x) + "\" y=\"" +
                               std::to_string(y + float(lane == 1   ? 12
                                                        : lane == 2 ? -12
                                                                    : 0)) +
                               "\"/>";
        }
        routes += "<r name=\"" + std::to_string(r) + "\"><main>" + lanes[0] + "</main><left>" + lanes[1] +
                  "</left><right>" + lanes[2] + "</right></r>";
    }
    return "<level><normal healths=\"20\"/><routes>" + routes + "</routes><waves/></level>";
}

const char* kCreep = R"(<unit unittype="creep" health="1000000000" lifecost="0">
    <mover><params><allowangles value="0,90,180,270"/><thresold value="45"/></params></mover>
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><move stop="stop"/><stop move="move"/>
            <move die="death"/><stop die="death"/><death stop="sleep"/></transitions>
        <params><state_death duration="0.5"/></params>
    </machine_unit></unit>)";

const char* kTower = R"(<unit unittype="tower" radius="150" health="100">
    <machine_unit start_state="sleep">
        <transitions>
            <sleep seetarget="cocking"/><cocking ready="readyfire"/><readyfire charge="charging"/>
            <readyfire notarget="waittarget"/><charging ready="readyfire"/>
            <waittarget seetarget="readyfire"/><waittarget relax="relaxation"/><relaxation sleep="sleep"/>
        </transitions>
        <params><state_readyfire charge_volume="3" delay="0.2"/><state_cocking duration="0.1"/>
            <state_charging duration="0.4"/><state_waittarget duration="0.5"/>
            <state_relaxation duration="0.2"/></params>
    </machine_unit>
    <effects><positive damage="1"/></effects></unit>)";

float velocityOf(int i) {
    return 5.0f + float(i % 10);
}

// Creep i walks a lane from one of its first 12 points on, so the creeps are spread over
// the map from the first frame.
TripleRoute::Points laneOf(const std::vector<TripleRoute>& routes, int i) {
    const TripleRoute::Points& lane = routes[size_t(i % kRoutes)].lane(RouteSubType(i / kRoutes % 3));
    return TripleRoute::Points(lane.begin() + std::ptrdiff_t(i % 12), lane.end());
}

// A level on disk, loaded on a headless layer, with `creeps` creeps spread along the lanes
// and the towers beside the routes.
class BoardScene {
public:
    explicit BoardScene(int creeps) {
        eng::resetProcessState();
        eng::setClock(std::make_unique<eng::ManualClock>());
        root_ =
            std::filesystem::temp_directory_path() / ("redoubt_board_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "ini/maps");
        std::filesystem::create_directories(root_ / "ini/units");
        write("ini/maps/map0.xml", levelFile());
        write("ini/units/creep.xml", kCreep);
        write("ini/units/tower.xml", kTower);
        eng::FileService::instance().setResourceRoot(root_.string());
        UserData::shared().open((root_ / "xmlfile_pugi.xml").string());
        Config::shared().set("levelMapSize", "2000x1200");
        Config::shared().set("isometricValue", "1");
        seedRandom(1);

        board = GameBoard::create();
        layer_ = std::make_unique<HeadlessLayer>(board.get(), HeadlessLayer::WaveCall::kManual);
        board->setLayer(layer_.get());
        board->loadLevel(0, kGameModeNormal);
        const auto& routes = board->getCreepsRoutes();
        for (int i = 0; i < creeps; ++i) {
            IntrusivePtr<Unit> creep = Unit::create(board.get(), "ini/units", "creep.xml");
            TripleRoute::Points lane = laneOf(routes, i);
            creep->getMover().setVelocity(velocityOf(i));
            creep->getMover().setDefaultVelocity(velocityOf(i));
            creep->setPosition(lane.front());
            creep->getMover().setRoute(lane);
            creep->move();
            board->addUnit(creep);
        }
        for (int t = 0; t < kTowers; ++t) {
            IntrusivePtr<Unit> tower = Unit::create(board.get(), "ini/units", "tower.xml");
            float y0 = 200.0f + 400.0f * float(t % kRoutes);
            tower->setPosition({60.0f + 19.0f * float(t), y0});
            board->addUnit(tower);
        }
        // The scratch lists and the assignment's arrays grow once.
        for (int i = 0; i < 12; ++i) board->update(kDt);
    }
    ~BoardScene() {
        board->clear();
        layer_.reset();
        board.reset();
        eng::resetProcessState();
        std::filesystem::remove_all(root_);
    }

    IntrusivePtr<GameBoard> board;

private:
    void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

    std::filesystem::path root_;
    std::unique_ptr<HeadlessLayer> layer_;
};

void BM_BoardFrame(benchmark::State& state) {
    const int creeps = int(state.range(0));
    BoardScene scene(creeps);
    GameBoard& board = *scene.board;
    long before = allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        board.update(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocationCount() - before) / double(frames);
    state.counters["creeps"] = double(board.getParty(GameBoard::kPartyCreeps).size());
    size_t aiming = 0;
    for (const auto& unit : board.getParty(GameBoard::kPartyDefenders))
        aiming += unit->targets().empty() ? 0 : 1;
    state.counters["towers aiming"] = double(aiming);
}
BENCHMARK(BM_BoardFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same points along the same lanes at the same speeds, and nothing else.
void BM_BareMovement(benchmark::State& state) {
    const int count = int(state.range(0));
    BoardScene scene(0);
    const auto& routes = scene.board->getCreepsRoutes();
    std::vector<Mover> movers(static_cast<size_t>(count));
    std::vector<eng::Vec2> positions(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Mover& m = movers[size_t(i)];
        m.setAllowAngles({0, 90, 180, 270});
        m.setAngleThresold(45);
        m.setVelocity(velocityOf(i));
        eng::Vec2* slot = &positions[size_t(i)];
        m.setOnChangePosition([slot](const eng::Vec2& p, const eng::Vec2&) { *slot = p; });
        TripleRoute::Points lane = laneOf(routes, i);
        m.setLocation(lane.front());
        m.setRoute(lane);
    }
    for (auto _ : state) {
        for (Mover& m : movers) m.update(kDt);
        benchmark::DoNotOptimize(positions.data());
    }
}
// /10000 shows how much of the growth of the board frame the bare movement shares.
BENCHMARK(BM_BareMovement)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
