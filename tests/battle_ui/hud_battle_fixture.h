/*
 * Builds a complete battle from files for tests of the interface. SetUp() registers the unit and
 * event types, fills the shared config and user data, and writes pictures, units, skills and a
 * level into the test's own folder; start() then reads them into a new scene. A test that wants a
 * different layout, config or level sets it between the two. The accessors all go through the
 * scene, so they may be used only after start(), and time is advanced with step() and frames().
 */
#pragma once
// A drawn battle for the display's tests: a 1366 x 768 map (map and screen points are the
// same), an earth road along y 100 and a waterway along y 400, an active tower place at
// (300, 300), a hero by the road, the battle folder's pictures, paratroopers and air strikes
// of both kinds, a skill table with "distance_to_road" 40. Fixed frame time and seed.
#include <algorithm>
#include <string>

#include "battle_ui/game_interface.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/menu_item_cooldown.h"
#include "battle_ui/tutorial_manager.h"
#include "battle_ui/wave_icon.h"
#include "board/board_registration.h"
#include "board/score_counter.h"
#include "markup/config.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "tests/engine/texture_test_support.h"
#include "tests/markup/node_ext_fixture.h"
#include "units/hero.h"
#include "units/unit_registration.h"

// Every living state has a way to death, and death has no way out. The body stays for 0.3 s.
inline const char* const kHudCreep =
    R"(<unit type="unit" unittype="creep" unitlayer="earth" velocity="40" health="10" lifecost="1">
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><move stop="stop"/><stop move="move"/><sleep die="death"/>
            <move die="death"/><stop die="death"/></transitions>
        <params><state_death duration="0.3"/></params>
    </machine_unit></unit>)";

// Unlike the creep, the hero can leave death, through "live" or "stop", which is what lets him
// return after 5 s or be bought back sooner.
inline const char* const kHudHero =
    R"(<unit type="hero" name="##unit_name##" unittype="hero" unitlayer="earth"
        health="100" velocity="100" radius="10">
    <machine_unit start_state="sleep">
        <transitions><sleep move="move"/><sleep stop="stop"/><move stop="stop"/><stop move="move"/>
            <sleep die="death"/><move die="death"/><stop die="death"/><death live="stop"/><death stop="stop"/></transitions>
        <params><state_death duration="5"/></params>
    </machine_unit>
    <active_skills><createunits skillname="desant" name="desant" unitskill="0"/></active_skills>
</unit>)";

// Both actions are plain delays, so a strike takes its time without needing any pictures. SetUp()
// fills in the layer.
inline const char* const kHudStrike = R"(<unit unittype="airbomb" unitlayer="##layer##" radius="40"><actions>
    <action name="1_bomb_move" value="DelayTime[0.1]"/><action name="3_place" value="DelayTime[0.3]"/></actions></unit>)";

class HudBattleTest : public NodeExtTest {
protected:
    static constexpr float kDt = 1.0f / 60;

    // The base comes first because it provides the root folder used below. Types are registered
    // before any unit file can be loaded.
    void SetUp() override {
        NodeExtTest::SetUp();
        registerUnitTypes();
        registerBoardEvents();
        Config::shared().set("isometricValue", "1");
        Config::shared().set("resourceGameSceneFolder", "images/gamescene/");
        Config::shared().set("useRateSpeedButton", "yes");
        Config::shared().set("speedRate", "2");
        Config::shared().set("useHero", "yes");
        Config::shared().set("minLevelHero", "0");
        seedRandom(1);
        // The player's data is kept in the test's folder, so what a test saves stays with it.
        UserData::shared().open((root / "player.xml").string());
        UserData::shared().setHeroSelectionLimits({0, 3});
        UserData::shared().write_string("hero_current", "0");
        std::filesystem::create_directories(root / "images/maps");
        // The size of this picture becomes the size of the map.
        eng::test::writePng((root / "images/maps").string(), "bg.png", 1366, 768);
        const std::string gs = (root / "images/gamescene").string();
        std::filesystem::create_directories(gs + "/lootdrop");
        for (const char* name :
             {"button_shop.png", "icon_pause.png", "speed_button_x1.png", "speed_button_x2.png",
              "button_desant_2.png", "button_desant_2_1.png", "button_desant_2_3.png", "button_desant_1.png",
              "button_desant_1_1.png", "button_desant_1_3.png", "wave_direction0.png", "wave_direction1.png",
              "wave_direction2.png", "wave_direction3.png", "empty_touch.png", "icon_x.png",
              "icon_wave1.png"})
            eng::test::writePng(gs, name, 40, 40);
        write("ini/units/creep.xml", kHudCreep);
        write("ini/units/hero/hero1.xml", kHudHero);
        write("ini/units/desant.xml",
              R"(<unit type="unit" unittype="desant" unitlayer="earth" health="10"/>)");
        for (const char* kind : {"earth", "water"}) {
            std::string text = kHudStrike;
            // 9 is the length of the placeholder. The file is called "water", but the layer and
            // the route type are called "sea".
            text.replace(text.find("##layer##"), 9, std::string(kind) == "earth" ? "earth" : "sea");
            write(std::string("ini/units/airplane_") + kind + ".xml", text);
        }
        write("ini/skills.xml", R"(<skills><params distance_to_road="40">
            <desant><l count="1" cooldown="3" lifetime="10"/></desant>
            <airplane><l count="1" cooldown="4" lifetime="0"/></airplane></params></skills>)");
        write("ini/maps/animations/base_point.xml", "<node/>");
        write("ini/gameparams.xml",
              R"(<params><param name="max_score_for_start_wave" value="100"/></params>)");
        // Writes the default level; a test can call it again with other waves to overwrite the
        // file before start().
        writeLevel();
    }
    void TearDown() override {
        // The scene is let go before the base takes down what it was built on, the reverse of
        // SetUp().
        scene.reset();
        NodeExtTest::TearDown();
    }

