// The pause and result windows over a running battle: prices, restarts, shops, closing.
#include <tuple>
#include <vector>

#include "battle_ui/battle_windows.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_pause_layer.h"
#include "battle_ui/level_statistic_layer.h"
#include "battle_ui/result_windows.h"
#include "battle_ui/victory_menu.h"
#include "board/game_board.h"
#include "board/level_params.h"
#include "markup/config.h"
#include "markup/text.h"

#include "tests/battle_ui/dialog_fixture.h"

namespace {

// Records what the windows ask of the shops and the final screen.
class BattleWindowsTest : public BattleDialogTest {
protected:
    // The case loops call this more than once on the same fixture object, so the recorders are
    // emptied and shopOpens is put back by hand; gtest makes a new object only for each test.
    void SetUp() override {
        BattleDialogTest::SetUp();
        shops.clear();
        dialogs.clear();
        shopOpens = true;
        // The item paths matter: enabled() looks up "menu/resume" and "menu/restart" in this
        // layout, so renaming the menu or an item here makes it answer false.
        write("ini/gamescene/pause.xml", R"(<pause><children><node type="menu" name="menu"><children>
            <node type="menuitem" name="resume"/><node type="menuitem" name="restart"/></children></node>
            </children></pause>)");
        // The hook notes each request as a pair of layout and tab, then hands back either a plain
        // layer or a null pointer, which plays a shop that could not be opened.
        BattleWindows::shared().shop2 = [this](GameScene*, int layout, int tab) {
            shops.emplace_back(layout, tab);
            return shopOpens ? IntrusivePtr<eng::Layer>(LayerExt::create()) : IntrusivePtr<eng::Layer>();
        };
        // Each question is kept as one string of file, layout and tab; the answer true tells the
        // window that a dialog was shown.
        ResultWindows::shared().shopDialog = [this](const std::string& file, int layout, int tab) {
            dialogs.push_back(file + " " + std::to_string(layout) + " " + std::to_string(tab));
            return true;
        };
    }
    // A fresh start inside a test that runs several cases.
    void again() {
        // TearDown must come first: it releases the previous battle and clears its audio callbacks
        // before SetUp installs new ones. Settings and prices for a case therefore belong after
        // this call.
        TearDown();
        SetUp();
    }
    // The frame after openPause() lets the window settle before it is looked at. The cast gives
    // null when no pause layer is open or it is of another class, so callers assert on the result.
    GamePauseLayer* pause() {
        scene->openPause();
        step(kDt);
        return dynamic_cast<GamePauseLayer*>(scene->getPauseLayer());
    }
    // A missing item answers false just like a disabled one, so only a true answer proves that the
    // item is there.
    static bool enabled(LayerExt* window, const char* item) {
        auto* menuItem = dynamic_cast<eng::MenuItem*>(window->getChildByPath(std::string("menu/") + item));
        return menuItem && menuItem->isEnabled();
    }
    // The battle pushed over a scene that stands for the map; the map scene is answered.
    IntrusivePtr<SmartScene> startOverMap(GameMode mode = kGameModeNormal) {
        // The map scene runs for a frame before the battle is pushed on top of it. When the battle
        // is popped the map becomes the running scene again, which is what the closing tests
        // compare with.
        auto map = SmartScene::create(LayerExt::create().get());
        director().runWithScene(map);
        step(kDt);
        xmlLoader::clearFileCache();
        // Stored in the member that start() also fills, so pause(), board() and the other helpers
        // work the same in both kinds of start.
        scene = GameScene::create(0, mode, false);
        director().pushScene(scene);
        step(kDt);
        return map;
    }
    // Null while the scene has no game layer, so a test can use it to check that a restart has put
    // a new board in place.
    GameBoard* board() { return scene->getGameLayer() ? scene->getGameLayer()->getGameBoard() : nullptr; }

