/*
 * Drives a whole battle through its layer and checks what the layer does to the map, the camera,
 * the gold, the clock and the saved result. The tests write the XML and pictures they depend on
 * first, then call start(), which builds a new scene from them, and then advance time by hand with
 * step() or frames(). Results are read back through layer(), interface() and the shared counters
 * and user data. Those shared objects outlive a single start(), so tests that loop over cases
 * reset them or compare differences.
 */
#include <gtest/gtest.h>

#include "battle_ui/decoration.h"
#include "battle_ui/level_statistic_layer.h"
#include "battle_ui/victory_menu.h"
#include "engine/texture.h"
#include "tests/battle_ui/battle_fixture.h"
#include "units/unit.h"

TEST_F(BattleTest, TheSceneHoldsOneLayerOnTheMapOfTheLevel) {
    start();
    EXPECT_EQ(scene->getName(), "gameScene");
    EXPECT_EQ(layer().getName(), "gamelayer");
    EXPECT_EQ(layer().getScroller()->getName(), "mainlayer");
    // Map objects hang under the scroller, so moving the scroller carries them along with the
    // camera.
    EXPECT_EQ(layer().getObjectsNode()->getParent(), layer().getScroller());
    ASSERT_NE(layer().getBackground(), nullptr);
    EXPECT_EQ(layer().getBackground()->getLocalZOrder(), GameLayer::kBackgroundZOrder);
    EXPECT_EQ(layer().getMapSize(), eng::Size(1366, 768));
    EXPECT_EQ(layer().getGameBoard()->getGameLayer(), &layer());
    EXPECT_TRUE(layer().isStepScheduled());
    EXPECT_TRUE(interface().getEnabled());
    EXPECT_EQ(interface().getWaveCooldown(), 10);
    EXPECT_EQ(layer().getEarlyCallBonusMaximum(), 100u);
}

TEST_F(BattleTest, DecorationsStandAtMinusTheirHeightAndAMissingFileIsSkipped) {
    start();
    std::vector<eng::Node*> trees = layer().getDecorations("tree");
    ASSERT_EQ(trees.size(), 2u);
    // The z order comes from the position: y 60 gives -60, so an object with a smaller y gets a
    // higher z.
    EXPECT_EQ(trees[0]->getLocalZOrder(), -60);
    EXPECT_EQ(trees[1]->getLocalZOrder(), 5) << "a z of its own is kept";
    EXPECT_EQ(dynamic_cast<Decoration*>(trees[0])->getStartPosition(), eng::Vec2(50, 60));
    EXPECT_TRUE(layer().getDecorations("rock").empty());
    EXPECT_EQ(logged("rock"), 1);
}

TEST_F(BattleTest, ADecorationRunsACopyOfItsAction) {
    write("ini/maps/map0.xml",
          R"(<level bg="images/maps/bg.png"><normal healths="20"/><routes><route name="0">
        <main><p x="0" y="100"/><p x="3000" y="100"/></main></route></routes>
        <decorations><tree x="50" y="60" action="MoveBy[1,10,0]"/></decorations></level>)");
    start();
    auto* tree = dynamic_cast<Decoration*>(layer().getDecorations("tree").at(0));
    ASSERT_NE(tree->getAction(), nullptr);
    EXPECT_EQ(tree->getActionDescription(), "MoveBy[1,10,0]");
    // The tree stands at x 50 and the action moves it by 10 in one second, so it rests at 60 once
    // the frames outlast the move.
    frames(70);
    EXPECT_NEAR(tree->getPositionX(), 60, 0.01);
}

