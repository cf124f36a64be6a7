/*
 * Tests the way from the loading screen into the battle on a small content folder made by the test
 * itself. LayerLoader is tried first: it loads textures and their sheets one after another,
 * reports a percentage, asks again for a load that got lost and calls back once at the end.
 * LoadLevelScene then builds on it by picking the resource groups from the level's waves and the
 * selected heroes, pushing the battle and later removing itself. The tests share the singletons,
 * so the fixture resets them and then sets the folders and the random seed again. Time moves in
 * steps of 1/60 s, which makes the limits in seconds exact to a frame or so.
 */
#include "app/load_level_scene.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "app/layer_loader.h"
#include "battle_ui/game_scene.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "engine/texture.h"
#include "markup/image_manager.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/random.h"
#include "markup/singlton.h"
#include "markup/user_data.h"
#include "online/online_connector.h"
#include "tests/engine/comma_locale.h"

namespace {

namespace fs = std::filesystem;

// A content folder of the test's own, with a few small sheets and images.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        base_ = fs::temp_directory_path() / ("redoubt-loading-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_ / "write");
        useOwnFolders();
    }
    void TearDown() override {
        resetAll();
        fs::remove_all(base_);
    }
    static void resetAll() { eng::resetProcessState(); }
    // The test's folders and seed, again after a reset.
    void useOwnFolders() {
        files().setResourceRoot((base_ / "data").string() + "/");
        files().setWritablePath((base_ / "write").string() + "/");
        // A fixed seed makes the random choices, such as the bot's name and score, the same on
        // every run.
        seedRandom(7);
    }
    static eng::FileService& files() { return eng::FileService::instance(); }
    static eng::Director& director() { return eng::Director::instance(); }

    void write(const std::string& path, const std::string& text) {
        auto full = base_ / "data" / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    // A sheet with one 2x2 frame named after the sheet, and its picture.
    void writeSheet(const std::string& stem) {
        // The frame is called after the last part of the path: "units/tank" holds the frame
        // "tank.png", which the tests look up as "tank::tank.png".
        std::string frame = fs::path(stem).filename().string() + ".png";
        write(stem + ".plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>frames</key><dict><key>)" + frame +
                                   R"(</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{2,2}</string>
</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
        writePng(stem + ".png");
    }
    // A small opaque picture.
    void writePng(const std::string& path) {
        auto full = base_ / "data" / path;
        fs::create_directories(full.parent_path());
        std::vector<unsigned char> pixels(2 * 2 * 4, 200);
        // The last argument is the length of a row in bytes: 2 pixels of 4 channels are 8.
        stbi_write_png(full.string().c_str(), 2, 2, 4, pixels.data(), 2 * 4);
    }
    // Frames of 1/60 s; background loads are waited for before each, so they arrive in it.
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. 0.1 s gives 6 frames; plain truncation could
        // lose one when the product falls just below a whole number.
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) {
            eng::TextureCache::instance().waitForBackgroundLoads();
            director().step(1.0f / 60);
        }
    }
    void runScene(eng::Scene* scene) {
        director().runWithScene(eng::RefPtr<eng::Scene>(scene));
        // A step of no duration makes the scene current without using up time that a test goes on
        // to measure.
        director().step(0);
    }

    fs::path base_;
};

// ---- the loader layer

using LayerLoaderTest = LoadingTest;

TEST_F(LayerLoaderTest, AddPlistsKeysTexturesByNameAndSkipsWhatIsNoSheet) {
    auto loader = LayerLoader::create({"images/first.png"}, nullptr, false);
    // Covers three cases. A name becomes the key of the texture, an empty name is replaced by the
    // path of the sheet, and a file that is no .plist stays in the list of sheets but adds no
    // texture.
    loader->addPlists({{"units/tank.plist", "tank"}, {"units/boat.plist", ""}, {"units/notes.txt", "notes"}});
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(loader->getTextures(), (std::vector<Pair>{{"images/first.png", "images/first.png"},
                                                        {"tank", "units/tank.png"},
                                                        {"units/boat.plist", "units/boat.png"}}));
    EXPECT_EQ(loader->getPlists(), (std::vector<Pair>{{"units/tank.plist", "tank"},
                                                      {"units/boat.plist", "units/boat.plist"},
                                                      {"units/notes.txt", "notes"}}));
}