    // Layout first, tab second, in the order in which the shop was asked for.
    std::vector<std::pair<int, int>> shops;
    std::vector<std::string> dialogs;
    bool shopOpens = true;
};

TEST_F(BattleWindowsTest, ThePauseWindowPricesTheRestartInItsCurrency) {
    // A price line with fuel 0 and gold 50 must be shown in gold, one with fuel 2 and no gold
    // attribute in fuel. The macro named by costMacro then holds the amount and cost_currency the
    // name.
    struct Case {
        const char* prices;
        GameMode mode;
        const char* costMacro;
        const char* cost;
        const char* currency;
    } cases[] = {{R"(fuel="0" gold="50")", kGameModeNormal, "costgold", "50", "gold"},
                 {R"(fuel="2")", kGameModeNormal, "costfuel", "2", "fuel"}};
    for (const Case& c : cases) {
        // Each case needs its own battle, as the prices are written to the level file before
        // start() builds the scene.
        again();
        Config::shared().set("useFuel", "yes");
        prices(c.prices);
        start(c.mode);
        ASSERT_NE(pause(), nullptr);
        EXPECT_EQ(macro(c.costMacro), c.cost) << c.prices;
        EXPECT_EQ(macro("cost_currency"), c.currency);
        EXPECT_EQ(macro("multiplayer"), "no");
        EXPECT_EQ(macro("not_multiplayer"), "yes");
    }
}

TEST_F(BattleWindowsTest, ThePauseWindowOfTheDuelSaysSo) {
    // The duel takes its pause layout from a file of its own. An empty root is enough here because
    // only the macros are compared, not the items.
    write("ini/gamescene/online_pause.xml", "<pause/>");
    start(kGameModeMultiplayer);
    ASSERT_NE(pause(), nullptr);
    EXPECT_EQ(macro("multiplayer"), "yes");
    EXPECT_EQ(macro("not_multiplayer"), "no");
}

TEST_F(BattleWindowsTest, ARestartForOneFuelPaysOrOpensTheShopByShopVersion) {
    // The price is one fuel in every row. With 1 fuel the battle restarts. With 0 fuel, version 2
    // asks for the shop once, and the buttons come back only if it returns no layer. Version 1
    // asks a dialog question if dialogs are on; with dialogs off it asks nothing and gives the
    // buttons back.
    struct Case {
        int fuel;
        const char* shopversion;
        bool dialogs;
        bool shopOpens;
        bool restarted;
        size_t shops, questions;
        bool buttonsBack;
    } cases[] = {{1, "1", false, true, true, 0, 0, false},
                 {0, "2", false, true, false, 1, 0, false},
                 {0, "2", false, false, false, 1, 0, true},
                 {0, "1", false, true, false, 0, 0, true},
                 {0, "1", true, true, false, 0, 1, false}};
    for (const Case& c : cases) {
        again();
        Config::shared().set("useFuel", "yes");
        Config::shared().set("shopversion", c.shopversion);
        // Dialogs depend on two switches, this setting and the usedialog attribute of the layout.
        // The layout below says yes in every case, so the setting alone makes the difference.
        Config::shared().set("useDialogs", c.dialogs ? "yes" : "no");
        // Replaces the layout written by SetUp. It has to be written before start(), which drops
        // the cached files so that the new text is read.
        write("ini/gamescene/pause.xml", R"(<pause usedialog="yes"><children><node type="menu" name="menu">
            <children><node type="menuitem" name="resume"/><node type="menuitem" name="restart"/></children>
            </node></children></pause>)");
        shopOpens = c.shopOpens;
        prices(R"(fuel="1")");
        start();
        money(ScoreCounter::kFuel, c.fuel);
        const int before = scene->getRestartCounter();
        // The counted pointer keeps the window alive after the scene has let go of it, so its
        // parent can still be asked for once the restart is done.
        IntrusivePtr<GamePauseLayer> window(pause());
        ASSERT_TRUE(window);
        press(window.get(), "restart");
        // The press only disables the buttons; the restart or the shop follows in the next step.
        // Destroying the window at once would free the object whose callback is still running.
        EXPECT_EQ(window->getParent(), scene.get()) << "nothing is destroyed inside the button";
        EXPECT_FALSE(enabled(window.get(), "restart"));
        step(kDt);
        const std::string label = std::to_string(c.fuel) + " fuel, shop " + c.shopversion;
        // The counter was read just before the press, so a difference can only come from this
        // restart.
        EXPECT_EQ(scene->getRestartCounter() != before, c.restarted) << label;
        EXPECT_EQ(window->getParent() == nullptr, c.restarted) << label;
        if (c.restarted) {
            EXPECT_EQ(money(ScoreCounter::kFuel), 0) << "the restart is paid";
        }
        EXPECT_EQ(shops.size(), c.shops) << label;
        // The pair means layout 1 and tab 2. The gold test below expects tab 1 for the same
        // layout.
        if (!shops.empty()) {
            EXPECT_EQ(shops.front(), std::make_pair(1, 2)) << "the fuel page";
        }
        EXPECT_EQ(dialogs.size(), c.questions) << label;
        // After a restart the window has left the scene, so the buttonsBack value of the first row
        // is not compared.
        if (!c.restarted) {
            EXPECT_EQ(enabled(window.get(), "restart"), c.buttonsBack) << label;
            EXPECT_EQ(enabled(window.get(), "resume"), c.buttonsBack) << label;
        }
    }
}

TEST_F(BattleWindowsTest, GoldPricedRestartsCompareGoldAndOpenTheGoldPage) {
    Config::shared().set("shopversion", "2");
    prices(R"(fuel="0" gold="50")");
    start();
    // 40 gold is short of the price of 50, while 100 fuel would cover a good deal. If the window
    // compared the wrong currency, it would restart here.
    money(ScoreCounter::kGold, 40);
    money(ScoreCounter::kFuel, 100);
    IntrusivePtr<GamePauseLayer> window(pause());
    press(window.get(), "restart");
    step(kDt);
    EXPECT_EQ(window->getParent(), scene.get()) << "40 gold does not pay 50, whatever the fuel";
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops.front(), std::make_pair(1, 1)) << "the gold page";

