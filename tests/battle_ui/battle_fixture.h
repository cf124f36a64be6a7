#pragma once
// A battle scene on a small level of the test's own: a 1366 x 768 map (so map and screen
// points are the same), an active tower place A (300, 300) and an inactive one at (700,
// 500), an earth road at y 100, a few decorations and creeps. The scene runs in the director; frames use a
// fixed dt and the generator a fixed seed.
#include <string>

#include "battle_ui/game_interface.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/tutorial_manager.h"
#include "board/board_registration.h"
#include "board/score_counter.h"
#include "markup/config.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "tests/engine/texture_test_support.h"
#include "tests/markup/node_ext_fixture.h"
#include "units/unit_registration.h"

// A creep of 10 health walking the road at 50 per second.
inline const char* const kBattleCreep =
    R"(<unit type="unit" unittype="creep" unitlayer="earth" velocity="50" health="10" lifecost="1">
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><move stop="stop"/><stop move="move"/><sleep die="death"/><move die="death"/></transitions>
        <params><state_death duration="0.3"/></params>
    </machine_unit></unit>)";

class BattleTest : public NodeExtTest {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        NodeExtTest::SetUp();
        registerUnitTypes();
        registerBoardEvents();
        Config::shared().set("isometricValue", "1");
        Config::shared().set("resourceGameSceneFolder", "images/gamescene/");
        reloadIsometricValue();
        seedRandom(1);
        UserData::shared().open((root / "player.xml").string());
        std::filesystem::create_directories(root / "images/maps");
        eng::test::writePng((root / "images/maps").string(), "bg.png", 1366, 768);
        write("ini/units/creep.xml", kBattleCreep);
        write("ini/maps/animations/tree.xml", "<node/>");
        write("ini/gameparams.xml",
              R"(<params><param name="max_score_for_start_wave" value="100"/></params>)");
        writeLevel("ini/maps/map0.xml");
    }
    void TearDown() override {
        scene.reset();
        NodeExtTest::TearDown();
    }

    // The fixture level, with `waves` as its waves section (three creeps by default).
    void writeLevel(
        const std::string& file,
        const std::string& waves =
            R"(<waves><wave count="3" defaultname="creep" defaulthealthrate="1" defaultdelay="1"/></waves>)") {
        write(file, R"(<level bg="images/maps/bg.png">
            <normal healths="20" startscore="100" wave_cooldown="10"/>
            <survival healths="20" startscore="100"/>
            <routes><route name="0" type="earth">
                <main><p x="0" y="100"/><p x="3000" y="100"/></main></route></routes>
            <towerplaces><place x="300" y="300" active="yes"/><place x="700" y="500" active="no"/></towerplaces>
            <decorations><tree x="50" y="60"/><tree x="70" y="80" z="5"/><rock x="1" y="1"/></decorations>)" +
                        waves + "</level>");
    }
    // A running battle of level 0.
    GameScene& start(GameMode mode = kGameModeNormal) {
        xmlLoader::clearFileCache();
        scene = GameScene::create(0, mode, false);
        director().runWithScene(scene);
        step(kDt);
        return *scene;
    }
    GameLayer& layer() { return *scene->getGameLayer(); }
    GameInterface& interface() { return *layer().getInterface(); }
    static void frames(int count) { step(kDt, count); }
    static void tap(eng::Vec2 at, int id = 0) {
        director().eventDispatcher().injectTouchBegan(id, at);
        director().eventDispatcher().injectTouchEnded(id, at);
    }
    static void touch(eng::Vec2 from, eng::Vec2 to, int id = 0) {
        director().eventDispatcher().injectTouchBegan(id, from);
        director().eventDispatcher().injectTouchEnded(id, to);
    }
    static int gold() { return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold); }
    static int dispatched(const std::string& event) {
        const auto& all = TutorialManager::shared().dispatchedEvents();
        return int(std::count(all.begin(), all.end(), event));
    }

    IntrusivePtr<GameScene> scene;
};