TEST_F(LayerLoaderTest, LoadsTexturesInOrderWithTheirSheetsAndFinishesOnce) {
    writeSheet("units/tank");
    writeSheet("units/boat");
    int finished = 0;
    auto loader = LayerLoader::create(
        {}, [&] { ++finished; }, false);
    loader->addPlists({{"units/tank.plist", "tank"}, {"units/boat.plist", "boat"}});
    auto main = eng::Layer::create();
    auto scene = SmartScene::create(main.get());
    scene->pushLayer(loader.get(), true, false, false);
    runScene(scene.get());
    EXPECT_FLOAT_EQ(loader->getLoadingPercent(), 50);  // the first texture is on its way
    // Called once although there are two textures: the loader moves on to the next one itself when
    // a load is done.
    loader->loadCurrentTexture();
    run(0.1f);
    EXPECT_EQ(loader->getLoadedCount(), 2u);
    EXPECT_NE(ImageManager::shared().spriteFrame("tank::tank.png"), nullptr);
    EXPECT_NE(ImageManager::shared().spriteFrame("boat::boat.png"), nullptr);
    EXPECT_TRUE(loader->isFinished());
    EXPECT_FLOAT_EQ(loader->getLoadingPercent(), 100);
    // Two more seconds of frames would reveal a second call of the callback.
    run(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(LayerLoaderTest, PercentagesWithAndWithoutAMinimumDuration) {
    // No textures: everything is loaded; the minimum duration alone holds the bar back.
    auto empty = LayerLoader::create({}, nullptr, false);
    EXPECT_FLOAT_EQ(empty->getLoadingPercent(), 100);

    writePng("a.png");
    int finished = 0;
    auto loader = LayerLoader::create(
        {"a.png"}, [&] { ++finished; }, false);
    // The bar follows the slower of loading and time. After 1.5 of 3 seconds it stands near 50
    // although the texture is in; the callback is still held back at 2.9 s and has come at 3.1 s.
    loader->setMinDuration(3);
    auto scene = SmartScene::create(eng::Layer::create().get());
    scene->pushLayer(loader.get(), true, false, false);
    runScene(scene.get());
    loader->loadCurrentTexture();
    run(1.5f);
    // The texture is in, the bar follows the time.
    EXPECT_EQ(loader->getLoadedCount(), 1u);
    EXPECT_NEAR(loader->getLoadingPercent(), 50, 1);
    EXPECT_EQ(finished, 0);
    run(1.4f);
    EXPECT_EQ(finished, 0);
    run(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(loader->getLoadingPercent(), 100);
    // Keeps the finished loader running to show that the callback is not repeated.
    run(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(LayerLoaderTest, TheWatchdogAsksAgainForATextureThatNeverReports) {
    writePng("slow.png");
    int finished = 0;
    auto loader = LayerLoader::create(
        {"slow.png"}, [&] { ++finished; }, false);
    auto scene = SmartScene::create(eng::Layer::create().get());
    scene->pushLayer(loader.get(), true, false, false);
    runScene(scene.get());
    loader->loadCurrentTexture();
    // The load is lost: its completion never arrives.
    eng::TextureCache::instance().unbindAllImageAsync();
    // 55 frames are about 0.92 s, still inside the first second, so no new load may be pending
    // yet.
    for (int i = 0; i < 55; ++i) director().step(1.0f / 60);
    EXPECT_EQ(loader->getLoadedCount(), 0u);
    EXPECT_EQ(eng::TextureCache::instance().pendingAsyncCount(), 0u);
    // Past one second the watchdog asks again. A frame drains the finished loads before it
    // updates the loader, so the new load is seen pending right after the frame that asks,
    // however fast its worker is; a later frame may already have delivered it.
    int askedAt = 0;
    // One second is 60 frames; the range up to 65 leaves room for rounding in the summed frame
    // times. The loop steps the director directly, since run() would wait for the new load before
    // the next frame and could hide it.
    for (int frame = 56; frame <= 65 && !askedAt; ++frame) {
        director().step(1.0f / 60);
        if (eng::TextureCache::instance().pendingAsyncCount() == 1u) askedAt = frame;
    }
    ASSERT_NE(askedAt, 0) << "the watchdog never asked again";
    EXPECT_GE(askedAt, 60) << "asked again before one second";
    // A load that was asked for again still does not count until it has arrived.
    EXPECT_EQ(loader->getLoadedCount(), 0u);
    run(0.1f);
    EXPECT_EQ(loader->getLoadedCount(), 1u);
    EXPECT_EQ(finished, 1);
}

TEST_F(LayerLoaderTest, TheWatchdogCountsACachedTextureOnceAndDropsItsLateCompletion) {
    writePng("a.png");
    writePng("b.png");
    auto loader = LayerLoader::create({"a.png", "b.png"}, nullptr, false);
    auto scene = SmartScene::create(eng::Layer::create().get());
    scene->pushLayer(loader.get(), true, false, false);
    runScene(scene.get());
    // "a.png" is already cached; its completion waits in the queue while the watchdog runs.
    eng::TextureCache::instance().addImage("a.png");
    loader->loadCurrentTexture();
    // update() is called directly because a director step would first deliver the waiting
    // completion, and the watchdog would have nothing left to do. 1.01 s takes it just past its
    // limit of one second.
    loader->update(1.01f);
    loader->update(0.0f);
    EXPECT_EQ(loader->getLoadedCount(), 1u);  // counted by the watchdog...
    // Three frames: time for the late completion of "a.png" to be delivered and for "b.png" to
    // load.
    run(0.05f);
    // ...and not again by the late completion: "b.png" counts once, by its own load.
    EXPECT_EQ(loader->getLoadedCount(), 2u);
    EXPECT_TRUE(loader->isFinished());
}

TEST_F(LayerLoaderTest, ReportsProgressEveryHalfSecondOnlyWhenAsked) {
    for (bool report : {false, true}) {
        // Clears the connector, so the second pass does not see reports of the first. The reset
        // also drops the folders and the seed, which is why they are set again next.
        resetAll();
        useOwnFolders();
        auto loader = LayerLoader::create({"missing.png"}, nullptr, report);
        // Keeps the loader unfinished for the whole 1.25 s, so that the reports do not end early.
        loader->setMinDuration(10);
        auto scene = SmartScene::create(eng::Layer::create().get());
        scene->pushLayer(loader.get(), true, false, false);
        runScene(scene.get());
        for (int i = 0; i < 75; ++i) director().step(1.0f / 60);  // 1.25 s
        const auto& reports = OnlineConnector::shared().loadingReports();
        if (!report) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        // 1.25 s contains two full half seconds, at 0.5 and 1.0.
        ASSERT_EQ(reports.size(), 2u);
        for (int percent : reports) {
            EXPECT_GE(percent, 0);
            EXPECT_LE(percent, 100);
        }
    }
}

// ---- the loading scene

class LoadLevelSceneTest : public LoadingTest {
protected:
    // Adds the content of a loading screen to the base fixture: a sheet per resource group, the
    // layout with two hero cards, and level 3. The base set-up has to run first, since it empties
    // the folder that these files go into.
    void SetUp() override {
        LoadingTest::SetUp();
        for (const char* stem : {"units/tank", "units/boat", "units/soldier", "game/towers", "heroes/hero1",
                                 "heroes/hero2", "heroes/hero3"})
            writeSheet(stem);
        // The minimum duration is the macro ##min##, so a test can choose it without writing the
        // file again. Groups are found by name: a unit's group is called like the unit, and the
        // heroes' groups count from 1.
        write("ini/gamescene/loading.xml", R"(<loading>
  <paramcollection minloading_duration="##min##"/>
  <resources>
    <group name="tank"><sheet path="units/tank.plist" name="tank"/></group>
    <group name="boat"><sheet path="units/boat.plist" name="boat"/></group>
    <group name="soldier"><sheet path="units/soldier.plist" name="soldier"/></group>
    <group name="game"><sheet path="game/towers.plist" name="towers"/></group>
    <group name="hero1"><sheet path="heroes/hero1.plist" name="hero1"/></group>
    <group name="hero2"><sheet path="heroes/hero2.plist" name="hero2"/></group>
    <group name="hero3"><sheet path="heroes/hero3.plist" name="hero3"/></group>
  </resources>
  <children>
    <node type="node" name="content">
      <children>
        <node type="node" name="hero1" visible="no"><children><node type="node" name="stats"><children>
          <node type="node" name="atk"><children><node type="label" name="value" text="x"/></children></node>
        </children></node></children></node>
        <node type="node" name="hero2" visible="no"/>
      </children>
    </node>
  </children>
</loading>)");
        // Waves bring a tank and a boat (by default name); the survival waves a soldier.
        write("ini/maps/map3.xml", R"(<level>
  <waves><wave><creep name="tank"/><creep defaultname="boat"/><creep name=""/></wave></waves>
  <waves_hard><wave name="soldier"/></waves_hard>
</level>)");
        // With -1 there is no waiting time beyond the loading itself; a test that wants one sets
        // the macro again before it creates the scene.
        macros::set("min", "-1");
    }
};

TEST_F(LoadLevelSceneTest, ResourceGroupsLoadInOrderUnitsGameThenSelectedHeroes) {
    // Heroes are selected by an index from 0, while groups count from 1: index 2 loads "hero3".
    UserData::shared().hero_select(2);
    UserData::shared().hero_select(0);
    auto scene = LoadLevelScene::create(3, kGameModeNormal, false);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(LoadLevelScene::getInstance(), scene.get());
    // The creep with the empty name adds nothing, and the one with defaultname counts like a named
    // one.
    EXPECT_EQ(scene->getUnitNames(), (std::set<std::string>{"boat", "tank"}));
    std::vector<std::string> keys;
    for (const auto& [key, file] : scene->getLoader()->getTextures()) keys.push_back(key);
    // The units come in alphabetical order, not in that of the waves, because their names are kept
    // in a sorted set.
    std::vector<std::string> expected{"boat", "tank", "towers"};
    // The order of the heroes is taken from the player's data, so this test does not fix how a
    // selection is sorted.
    for (int hero : UserData::shared().hero_getSelected())
        expected.push_back("hero" + std::to_string(hero + 1));
    EXPECT_EQ(keys, expected);
    // Only the units' sheets are released with the scene.
    EXPECT_EQ(ImageManager::shared().reservedPlists(), (std::set<std::string>{"boat", "tank"}));
    EXPECT_EQ(scene->getLoader()->getName(), "loader");
    EXPECT_EQ(scene->getGroupCount(), 2u);
    EXPECT_EQ(scene->getMainLayer()->getName(), "mainlayer");
}

TEST_F(LoadLevelSceneTest, EachModeReadsItsOwnWaves) {
    struct Case {
        GameMode mode;
        std::set<std::string> units;
    };
    // The soldier stands under waves_hard and is found in hard mode alone. For survival this level
    // gives an empty set; the units of the normal waves are not used in their place.
    const Case cases[] = {
        {kGameModeNormal, {"boat", "tank"}}, {kGameModeHard, {"soldier"}}, {kGameModeSurvival, {}}};
    for (const auto& c : cases) {
        auto scene = LoadLevelScene::create(3, c.mode, false);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getUnitNames(), c.units) << "mode " << c.mode;
    }
    // A level without a file loads what every battle needs and nothing else.
    auto missing = LoadLevelScene::create(9, kGameModeNormal, false);
    // A missing level file is no error: the scene is created all the same, with no units.
    EXPECT_TRUE(missing->getUnitNames().empty());
}

TEST_F(LoadLevelSceneTest, TheContentCardShowsOneHeroWithItsValues) {
    auto scene = LoadLevelScene::create(3, kGameModeNormal, false);
    eng::Node* content = scene->getChildByName("content");
    ASSERT_NE(content, nullptr);
    int shown = 0;
    // Visibility adds 0 or 1 per card, so the sum is the number of cards on show.
    for (auto& card : content->getChildren()) shown += card->isVisible();
    EXPECT_EQ(shown, 1);
    // The card is picked at random, and hero1 is the one that has a value label in this layout, so
    // the label is checked when that card was picked.
    if (content->getChildByName("hero1")->isVisible()) {
        auto* value = dynamic_cast<eng::Label*>(getNodeByPath(content, "hero1/stats/atk/value"));
        ASSERT_NE(value, nullptr);
        // The layout's text was "x", so "0" proves that the label was filled in.
        EXPECT_EQ(value->getString(), "0");  // the catalog knows no hero yet
    }
}

TEST_F(LoadLevelSceneTest, PushesTheBattleAndPopsItselfTwoSecondsAfterTheBattleIsPopped) {
    // Something has to lie under the loading scene, or there would be no scene to return to when
    // it pops itself.
    auto below = eng::Scene::create();
    runScene(below.get());
    {
        // The local reference ends with this block, leaving the scene to the director. The later
        // check that getInstance() is null can then show that the scene is really destroyed.
        auto scene = LoadLevelScene::create(3, kGameModeNormal, false);
        director().pushScene(scene);
    }
    run(0.2f);
    auto* loading = LoadLevelScene::getInstance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isBattleStarted());
    auto* battle = dynamic_cast<GameScene*>(director().getRunningScene());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevelIndex(), 3);
    // The loader is hidden under the battle but still attached; it is removed after the battle has
    // been popped.
    EXPECT_FALSE(loading->getLoader()->isVisible());
    // Both units' sheets stay reserved while the battle runs, because it draws from them.
    EXPECT_EQ(ImageManager::shared().reservedPlists().size(), 2u);

    director().popScene();
    // 1.9 s after the pop the loading scene is still there; another 0.2 s crosses the two seconds
    // and it pops itself.
    run(1.9f);
    EXPECT_EQ(director().getRunningScene(), loading);
    EXPECT_EQ(loading->getLoader()->getParent(), nullptr);
    EXPECT_EQ(loading->getGroupCount(), 1u);
    run(0.2f);
    EXPECT_EQ(director().getRunningScene(), below.get());
    EXPECT_EQ(LoadLevelScene::getInstance(), nullptr);
    EXPECT_TRUE(ImageManager::shared().reservedPlists().empty());
    // The tank's frames go with the scene, while the towers' sheet, which belongs to every battle,
    // stays loaded for the next one.
    EXPECT_EQ(ImageManager::shared().spriteFrame("tank::tank.png"), nullptr);
    EXPECT_NE(ImageManager::shared().spriteFrame("towers::towers.png"), nullptr);
    // Only the online duel reports its loading.
    EXPECT_TRUE(OnlineConnector::shared().loadingReports().empty());
}

TEST_F(LoadLevelSceneTest, TheMinimumDurationHoldsTheBattleBack) {
    // Has to be set before the scene is created, because the layout is read and its macros are
    // expanded then.
    macros::set("min", "3");
    auto scene = LoadLevelScene::create(3, kGameModeNormal, false);
    EXPECT_FLOAT_EQ(scene->getLoader()->getMinDuration(), 3);
    runScene(scene.get());
    // 2.9 s is just short of the minimum of 3 s, and the next 0.2 s passes it. The small sheets
    // are loaded long before, so the time alone decides.
    run(2.9f);
    EXPECT_FALSE(scene->isBattleStarted());
    run(0.2f);
    EXPECT_TRUE(scene->isBattleStarted());
}

TEST_F(LoadLevelSceneTest, TheOnlineDuelAgainstABotNamesItAndReportsNothing) {
    // A duel reads files of its own, online_loading.xml and online_3.xml. Level 3 of the normal
    // game would bring the tank and the boat, so finding just the soldier below shows which file
    // was used.
    write("ini/gamescene/online_loading.xml", "<loading/>");
    write("ini/maps/online_3.xml", R"(<level><waves><wave name="soldier"/></waves></level>)");
    // With a single first and a single last name the random choice can give nothing but "Ann Lee".
    write("ini/multiplayer/bots.xml", R"(<bots>
  <names><first><n value="Ann"/></first><last><n value="Lee"/></last></names>
  <rating scatter="10"/>
</bots>)");
    auto& connector = OnlineConnector::shared();
    connector.getPlayer().nickname = "me";
    // The bot's score is derived from the player's, so it must be set before the scene is created.
    // A scatter of 10 is a percentage: 1000 may move by 100 either way, from 900 to 1100.
    connector.getPlayer().score = 1000;
    auto scene = LoadLevelScene::create(3, kGameModeMultiplayer, true);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(connector.getOpponent().nickname, "Ann Lee");
    EXPECT_GE(connector.getOpponent().score, 900);
    EXPECT_LE(connector.getOpponent().score, 1100);
    EXPECT_EQ(macros::get("opponent_name"), "Ann Lee");
    EXPECT_EQ(macros::get("player_name"), "me");
    EXPECT_EQ(macros::get("player_score"), "1000");
    EXPECT_EQ(macros::get("bet"), "50");
    EXPECT_EQ(macros::get("reward"), "90");
    EXPECT_EQ(scene->getUnitNames(), (std::set<std::string>{"soldier"}));
    runScene(scene.get());
    // Longer than the half second between reports, so a report would have been seen.
    run(1);
    EXPECT_TRUE(connector.loadingReports().empty());
}

TEST_F(LoadLevelSceneTest, LevelNumbersReadAsWrittenUnderADecimalCommaLocale) {
    // Under such a locale, locale-dependent number parsing stops at the point and reads "0.5" as
    // 0. The level files must give the same numbers whatever the user's language is.
    REDOUBT_UNDER_COMMA_LOCALE(comma);
    write("ini/gamescene/online_loading.xml", "<loading/>");
    write("ini/maps/online_3.xml", R"(<level><waves><wave name="soldier"/></waves></level>)");
    write("ini/multiplayer/bots.xml", R"(<bots><rating scatter="0.5"/></bots>)");
    auto& connector = OnlineConnector::shared();
    // A large score makes a small scatter visible: 0.5 percent of 1000000 is 5000, the tolerance
    // used below.
    connector.getPlayer().score = 1000000;
    auto scene = LoadLevelScene::create(3, kGameModeMultiplayer, true);
    ASSERT_NE(scene, nullptr);
    // A scatter read as 0 would leave the bot at exactly the player's score.
    EXPECT_NE(connector.getOpponent().score, 1000000);
    EXPECT_NEAR(connector.getOpponent().score, 1000000, 5000);
}

TEST_F(LoadLevelSceneTest, AnOnlineDuelAgainstAPlayerReportsItsProgress) {
    // The minimum of 2 s keeps the loader busy beyond the 1.1 s that are run, so the reports at
    // 0.5 and 1.0 s both fall into the loading.
    write("ini/gamescene/online_loading.xml",
          "<loading><paramcollection minloading_duration=\"2\"/></loading>");
    // The last argument tells a bot from a player; with false the other side is a player, who is
    // kept informed of the progress.
    auto scene = LoadLevelScene::create(3, kGameModeMultiplayer, false);
    runScene(scene.get());
    run(1.1f);
    EXPECT_EQ(OnlineConnector::shared().loadingReports().size(), 2u);
}

TEST(BotOpponent, EmptyNameListsGiveAFallbackName) {
    seedRandom(1);
    EXPECT_EQ(botOpponentName({}, {}), "Opponent");
    // With one list empty the other name stands alone, without a blank before or after it.
    EXPECT_EQ(botOpponentName({"Ann"}, {}), "Ann");
    EXPECT_EQ(botOpponentName({}, {"Lee"}), "Lee");
    // The second argument is a percentage of the score. Scatter 0 therefore returns the score
    // itself, and a score of 0 stays 0 whatever the scatter is.
    EXPECT_EQ(botOpponentScore(1000, 0), 1000);
    EXPECT_EQ(botOpponentScore(0, 50), 0);
    // One draw could land inside the limits by luck; a hundred make a wrong range likely to show.
    // 20 percent of 1000 allows 800 to 1200.
    for (int i = 0; i < 100; ++i) {
        int score = botOpponentScore(1000, 20);
        EXPECT_GE(score, 800);
        EXPECT_LE(score, 1200);
    }
}

TEST_F(LoadLevelSceneTest, InGameResourcesLoadInSixteenBitColourAndAreReserved) {
    auto scene = LoadLevelScene::create(3, kGameModeNormal, false);
    // The soldier is not in the normal waves of level 3, so the scene has not taken it up by
    // itself. No frame is run before the check, which means the sheet must be ready when the call
    // returns.
    scene->loadInGameResources("soldier");
    // A group that does not exist must pass without effect.
    scene->loadInGameResources("no such group");
    EXPECT_NE(ImageManager::shared().spriteFrame("soldier::soldier.png"), nullptr);
    EXPECT_TRUE(ImageManager::shared().reservedPlists().count("soldier"));
    // The default format has to be RGBA8888 after the calls, or textures loaded later would be
    // stored in the format meant for these sheets.
    EXPECT_EQ(eng::TextureCache::instance().defaultPixelFormat(), eng::PixelFormat::RGBA8888);
}

}  // namespace