// The camera flies from the far end of the map toward the half where the creeps enter.
TEST_F(BattleTest, TheCameraFliesAlongTheLongSideOfTheMap) {
    // Start and target are scroller positions, which go negative as the view moves right or up. A
    // map 2732 wide on a 1366 screen scrolls down to 1366 - 2732 = -1366, and one 1536 tall to 768
    // - 1536 = -768. An entry at x 2000 lies past the middle, 1366, so that flight ends at -1366;
    // an entry at x 100 ends at 0.
    struct Case {
        const char* what;
        int width, height;
        eng::Vec2 point, start, target;
    } cases[] = {
        {"wide, entry on the right", 2732, 768, {2000, 100}, {0, 0}, {-1366, 0}},
        {"wide, entry on the left", 2732, 768, {100, 100}, {-1366, 0}, {0, 0}},
        {"tall, entry at the top", 1366, 1536, {100, 1000}, {0, 0}, {0, -768}},
        {"tall, entry at the bottom", 1366, 1536, {100, 100}, {0, -768}, {0, 0}},
    };
    for (const Case& c : cases) {
        eng::test::writePng((root / "images/maps").string(), "bg.png", c.width, c.height);
        // Each case writes a new picture under the same file name. Without emptying the cache the
        // next start() could get the earlier texture, and with it the earlier map size.
        eng::TextureCache::instance().removeAllTextures();
        start();
        // cameraFlight() just works out the two ends; flyCameraAboveMap() below applies them.
        auto [from, to] = layer().cameraFlight(c.point);
        EXPECT_EQ(from, c.start) << c.what;
        EXPECT_EQ(to, c.target) << c.what;
        layer().flyCameraAboveMap(c.point);
        // Checked before any frame has run: the scroller jumps to the start at once, and only the
        // way to the target takes time.
        EXPECT_EQ(layer().getScroller()->getPosition(), c.start) << c.what;
        frames(60 * 3);
        EXPECT_EQ(layer().getScroller()->getPosition(), c.target) << c.what;
    }
}

TEST_F(BattleTest, AShakeEndsWhereItBegan) {
    start();
    eng::Vec2 at = layer().getPosition();
    layer().setProperty("shake", "1");
    // The first step lands inside the shake, so the layer must be off its place. The 14 that
    // follow bring the total to 0.75 s, by when it must be back.
    step(0.05f);
    EXPECT_NE(layer().getPosition(), at);
    step(0.05f, 14);
    EXPECT_NEAR(layer().getPositionX(), at.x, 1e-4);
    EXPECT_NEAR(layer().getPositionY(), at.y, 1e-4);
}

