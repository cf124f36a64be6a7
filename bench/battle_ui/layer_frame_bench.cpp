// One frame of a battle on the drawn battle layer against the same battle on the headless
// layer: the price of the scene around the board (the scene graph, the interface's touch
// mode, the scroller, drawing into the headless renderer) per frame.
//
// The figures are BM_BattleLayerFrame/N over BM_HeadlessLayerFrame/N, and the allocations
// per frame of the drawn layer, which should be those of the board alone. Both play one
// level in a temporary content folder with N creeps walking a long road, a fixed seed and a
// clock that stands still.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "bench/allocation_count.h"
#include "bench/battle_ui/bench_folder.h"
#include "board/game_board.h"
#include "board/headless_layer.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/config.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "units/mover.h"
#include "units/unit.h"
#include "units/unit_registration.h"

namespace {

constexpr float kDt = 1.0f / 60;

const char* kLevel = R"(<level><normal healths="20"/><routes><r name="0">
    <main><p x="0" y="300"/><p x="100000" y="300"/></main></r></routes><waves/></level>)";
const char* kCreep = R"(<unit type="unit" unittype="creep" health="1000000000" lifecost="0">
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><move stop="stop"/><stop move="move"/></transitions>
    </machine_unit></unit>)";

// The level on disk and the engine reset, with a clock that stands still.
class BattleFolder : public BenchFolder {
public:
    BattleFolder() : BenchFolder("redoubt_layer_bench") {
        write("ini/maps/map0.xml", kLevel);
        write("ini/units/creep.xml", kCreep);
        // The creeps' health bars are drawn from this picture.
        picture("images/square.png", 1, 1);
        use();
    }
};

// `count` creeps walking the road from spread-out starting points.
void addCreeps(GameBoard& board, int count) {
    for (int i = 0; i < count; ++i) {
        IntrusivePtr<Unit> creep = Unit::create(&board, "ini/units", "creep.xml");
        creep->getMover().setVelocity(5.0f + float(i % 10));
        creep->getMover().setDefaultVelocity(5.0f + float(i % 10));
        eng::Vec2 start(float(i % 1000), 300);
        creep->setPosition(start);
        creep->getMover().setRoute({start, eng::Vec2(100000, 300)});
        creep->move();
        board.addUnit(creep);
    }
}

void BM_BattleLayerFrame(benchmark::State& state) {
    BattleFolder folder;
    auto& director = eng::Director::instance();
    IntrusivePtr<GameScene> scene = GameScene::create(0, kGameModeNormal, false);
    director.runWithScene(scene);
    director.step(kDt);
    addCreeps(*scene->getGameLayer()->getGameBoard(), int(state.range(0)));
    for (int i = 0; i < 12; ++i) director.step(kDt);
    measureFrames(state, [&] { director.step(kDt); });
}
BENCHMARK(BM_BattleLayerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HeadlessLayerFrame(benchmark::State& state) {
    BattleFolder folder;
    IntrusivePtr<GameBoard> board = GameBoard::create();
    auto layer = std::make_unique<HeadlessLayer>(board.get(), HeadlessLayer::WaveCall::kNow);
    board->setLayer(layer.get());
    board->loadLevel(0, kGameModeNormal);
    addCreeps(*board, int(state.range(0)));
    for (int i = 0; i < 12; ++i) layer->update(kDt);
    measureFrames(state, [&] { layer->update(kDt); });
    board->clear();
}
BENCHMARK(BM_HeadlessLayerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