    // The simple result window: too little gold restarts nothing, enough restarts and pays.
    auto menu = VictoryMenu::create(scene.get(), false, 0, 0);
    scene->pushLayer(menu.get(), true);
    step(kDt);
    const int before = scene->getRestartCounter();
    // Called directly instead of through a button, since this window is created without a layout
    // of the test's own. With 40 gold the counter and the money must both stay as they were.
    menu->restart();
    step(kDt);
    EXPECT_EQ(scene->getRestartCounter(), before);
    EXPECT_EQ(money(ScoreCounter::kGold), 40);
    // 60 gold covers the price: 60 - 50 leaves the 10 checked at the end.
    money(ScoreCounter::kGold, 60);
    menu->restart();
    step(kDt);
    EXPECT_NE(scene->getRestartCounter(), before);
    EXPECT_NE(board(), nullptr);
    EXPECT_EQ(money(ScoreCounter::kGold), 10);
}

// Adds the three result layouts to the battle fixture. Each one carries its own file name in the
// "layout" parameter, so a test can read from the open window which file was chosen.
class StatisticWindowTest : public BattleWindowsTest {
protected:
    void SetUp() override {
        BattleWindowsTest::SetUp();
        for (const char* name : {"victory2", "defeat2", "neutral2"})
            write(std::string("ini/gamescene/") + name + ".xml",
                  std::string(R"(<w><paramcollection layout=")") + name + R"("/><children>
                  <node type="menu" name="menu"><children><node type="menuitem" name="restart" callback="restart"/>
                  <node type="menuitem" name="close" callback="close"/></children></node></children></w>)");
    }
    // Opens the window with a fixed set of results. The macro test expects these numbers back:
    // gold as awardgold, the 1 as awardtickets, the 2 as costfuel, then 4 waves, 17 kills and a
    // score of 250.
    IntrusivePtr<LevelStatisticLayer> open(int result, int stars, int gold = 30) {
        FinishLevelParams params;
        params.stars = stars;
        params.wavesFinished = 4;
        params.kills = 17;
        params.score = 250;
        scene->openLevelStatistic(result, gold, 1, 2, params);
        step(kDt);
        // The returned pointer shares ownership, so the window can be examined after the scene has
        // removed it.
        return IntrusivePtr<LevelStatisticLayer>(scene->getStatisticLayer());
    }
};

TEST_F(StatisticWindowTest, TheMacrosAndLayoutFollowModeResultAndStars) {
    // Result 1 picks the victory layout, 0 the defeat and 2 the neutral one. Two stars in the
    // normal mode give the slots yes, yes, no. The hard mode swaps the two visibility macros, so
    // that its stars are shown in the other form.
    struct Case {
        GameMode mode;
        int result;
        int stars;
        const char* layout;
        std::vector<const char*> slots;  // "star1_visible" ...
        const char* starsVisible;
        const char* hardVisible;
    } cases[] = {{kGameModeNormal, 1, 2, "victory2", {"yes", "yes", "no"}, "yes", "no"},
                 {kGameModeNormal, 0, 0, "defeat2", {"no", "no", "no"}, "yes", "no"},
                 {kGameModeHard, 1, 3, "victory2", {"yes", "yes", "yes"}, "no", "yes"},
                 {kGameModeSurvival, 2, 0, "neutral2", {}, "yes", "no"}};
    for (const Case& c : cases) {
        again();
        // A marker value: if it is still there after the survival window has opened, that window
        // wrote no star slots, and a "yes" left by an earlier case cannot be mistaken for its
        // work.
        macros::set("star1_visible", "unset");
        start(c.mode);
        auto window = open(c.result, c.stars);
        ASSERT_TRUE(window);
        const std::string label = std::to_string(c.mode) + "/" + std::to_string(c.result);
        EXPECT_EQ(window->getParamCollection().get("layout"), c.layout) << label;
        // Slots count from 0 and the macro names from 1, so slot 0 is compared with star1_visible.
        for (size_t k = 0; k < c.slots.size(); ++k)
            EXPECT_EQ(macro("star" + std::to_string(k + 1) + "_visible"), c.slots[k])
                << label << " star " << k + 1;
        if (c.slots.empty()) {
            EXPECT_EQ(macro("star1_visible"), "unset") << "no slots in survival";
        }
        EXPECT_EQ(macro("stars_visible"), c.starsVisible) << label;
        EXPECT_EQ(macro("stars_hard_visible"), c.hardVisible) << label;
        EXPECT_EQ(macro("awardgold"), "30");
        EXPECT_EQ(macro("awardtickets"), "1");
        EXPECT_EQ(macro("costfuel"), "2");
        EXPECT_EQ(macro("waves_count"), "4");
        EXPECT_EQ(macro("zombies_count"), "17");
        EXPECT_EQ(macro("score_count"), "250");
        EXPECT_NE(scene->getChildByName("scorelayer"), nullptr) << "the currency bar is shown";
    }
}

TEST_F(StatisticWindowTest, RestartingMakesANewBoardPaysAndTakesTheWindowAway) {
    Config::shared().set("useFuel", "yes");
    prices(R"(fuel="1")");
    start();
    // One fuel against a price of one: the restart is just affordable and must leave 0.
    money(ScoreCounter::kFuel, 1);
    const int before = scene->getRestartCounter();
    auto window = open(1, 3);
    press(window.get(), "restart");
    // As with the pause window, the press leaves everything in place and the next step does the
    // work. That step must pay, replace the board and remove both the window and the currency bar.
    EXPECT_EQ(window->getParent(), scene.get()) << "not inside its own button";
    step(kDt);
    EXPECT_NE(scene->getRestartCounter(), before);
    EXPECT_NE(board(), nullptr);
    EXPECT_EQ(money(ScoreCounter::kFuel), 0);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(scene->getStatisticLayer(), nullptr);
    EXPECT_EQ(scene->getChildByName("scorelayer"), nullptr);
}

TEST_F(StatisticWindowTest, CloseAfterTheLastNormalLevelOpensTheFinalScreenOrGoesBack) {
    // The final screen needs all four conditions at once: normal mode, result 1, a single
    // location, and an installed hook. Each later row breaks one of them. With 5 locations, for
    // example, the battle of level 0 is not the last one, so closing leads back to the map.
    struct Case {
        GameMode mode;
        int result;
        int locations;
        bool finalInstalled;
        bool finalShown;
    } cases[] = {{kGameModeNormal, 1, 1, true, true},
                 {kGameModeNormal, 1, 1, false, false},
                 {kGameModeNormal, 0, 1, true, false},
                 {kGameModeNormal, 1, 5, true, false},
                 {kGameModeHard, 1, 1, true, false}};
    for (const Case& c : cases) {
        again();
        int finals = 0;
        if (c.finalInstalled)
            ResultWindows::shared().finalLayer = [&](GameScene*) {
                ++finals;
                return IntrusivePtr<eng::Layer>(LayerExt::create());
            };
        UserData::shared().write("locations_count", c.locations);
        // The map scene below is needed here: without it, closing the battle would have no scene
        // to go back to.
        IntrusivePtr<SmartScene> below = startOverMap(c.mode);
        auto window = open(c.result, 3);
        press(window.get(), "close");
        step(kDt);
        const std::string label = "mode " + std::to_string(c.mode) + " result " + std::to_string(c.result) +
                                  " locations " + std::to_string(c.locations);
        EXPECT_EQ(finals, c.finalShown ? 1 : 0) << label;
        // The cast gives both branches of the conditional a common pointer type; GameScene and
        // SmartScene pointers are compared as plain scenes.
        EXPECT_EQ(director().getRunningScene(),
                  c.finalShown ? static_cast<eng::Scene*>(scene.get()) : below.get())
            << label;
    }
}

TEST_F(BattleWindowsTest, TheSimpleResultWindowCountsTheGoldInTwoSeconds) {
    // The layout hides star2 and puts "x" in the label. A visible star and a number in the label
    // therefore show that the window itself set them.
    write("ini/gamescene/victory.xml", R"(<w><children><node type="node" name="star2" visible="no"/>
        <node type="node" name="score"><children><node type="label" name="value" text="x"/></children></node>
        </children></w>)");
    start();
    // A victory with 120 gold and 2 stars. The count is even over two seconds, so after one second
    // it stands at 120 / 2 = 60.
    auto menu = VictoryMenu::create(scene.get(), true, 120, 2);
    scene->pushLayer(menu.get(), true);
    auto* value = dynamic_cast<Text*>(menu->getChildByPath("score/value"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(menu->getChildByName("star2")->isVisible());
    std::vector<std::string> shown;
    // A step of zero time runs the window's update without moving the count, which gives the
    // starting value 0.
    step(0);
    shown.push_back(value->getString());
    step(1.0f);
    shown.push_back(value->getString());
    step(1.0f);
    shown.push_back(value->getString());
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "60", "120"}));
}

}  // namespace