TEST_F(BattleTest, CallingAWaveEarlyPaysForTheTimeLeft) {
    // The pay is the maximum of 100 times the share of the wait still left: 2.5 s of 10 leaves
    // three quarters, so 75. Being late, 12 of 10, pays nothing instead of going negative, and so
    // does a call without an icon or with a wait of almost no length.
    struct Case {
        bool icon;
        float elapsed, total;
        int paid;
    } cases[] = {
        {true, 0, 10, 100}, {true, 2.5f, 10, 75}, {true, 10, 10, 0},
        {true, 12, 10, 0},  {false, 0, 10, 0},    {true, 0, 0.001f, 0},
    };
    // The position and the pay are filled into the template, so the node itself tells the test
    // where it was placed and, by its tag, how much was paid.
    write("ini/gamescene/gearforwave.xml",
          R"(<node type="node" name="gear" pos="##position##" tag="##scores##"/>)");
    start();
    auto icon = eng::make<eng::Node>();
    icon->setPosition(500, 400);
    for (const Case& c : cases) {
        // All cases share one battle and its gold keeps growing, so only differences are compared.
        int before = gold();
        int starts = dispatched("level0_startwave");
        layer().startWave(c.icon ? icon.get() : nullptr, c.elapsed, c.total);
        EXPECT_EQ(gold() - before, c.paid) << c.elapsed << " of " << c.total;
        // The start event goes out exactly once per call, whether or not anything was paid.
        EXPECT_EQ(dispatched("level0_startwave"), starts + 1);
        eng::Node* gear = interface().getChildByName("gear");
        EXPECT_EQ(gear != nullptr, c.paid > 0) << "the gold shows at the icon";
        if (!gear) continue;
        EXPECT_EQ(gear->getPosition(), icon->getPosition());
        EXPECT_EQ(gear->getTag(), c.paid);
        // The next case looks for a child of the same name and would find this one if it stayed.
        gear->removeFromParent();
    }
    EXPECT_TRUE(layer().isWaveStarted());
}

TEST_F(BattleTest, AnAnnouncedWaveStartsOnTheNextFrameWhileNoIconShowsIt) {
    start();
    frames(120);
    EXPECT_EQ(layer().getPendingWaveCalls(), 0u);
    EXPECT_TRUE(layer().isWaveStarted());
    EXPECT_GT(layer().getGameBoard()->getParty(GameBoard::kPartyCreeps).size(), 0u);
}

TEST_F(BattleTest, FastModeKeepsTheConfiguredRateAcrossAWindow) {
    Config::shared().set("speedRate", "3");
    start();
    layer().setFastMode(true);
    // The scale changes inside the call itself, with no frame in between.
    EXPECT_EQ(director().getTimeScale(), 3);
    auto window = LayerExt::create();
    scene->pushLayer(window.get());
    step(kDt);
    EXPECT_EQ(director().getTimeScale(), 1);
    window->removeFromParent();
    step(kDt);
    EXPECT_EQ(director().getTimeScale(), 3) << "the rate, not a fixed 2";
    layer().setFastMode(false);
    EXPECT_EQ(director().getTimeScale(), 1);
}

TEST_F(BattleTest, AModalWindowFreezesTheBattle) {
    start();
    // Enough frames for the first creep to enter; the comparisons below need one that is already
    // walking.
    frames(150);
    const auto& creeps = layer().getGameBoard()->getParty(GameBoard::kPartyCreeps);
    ASSERT_FALSE(creeps.empty());
    eng::Vec2 walker = creeps.front()->getPosition();
    int goldBefore = gold();
    int health = ScoreCounter::shared().getMoney(2);
    size_t count = creeps.size();
    auto window = LayerExt::create();
    scene->pushLayer(window.get());
    EXPECT_FALSE(interface().getEnabled());
    frames(300);
    EXPECT_EQ(creeps.front()->getPosition(), walker);
    EXPECT_EQ(creeps.size(), count) << "no creep came";
    EXPECT_EQ(gold(), goldBefore);
    EXPECT_EQ(ScoreCounter::shared().getMoney(2), health);
    window->removeFromParent();
    // With the window gone, two frames are enough to enable the interface and move the same creep
    // on.
    frames(2);
    EXPECT_TRUE(interface().getEnabled());
    EXPECT_NE(creeps.front()->getPosition(), walker);
}

// Health left over decides the outcome: 5 is stored as result 2 and counts a win, 0 as result 1
// and counts none. The window's type comes from levelstatistic_type in the layer's layout; the
// cases that name none expect a VictoryMenu, after a defeat too.
TEST_F(BattleTest, TheFinishRecordsTheResultAndOpensTheWindowTheLayerNames) {
    struct Case {
        const char* layout;
        int health;
        bool statistic;
        int lastResult, wins;
    } cases[] = {
        {"", 5, false, 2, 1},
        {"", 0, false, 1, 0},
        {R"(<l><paramcollection levelstatistic_type="LevelStatisticLayer"/></l>)", 5, true, 2, 1},
    };
    for (const Case& c : cases) {
        // User data is shared by the cases, so a win from the previous one would be counted again.
        UserData::shared().write("gamewincounter", 0);
        write("ini/gamescene/gamelayer.xml", c.layout);
        start();
        // Starting a level stores 0. The default of -1 would show up here if nothing had been
        // written.
        EXPECT_EQ(UserData::shared().get_int("lastgameresult", -1), 0);
        FinishLevelParams params;
        params.health = c.health;
        params.stars = c.health > 0 ? 1 : 0;
        layer().onFinishGame(&params);
        EXPECT_FALSE(interface().getEnabled());
        step(kDt);
        EXPECT_EQ(interface().getTouchMode(), GameInterface::kTouchDisabled);
        EXPECT_EQ(UserData::shared().get_int("lastgameresult"), c.lastResult);
        EXPECT_EQ(UserData::shared().get_int("gamewincounter"), c.wins);
        // Opening the file again replaces the values in memory with those on disk, so the check
        // passes only if the result was really saved.
        UserData::shared().open((root / "player.xml").string());
        EXPECT_EQ(UserData::shared().get_int("lastgameresult"), c.lastResult) << "saved with the result";
        step(0.1f);
        EXPECT_FALSE(layer().isStepScheduled());
        // The last layer of the last stack entry is the one on top, where the finish window must
        // be.
        const auto& top = scene->getStack().back().back();
        EXPECT_EQ(dynamic_cast<LevelStatisticLayer*>(top.get()) != nullptr, c.statistic);
        EXPECT_EQ(dynamic_cast<VictoryMenu*>(top.get()) != nullptr, !c.statistic);
    }
}

TEST_F(BattleTest, ASurvivalGamePaysTheOneStarAwardForEveryWave) {
    // Level index 0 reads its awards from level_1. Ten finished waves at the one-star award of 7
    // make 70; the three stars in the params do not bring in the 30.
    write("ini/levels.xml", R"(<levels><level_1 star1="7" star2="20" star3="30"/></levels>)");
    writeLevel(
        "ini/maps/map0.xml",
        R"(<waves_survival><wave count="1" defaultname="creep" defaulthealthrate="1"/></waves_survival>)");
    start(kGameModeSurvival);
    FinishLevelParams params;
    params.wavesFinished = 10;
    params.stars = 3;
    params.health = 4;
    GameLayer::StatisticAward award = layer().statisticAward(params);
    EXPECT_EQ(award.result, 2);
    EXPECT_EQ(award.gold, 70);
}

TEST_F(BattleTest, ACreepIsIntroducedOncePerNameAndNeverInTheDuel) {
    write("ini/tutorial/units/creep.xml", "<layer/>");
    writeLevel("ini/maps/online_0.xml");
    // The order matters: the first battle shows the window and marks the creep as introduced, and
    // the second finds that mark in the user data.
    struct Case {
        GameMode mode;
        int windows;
    } cases[] = {{kGameModeNormal, 1}, {kGameModeNormal, 0}, {kGameModeMultiplayer, 0}};
    for (const Case& c : cases) {
        if (c.mode == kGameModeMultiplayer) UserData::shared().write("showunitinfo_creep", false);
        start(c.mode);
        frames(200);
        int windows = 0;
        for (const auto& child : interface().getChildren()) windows += child->getName() == "unitinfo";
        EXPECT_EQ(windows, c.windows) << "mode " << int(c.mode);
    }
    // The flag reads true until the creep has been introduced, hence the default of true.
    EXPECT_TRUE(UserData::shared().get<bool>("showunitinfo_creep", true) == false);
}

TEST_F(BattleTest, ACreepKilledInSurvivalShowsItsPointsWhereItFell) {
    write("ini/gamescene/scorefly.xml", R"(<node type="node" name="fly ##score##"/>)");
    // Both wave lists are written because the loop plays both modes and needs a creep in each.
    writeLevel(
        "ini/maps/map0.xml",
        R"(<waves><wave count="1" defaultname="creep" defaulthealthrate="1"/></waves><waves_survival><wave count="1" defaultname="creep" defaulthealthrate="1"/></waves_survival>)");
    for (GameMode mode : {kGameModeSurvival, kGameModeNormal}) {
        start(mode);
        frames(120);
        const auto& creeps = layer().getGameBoard()->getParty(GameBoard::kPartyCreeps);
        ASSERT_FALSE(creeps.empty());
        Unit* creep = creeps.front().get();
        int points = layer().getGameBoard()->getScoreForUnit(creeps.front());
        // The handler is called directly, so the creep is still there to compare positions with.
        layer().onDeathUnit(creep);
        // The points are part of the node's name through the template, so finding it by name also
        // checks the number.
        eng::Node* fly = layer().getObjectsNode()->getChildByName("fly " + std::to_string(points));
        if (mode != kGameModeSurvival) {
            EXPECT_EQ(fly, nullptr);
            continue;
        }
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->getPosition(), creep->getPosition());
        EXPECT_EQ(fly->getLocalZOrder(), creep->getLocalZOrder() + 100);
    }
}
