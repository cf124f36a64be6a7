// A frame of the first demo level with the build menu open against the same frame with it
// closed: the price of keeping the menu beside its place (the scroller's transform, the
// buttons' boxes, the description's side) per frame, and the allocations it adds, which
// should be none.
//
// The figures are BM_FrameWithBuildMenu/1 over BM_FrameWithBuildMenu/0, and allocs/frame
// of each. Both run the demo pack's level 0 with a fixed seed and a clock that stands still.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/menu_create_tower.h"
#include "bench/allocation_count.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "units/unit_registration.h"

namespace {

constexpr float kDt = 1.0f / 60;
// The first place of level 0, where the build menu opens.
const eng::Vec2 kPlace(242, 220);

void BM_FrameWithBuildMenu(benchmark::State& state) {
    eng::resetProcessState();
    eng::setClock(std::make_unique<eng::ManualClock>());
    const auto writable =
        std::filesystem::temp_directory_path() / ("redoubt_menu_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(writable);
    eng::FileService::instance().setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
    eng::FileService::instance().setWritablePath(writable.string() + "/");
    UserData::shared().open((writable / "player.xml").string());
    registerUnitTypes();
    seedRandom(1);
    {
        auto& director = eng::Director::instance();
        IntrusivePtr<GameScene> scene = GameScene::create(0, kGameModeNormal, false);
        director.runWithScene(scene);
        director.step(kDt);
        GameLayer& layer = *scene->getGameLayer();
        if (state.range(0) != 0) layer.markTowerPlaceOnLocation(kPlace);
        for (int i = 0; i < 30; ++i) director.step(kDt);
        if (state.range(0) != 0 && layer.getMenuCreateTower()->isClosed())
            state.SkipWithError("the menu closed");
        measureFrames(state, [&] { director.step(kDt); });
    }
    eng::resetProcessState();
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_FrameWithBuildMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