namespace {

TEST_F(StatisticWindowTest, WinRestartLoseAndCloseAFullBattle) {
    Config::shared().set("useFuel", "yes");
    prices(R"(fuel="1")");
    IntrusivePtr<SmartScene> below = startOverMap();
    money(ScoreCounter::kFuel, 1);
    // Ends the current battle and returns the window that opens. The window type is set at each
    // call, on the game layer the scene holds at that moment, because a restart lies between the
    // two calls.
    auto finish = [&](int health, int stars) {
        scene->getGameLayer()->getParamCollection().set("levelstatistic_type", "LevelStatisticLayer");
        FinishLevelParams params;
        params.health = health;
        params.stars = stars;
        scene->getGameLayer()->onFinishGame(&params);
        // The window does not open inside onFinishGame(); a tenth of a second and one more frame
        // pass before it is fetched.
        step(0.1f);
        step(kDt);
        return IntrusivePtr<LevelStatisticLayer>(scene->getStatisticLayer());
    };

    auto won = finish(5, 3);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->getParamCollection().get("layout"), "victory2");
    const int restarts = scene->getRestartCounter();
    press(won.get(), "restart");
    step(kDt);
    EXPECT_EQ(scene->getRestartCounter(), restarts + 1) << "a new board";
    EXPECT_EQ(money(ScoreCounter::kFuel), 0) << "the restart is paid";
    EXPECT_EQ(won->getParent(), nullptr) << "the window is gone";

