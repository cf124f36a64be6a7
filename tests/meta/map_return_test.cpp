// Coming back to the map after a battle: the hooks for the hints, the laboratory, the daily
// gift and the rating window.
#include "tests/meta/map_fixture.h"

namespace {

// Plays a battle as the map sees it: another scene on top, a result left in the user data, then
// the return. The events sent and the windows asked for tell which hooks ran.
class MapReturnTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        write(
            "ini/towers.xml",
            R"(<towers><tower name="gun"><cost value="70,60,90"/><costlab value="5,10,20,40"/></tower></towers>)");
    }
    // Leaves the map for a battle scene, writes its outcome and comes back.
    void playBattle(int result, bool won = false) {
        // The battle scene goes on top of the map, so the same map object is entered again after
        // the pop. The result must be written before the pop, because the map reads it on its
        // return.
        director().pushScene(eng::Scene::create());
        step();
        user().write("lastgameresult", result);
        // A result of 2 alone does not raise the counter of victories; a test of the rating window
        // has to pass won as well.
        if (won) user().write("gamewincounter", user().get_int("gamewincounter") + 1);
        director().popScene();
        step();
    }
    // Counts from position from in the list of events, so a loop can leave out what earlier passes
    // sent. It must not exceed the list's size.
    int times(const std::string& event, size_t from = 0) const {
        return int(std::count(dispatched().begin() + long(from), dispatched().end(), event));
    }
    // Closes every window over the map, newest first.
    void closeWindows() {
        // topWindow() is asked again after each frame, so a window that opens because another
        // closed is closed too.
        while (eng::Layer* window = topWindow()) {
            window->removeFromParent();
            step();
        }
    }
    // Compares the whole recorded text, arguments included, so a request with arguments is not
    // found by its bare name.
    int askedFor(const std::string& window) const {
        return int(std::count(asked.begin(), asked.end(), window));
    }
};

TEST_F(MapReturnTest, AVictoryWithAnAffordableUpgradeSendsTheHintToTheLaboratory) {
    struct Case {
        int gold;
        bool afterwin;
    };
    for (Case c : {Case{20, true}, Case{19, false}}) {
        SCOPED_TRACE(c.gold);
        size_t from = dispatched().size();
        asked.clear();
        MapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        user().tower_upgradeLevel("gun", 2);
        // The gun stands at level 2, so its next research costs the third costlab value, 20. With
        // 20 gold it is affordable, with 19 it is not.
        counter().setMoney(ScoreCounter::kGold, c.gold, false);
        playBattle(2);
        step(0.1f, 3);
        EXPECT_EQ(times("map_afterwin", from), c.afterwin ? 1 : 0);
        // The hint took nothing, so the hero room's hint follows.
        EXPECT_EQ(times("map_showheroroom", from), 1);
        // The result is set back to 0 once handled, so the next entry does not take it for a new
        // battle.
        EXPECT_EQ(user().get_int("lastgameresult"), 0);
        EXPECT_EQ(askedFor("laboratory"), 0);
        scene.reset();
    }
}

TEST_F(MapReturnTest, ADefeatCountsTheLossesAndOpensTheLaboratoryOnce) {
    user().level_setCountPassed(2);
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    counter().setMoney(ScoreCounter::kFuel, 5, false);
    map->cb_showChoose(nullptr, 0);
    // The battle has to start through cb_game, because that marks the map to open the laboratory
    // afterwards.
    map->cb_game(nullptr, kGameModeNormal);
    ASSERT_EQ(started.size(), 1u);
    playBattle(1);
    step(0.1f, 5);
    EXPECT_EQ(times("map_afterlose"), 1);
    // The number in the event is the new value of lose_counter, so the second defeat further down
    // sends map_losenumber2.
    EXPECT_EQ(times("map_losenumber1"), 1);
    EXPECT_EQ(user().get_int("lose_counter"), 1);
    EXPECT_EQ(user().get_int("lastgameresult"), 0);
    EXPECT_EQ(askedFor("laboratory"), 1);
    // The gift waits on the map while the laboratory covers it. Both the return and the
    // sequence ask for it: one window opens.
    EXPECT_EQ(askedFor("daily_reward_instant"), 0);
    closeWindows();
    step(0.1f, 5);
    EXPECT_EQ(askedFor("daily_reward_instant"), 1);
    closeWindows();

    // Victories leave the count alone.
    playBattle(2);
    step(0.1f, 5);
    closeWindows();
    EXPECT_EQ(user().get_int("lose_counter"), 1);
    playBattle(1);
    step(0.1f, 5);
    EXPECT_EQ(times("map_losenumber2"), 1);
    EXPECT_EQ(user().get_int("lose_counter"), 2);
    // The second defeat was played without cb_game, so nothing marked the map again and the
    // laboratory was not asked for a second time.
    EXPECT_EQ(askedFor("laboratory"), 1);
    EXPECT_EQ(askedFor("daily_reward_instant"), 1);
}

TEST_F(MapReturnTest, AfterADefeatTheLaboratoryOpensOnlyWhileSomeTowerCanStillBeResearched) {
    configure("<maxTowersLevel>3</maxTowersLevel>");
    struct Case {
        int level;
        int opens;
    };
    // With the highest level set to 3, a gun at 3 has nothing left to research and the laboratory
    // stays shut; at 2 one step remains.
    for (Case c : {Case{3, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.level);
        asked.clear();
        scene.reset();
        MapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        user().tower_upgradeLevel("gun", c.level);
        counter().setMoney(ScoreCounter::kFuel, 5, false);
        map->cb_showChoose(nullptr, 0);
        map->cb_game(nullptr, kGameModeNormal);
        playBattle(1);
        step(0.1f, 3);
        EXPECT_EQ(askedFor("laboratory"), c.opens);
    }
}

TEST_F(MapReturnTest, EveryThirdVictoryMayAskForARatingOncePerProcess) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    playBattle(2, true);
    playBattle(2, true);
    step(0.1f, 5);
    EXPECT_EQ(askedFor("rateme"), 0);
    playBattle(2, true);
    // The request comes with a delay after the third victory: not yet after these two steps, but
    // after two more.
    step(0.1f, 2);
    EXPECT_EQ(askedFor("rateme"), 0);
    step(0.1f, 2);
    EXPECT_EQ(askedFor("rateme"), 1);
    // These bring the counter to 6, another multiple of three, yet no second request may follow.
    for (int i = 0; i < 3; ++i) playBattle(2, true);
    step(0.1f, 5);
    EXPECT_EQ(askedFor("rateme"), 1);
}

TEST_F(MapReturnTest, AnEntryWithoutABattleReportsItselfOnlyOnce) {
    openMap();
    step(0.1f, 5);
    // A plain entry sends its own event once and none of the events that follow a battle.
    EXPECT_EQ(times("map_onenter"), 1);
    EXPECT_EQ(times("map_afterlose"), 0);
    EXPECT_EQ(times("map_showheroroom"), 0);
}

}  // namespace
