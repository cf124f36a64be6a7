// One frame of a battle with the head-up display at work (three skill buttons recharging,
// a wave icon counting down and sweeping, the counters subscribed) against the same battle
// whose display has no pictures and so makes no buttons and no icons: the display's price
// per frame, and its allocations per frame, which should be none.
//
// Both run in a temporary content folder: an empty map with one road, a wave announced with
// a long countdown, a fixed seed and a clock that stands still.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle_ui/game_interface.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/wave_icon.h"
#include "bench/allocation_count.h"
#include "bench/battle_ui/bench_folder.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/config.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "units/unit_registration.h"

namespace {

constexpr float kDt = 1.0f / 60;

// Two waves: the first is called at once, the second waits a long countdown, so its icon
// stays up for the whole benchmark.
const char* kLevel = R"(<level><normal healths="20" wave_cooldown="1"/><routes><r name="0">
    <main><p x="-100" y="300"/><p x="100000" y="300"/></main></r></routes>
    <waves><wave count="1" defaultname="creep" defaulthealthrate="1"/>
        <wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="100000"/></waves></level>)";
const char* kCreep = R"(<unit type="unit" unittype="creep" health="1000000000" lifecost="0" velocity="1">
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><move stop="stop"/><stop move="move"/></transitions>
    </machine_unit></unit>)";
const char* kSkills =
    R"(<skills><params distance_to_road="40"><desant><l count="1" cooldown="100000"/></desant>
    <airplane><l count="1" cooldown="100000"/></airplane></params></skills>)";

class HudFolder : public BenchFolder {
public:
    explicit HudFolder(bool pictures) : BenchFolder("redoubt_hud_bench") {
        write("ini/maps/map0.xml", kLevel);
        write("ini/units/creep.xml", kCreep);
        write("ini/skills.xml", kSkills);
        picture("images/square.png", 1, 1);
        if (pictures)
            for (const char* name : {"button_desant_2.png", "button_desant_2_1.png", "button_desant_2_3.png",
                                     "button_desant_1.png", "button_desant_1_1.png", "button_desant_1_3.png",
                                     "wave_direction1.png", "wave_direction2.png", "wave_direction3.png",
                                     "icon_lifes.png", "icon_gold1.png", "icon_wave1.png"})
                picture(std::string("images/gamescene/") + name, 40, 40);
        use();
        Config::shared().set("resourceGameSceneFolder", "images/gamescene/");
    }
};

void runBattle(benchmark::State& state, bool pictures) {
    HudFolder folder(pictures);
    auto& director = eng::Director::instance();
    IntrusivePtr<GameScene> scene = GameScene::create(0, kGameModeNormal, false);
    director.runWithScene(scene);
    director.step(kDt);
    GameInterface* interface = scene->getGameLayer()->getInterface();
    // Past the camera flight; the first wave is called from its icon.
    for (int i = 0; i < 200; ++i) director.step(kDt);
    if (!interface->getWaveIcons().empty()) interface->getWaveIcons().front()->on_click();
    for (int i = 0; i < 200; ++i) director.step(kDt);
    if (pictures && interface->getWaveIcons().empty()) state.SkipWithError("no wave icon counts down");
    measureFrames(state, [&] { director.step(kDt); });
    state.counters["icons"] = double(interface->getWaveIcons().size());
}

void BM_HudFrame(benchmark::State& state) {
    runBattle(state, true);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_BareInterfaceFrame(benchmark::State& state) {
    runBattle(state, false);
}
BENCHMARK(BM_BareInterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