    // Level 0 with the given waves (two by default: the second waits 6 s, its icon shows
    // after the level's cooldown of 2 s).
    void writeLevel(const std::string& waves =
                        R"(<waves><wave count="1" defaultname="creep" defaulthealthrate="1"/>
                           <wave count="1" defaultname="creep" defaulthealthrate="1" delayonewave="6"/></waves>)") {
        // The two routes run in opposite directions, the earth one from left to right and the sea
        // one from right to left. The base point lies on the road at x 600.
        write("ini/maps/map0.xml", R"(<level bg="images/maps/bg.png">
            <normal healths="20" startscore="100" wave_cooldown="2"/>
            <routes><route name="0" type="earth"><main><p x="0" y="100"/><p x="1366" y="100"/></main></route>
                <route name="1" type="sea"><main><p x="1366" y="400"/><p x="0" y="400"/></main></route></routes>
            <towerplaces><place x="300" y="300" active="yes"/></towerplaces>
            <decorations><base_point x="600" y="100"/></decorations>)" +
                                       waves + "</level>");
    }
    GameScene& start() {
        // Files may have been rewritten since they were last read; without this the scene could be
        // built from the old text.
        xmlLoader::clearFileCache();
        scene = GameScene::create(0, kGameModeNormal, false);
        director().runWithScene(scene);
        // Runs the first frame, so tests begin with a scene that has already been stepped once.
        // References taken from an earlier scene must not be used after this call.
        step(kDt);
        return *scene;
    }
    // Until the camera flight has ended and the interface runs its buttons.
    void afterFlight() { frames(int(3.0f / kDt)); }
    GameLayer& layer() { return *scene->getGameLayer(); }
    GameInterface& interface() { return *layer().getInterface(); }
    GameBoard& board() { return *layer().getGameBoard(); }
    Hero* hero() {
        // Null when the board has no hero or the first one is of another type, so tests assert the
        // result before using it.
        return board().getHeroes().empty() ? nullptr : dynamic_cast<Hero*>(board().getHeroes()[0].get());
    }
    static void frames(int count) { step(kDt, count); }
    static void tap(eng::Vec2 at, int id = 0) {
        // Both events carry the same id, so they count as one touch, and no frame passes between
        // them.
        director().eventDispatcher().injectTouchBegan(id, at);
        director().eventDispatcher().injectTouchEnded(id, at);
    }
    // Gold of the current battle, kept apart from kGold, which pays for levels and the hero's
    // return.
    static int gold() { return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold); }
    static int dispatched(const std::string& event) {
        // The list keeps growing, so to check a single call compare the counts before and after
        // it.
        const auto& all = TutorialManager::shared().dispatchedEvents();
        return int(std::count(all.begin(), all.end(), event));
    }
    // Marks of that picture in the interface.
    int marks(const std::string& image) {
        // Only direct children are counted, and a mark is recognised by having its picture as its
        // name.
        int count = 0;
        for (const auto& child : interface().getChildren()) count += child->getName() == image;
        return count;
    }
    // Units on the map of that name.
    int onMap(const std::string& name) {
        int count = 0;
        for (const auto& child : layer().getObjectsNode()->getChildren()) count += child->getName() == name;
        return count;
    }

    // Owns the running scene; start() replaces it and TearDown() releases it.
    IntrusivePtr<GameScene> scene;
};
