/*
 * Two fixtures prepare windows for testing without a player. The lower one fixes the screen size
 * and answers the audio engine from settings kept in memory; the upper one adds a small level and
 * starts a battle on it. A test first writes its files and prices, then calls start(), which drops
 * the cached files so that the scene reads the new ones, and then moves time on with step().
 * Teardown runs in the opposite order, releasing the battle before the audio callbacks are
 * cleared.
 */
#pragma once
// Windows over a running scene: a 1024 x 768 screen, sound settings the audio engine
// keeps between calls, and a press of a window's button by its description.
#include "battle_ui/game_scene.h"
#include "board/board_registration.h"
#include "board/score_counter.h"
#include "markup/audio_engine.h"
#include "markup/layer_ext.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/user_data.h"

#include "tests/markup/node_ext_fixture.h"
#include "units/unit_registration.h"

class DialogTest : public NodeExtTest {
protected:
    // The sound settings the audio engine reads back.
    struct Settings {
        bool sound = true, music = true;
        float soundVolume = 1.0f, musicVolume = 0.3f;
    };

    void SetUp() override {
        NodeExtTest::SetUp();
        // The currency bar some windows show: it needs its four labels.
        for (const char* bar : {"ini/scorelayer.xml", "ini/scorelayer_fuel.xml"})
            write(bar, R"(<bar><children><node type="label" name="valuegold"/><node type="label" name="valuefuel"/>
                <node type="label" name="valuetime"/><node type="label" name="valuestar"/></children></bar>)");
        director().setFrameSize({1024, 768});
        director().setDesignResolution({1024, 768}, eng::ResolutionPolicy::ShowAll);
        // Static, because the callbacks below are lambdas without captures and can reach only such
        // a variable. It outlives a single test, so the next line puts the defaults back each
        // time.
        static Settings settings;
        settings = Settings();
        callback_isSoundEnabled([] { return settings.sound; });
        callback_setSoundEnabled([](bool on) { settings.sound = on; });
        callback_isMusicEnabled([] { return settings.music; });
        callback_setMusicEnabled([](bool on) { settings.music = on; });
        callback_getSoundVolume([] { return settings.soundVolume; });
        callback_setSoundVolume([](float v) { settings.soundVolume = v; });
        callback_getMusicVolume([] { return settings.musicVolume; });
        callback_setMusicVolume([](float v) { settings.musicVolume = v; });
    }
    void TearDown() override {
        // The callbacks are taken away again, so no later test reads the sound settings of this
        // one.
        callback_isSoundEnabled(nullptr);
        callback_setSoundEnabled(nullptr);
        callback_isMusicEnabled(nullptr);
        callback_setMusicEnabled(nullptr);
        callback_getSoundVolume(nullptr);
        callback_setSoundVolume(nullptr);
        callback_getMusicVolume(nullptr);
        callback_setMusicVolume(nullptr);
        NodeExtTest::TearDown();
    }
    // Runs the callback directly, without a touch and without asking whether the item is enabled.
    // The assert ends only this function, so a test goes on after an unknown description, though
    // it is marked as failed. The layer stands in as sender when none is given.
    static void press(LayerExt* layer, const std::string& description, eng::Ref* sender = nullptr) {
        MenuCallback callback = layer->get_callback_by_description(description);
        ASSERT_TRUE(callback) << description;
        callback(sender ? sender : layer);
    }
};

// The windows over a battle of level 0 on a small level of the test's own, priced by the
// test's "ini/levels.xml".
class BattleDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        registerUnitTypes();
        registerBoardEvents();
        // A fixed seed makes the random choices of a battle the same on each run.
        seedRandom(1);
        write("ini/units/creep.xml", R"(<unit type="unit" unittype="creep" unitlayer="earth" velocity="50"
            health="10" lifecost="1"><machine_unit start_state="sleep"><transitions><sleep move="move"/>
            <move stop="stop"/><sleep die="death"/><move die="death"/></transitions></machine_unit></unit>)");
        // One road along y 100, one active tower place at (300, 300) and a single wave of one
        // creep: enough for a battle to run without much happening under the windows.
        write("ini/maps/map0.xml", R"(<level><normal healths="20" startscore="100"/><survival healths="20"/>
            <routes><route name="0" type="earth"><main><p x="0" y="100"/><p x="3000" y="100"/></main></route>
            </routes><towerplaces><place x="300" y="300" active="yes"/></towerplaces>
            <waves><wave count="1" defaultname="creep" defaultdelay="1"/></waves></level>)");
        // Default prices; a test that needs others calls prices() again before start().
        prices(R"(fuel="1" fuelhard="2" gold="0")");
    }
    void TearDown() override {
        scene.reset();
        DialogTest::TearDown();
    }
    // Level 0's line of "ini/levels.xml" (stars pay 20, 30 and 50 gold; 3 stars in hard mode).
    void prices(const std::string& attributes) {
        // The whole file is written anew, so the last call wins and attributes from an earlier
        // call do not remain.
        write("ini/levels.xml",
              R"(<levels><level_1 star1="20" star2="30" star3="50" tickets="1" starshard="3" )" + attributes +
                  "/></levels>");
        xmlLoader::clearFileCache();
    }
    // Builds the battle from the files as they are now, keeps it in the scene member and runs one
    // frame, so the game layer can be used on return.
    GameScene& start(GameMode mode = kGameModeNormal) {
        xmlLoader::clearFileCache();
        scene = GameScene::create(0, mode, false);
        director().runWithScene(scene);
        step(kDt);
        return *scene;
    }
    static void money(unsigned key, int amount) { ScoreCounter::shared().setMoney(key, amount, false); }
    static int money(unsigned key) { return ScoreCounter::shared().getMoney(key); }
    // Wraps the name in the marks of a macro and lets the parser expand it: "awardgold" is parsed
    // as "##awardgold##".
    static std::string macro(const std::string& name) { return macros::parse("##" + name + "##"); }

    static constexpr float kDt = 1.0f / 60;
    // Shared ownership: the battle can still be examined after the director has left it.
    IntrusivePtr<GameScene> scene;
};