    // Runs on the battle made by the restart. Health 0 turns the same path into a defeat, where
    // the first call with health 5 was a victory.
    auto lost = finish(0, 0);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->getParamCollection().get("layout"), "defeat2");
    press(lost.get(), "close");
    step(kDt);
    EXPECT_EQ(director().getRunningScene(), below.get()) << "back to the map";
}

}  // namespace

namespace {

TEST_F(BattleWindowsTest, ResumingLetsTheBattlePauseAgain) {
    start();
    // Holding the first window also keeps its address in use, so the later check that the second
    // window is a different object cannot be upset by reused memory.
    IntrusivePtr<GamePauseLayer> first(pause());
    ASSERT_TRUE(first);
    EXPECT_FALSE(scene->isCanOpenPause());
    press(first.get(), "resume");
    // The window leaves after its fade, so the whole fade time passes, then one more frame for the
    // removal.
    step(kFadeDuration);
    step(kDt);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_TRUE(scene->isCanOpenPause());
    GamePauseLayer* second = pause();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_TRUE(enabled(second, "resume"));
}

TEST_F(BattleWindowsTest, QuitGoesBackToTheMapAfterTheFade) {
    IntrusivePtr<SmartScene> below = startOverMap();
    IntrusivePtr<GamePauseLayer> window(pause());
    press(window.get(), "quit");
    // Quitting disables the other buttons at once, so that no resume or restart can start while
    // the fade is running.
    EXPECT_FALSE(enabled(window.get(), "resume"));
    EXPECT_FALSE(enabled(window.get(), "restart"));
    step(kFadeDuration / 2);
    EXPECT_EQ(director().getRunningScene(), scene.get()) << "still fading";
    // Together with the half before, one and a half fade times have now passed; the frame after it
    // lets the scene change take effect.
    step(kFadeDuration);
    step(kDt);
    EXPECT_EQ(director().getRunningScene(), below.get());
}

}  // namespace
