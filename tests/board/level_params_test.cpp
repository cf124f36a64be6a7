// The per-level economy: entry prices, awards of gold, tickets and stars.
#include <gtest/gtest.h>

#include "board/level_params.h"
#include "board/score_counter.h"
#include "engine/platform.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"

namespace {
int money(unsigned key) {
    return ScoreCounter::shared().getMoney(key);
}
}  // namespace

class LevelParamsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Fuel is switched on before the tests first call params(), so the level costs are worked
        // out with it.
        Config::shared().set("useFuel", "yes");
        // Entries are numbered from 1 while the code counts levels from 0, so level_1 is level 0.
        // Level_3 is left out on purpose to make a gap, and the last bet names a currency the
        // counter does not know.
        write("ini/levels.xml", R"(<levels>
            <level_1 star1="30" star2="40" star3="60" tickets="2" ticketshard="2" starhard="100" starshard="1"/>
            <level_2 fuel="0" gold="50"/>
            <level_4 star1="1000"/>
            <multiplayer_bets><bet type="fuel" cost="2" award="5"/><bet type="gold" cost="20" award="45"/><bet type="gems" cost="9" award="9"/></multiplayer_bets>
        </levels>)");
        // This is the gold handed out at the first start. It is granted when the parameters are
        // first created, hence the extra params() calls before balances are read.
        write("ini/realgold.xml", R"(<realgold><default value="25"/></realgold>)");
    }
    LevelParams& params() { return LevelParams::shared(); }
    // Gold, tickets and stars gained by finishing level 0.
    std::vector<int> finish(int stars, GameMode mode) {
        params();  // the first start's gold is not an award
        // Balances are read before and after, and the differences returned, so repeated calls in
        // one test are independent of what earlier ones paid.
        int gold = money(ScoreCounter::kGold), tickets = money(ScoreCounter::kTickets),
            earned = money(ScoreCounter::kStars);
        params().onLevelFinished(0, stars, mode);
        return {money(ScoreCounter::kGold) - gold, money(ScoreCounter::kTickets) - tickets,
                money(ScoreCounter::kStars) - earned};
    }
};

TEST_F(LevelParamsTest, FinishingPaysGoldTicketsAndOnlyNewlyEarnedStars) {
    // Two stars pay star2, 40 gold. Three then pay star3, 60 gold, but only 3 - 2 = 1 new star. A
    // later one-star finish pays 30 gold and no star, since the stored best of 3 stands.
    EXPECT_EQ(finish(2, kGameModeNormal), (std::vector<int>{40, 2, 2}));
    EXPECT_EQ(finish(3, kGameModeNormal), (std::vector<int>{60, 2, 1}));
    EXPECT_EQ(finish(1, kGameModeNormal), (std::vector<int>{30, 2, 0}));
    EXPECT_EQ(UserData::shared().get_int("levelstars_0"), 3);
    // Hard mode has one star to earn and pays its own award.
    EXPECT_EQ(finish(3, kGameModeHard), (std::vector<int>{100, 2, 1}));
    EXPECT_EQ(finish(3, kGameModeHard), (std::vector<int>{100, 2, 0}));
    EXPECT_EQ(UserData::shared().get_int("levelstarsh_0"), 1);
    EXPECT_EQ(finish(0, kGameModeNormal), (std::vector<int>{0, 2, 0}))
        << "tickets are paid whatever the stars";
    // Gold is written through to the player's data under scores_1, so the saved value has to match
    // the counter after all the awards.
    EXPECT_EQ(UserData::shared().get_int("scores_1"), money(ScoreCounter::kGold));
}

TEST_F(LevelParamsTest, SurvivalPaysTheOneStarAwardPerWave) {
    params();
    int before = money(ScoreCounter::kGold);
    // Seven waves at the one-star award of 30 make 210 gold.
    params().onLevelFinishedSurvival(0, 7, kGameModeSurvival);
    EXPECT_EQ(money(ScoreCounter::kGold) - before, 210);
}

TEST_F(LevelParamsTest, ALevelCostsFuelOrElseGold) {
    struct Case {
        int level;
        GameMode mode;
        int type, amount;
    };
    // Type 3 is fuel, 1 is gold and -1 means nothing to pay. Level 0 names no price and costs 1
    // fuel; level 1 sets fuel to 0 and asks 50 gold instead. Survival is free, and a duel costs
    // the first bet, 2 fuel, until another is chosen.
    for (Case c :
         {Case{0, kGameModeNormal, 3, 1}, Case{0, kGameModeHard, 3, 1}, Case{1, kGameModeNormal, 1, 50},
          Case{1, kGameModeSurvival, -1, 0}, Case{1, kGameModeMultiplayer, 3, 2}}) {
        int type = 0, amount = 0;
        params().getPayForLevel(c.level, c.mode, type, amount);
        EXPECT_EQ(type, c.type) << c.level << " " << c.mode;
        EXPECT_EQ(amount, c.amount) << c.level << " " << c.mode;
    }
    int gold = money(ScoreCounter::kGold);
    // Starting the level is what deducts the price; asking for it above left the balance alone.
    params().onLevelStarted(1, kGameModeNormal);
    EXPECT_EQ(money(ScoreCounter::kGold), gold - 50);
}

TEST_F(LevelParamsTest, WithoutFuelNoLevelAsksForFuel) {
    // This overrides the fixture's setting and must come before the first params() call of the
    // test.
    Config::shared().set("useFuel", "no");
    int type = 0, amount = 0;
    params().getPayForLevel(0, kGameModeNormal, type, amount);
    EXPECT_EQ(type, LevelParams::kPayNothing);
    EXPECT_EQ(amount, 0);
}

TEST_F(LevelParamsTest, TheLevelFilesGiveGearLivesExclusionsAndWaveCounts) {
    // Level 0's file is tests/board/data/ini/maps/map0.xml.
    EXPECT_EQ(params().getStartGear(0, kGameModeNormal), 300);
    EXPECT_EQ(params().getStartGear(0, kGameModeHard), 500);
    EXPECT_EQ(params().getLives(0, kGameModeHard), 10);
    EXPECT_EQ(params().getExclude(0, kGameModeNormal), "tower_fire,hero");
    EXPECT_EQ(params().getWaveCount(0, kGameModeSurvival), 0);
    EXPECT_GT(params().getWaveCount(0, kGameModeNormal), 0);
    EXPECT_EQ(params().getMaxStars(0, kGameModeNormal), 3);
    // Hard mode caps at one star, in line with the finishing test, where three stars earned there
    // count as one.
    EXPECT_EQ(params().getMaxStars(0, kGameModeHard), 1);
}

TEST_F(LevelParamsTest, ReadingStopsAtTheFirstMissingLevelAndAMissingLevelSaysSo) {
    // Index 3 is level_4. Reading stopped at the absent level_3, so its star1 of 1000 is never
    // seen; the caller gets 0 and the player a message box.
    EXPECT_EQ(params().getAwardGold(3, 1, kGameModeNormal), 0) << "level_4 follows a gap";
    ASSERT_FALSE(eng::Platform::instance().messageBoxes().empty());
    EXPECT_EQ(eng::Platform::instance().messageBoxes().back(),
              (eng::MessageBoxRecord{"Error", "Sorry, I have not award for level [3]"}));
    EXPECT_EQ(params().getTickets(3, kGameModeNormal), 0);
}

TEST_F(LevelParamsTest, TheStartGoldIsGivenOnce) {
    params();
    EXPECT_EQ(money(ScoreCounter::kGold), 25);
    EXPECT_EQ(UserData::shared().get_int("award_was_obtained_for_real_default"), 1);
    // A later launch with the same player data pays nothing more.
    std::string saved = UserData::shared().get_string("scores_1");
    eng::resetProcessState();
    // The folders are set up again before the data is written back, and both values are in place
    // before params() runs, just as a later launch would find them.
    useOwnFolders();
    UserData::shared().write_string("scores_1", saved);
    // The flag is what stops a second payment: with the balance restored but no flag, the 25 would
    // be added again.
    UserData::shared().write("award_was_obtained_for_real_default", 1);
    params();
    EXPECT_EQ(money(ScoreCounter::kGold), 25);
}

TEST_F(LevelParamsTest, TheDuelPaysAndWinsTheChosenBet) {
    ASSERT_EQ(params().getMultiplayerCount(), 3);
    // Bets keep their file order, so index 0 is the fuel one and index 1 the gold one with an
    // award of 45.
    EXPECT_EQ(params().getMultiplayerBet(0).type, ScoreCounter::kFuel);
    params().setPayForMultiplayer(1);
    int gold = money(ScoreCounter::kGold);
    // A finish with one star counts as a win and pays the award; the cost is not involved, because
    // the start was never called.
    params().onLevelFinished(0, 1, kGameModeMultiplayer);
    EXPECT_EQ(money(ScoreCounter::kGold), gold + 45);
    // A bet of an unknown currency is neither paid nor won.
    params().setPayForMultiplayer(2);
    int type = 0, amount = 0;
    params().getPayForLevel(0, kGameModeMultiplayer, type, amount);
    EXPECT_EQ(type, LevelParams::kPayNothing);
    // Battle gold is watched as well, because an unknown currency name elsewhere falls back to
    // that counter, and a bet must not.
    int battleGold = money(ScoreCounter::kBattleGold);
    params().onLevelStarted(0, kGameModeMultiplayer);
    params().onLevelFinished(0, 1, kGameModeMultiplayer);
    EXPECT_EQ(money(ScoreCounter::kBattleGold), battleGold);
    EXPECT_EQ(money(ScoreCounter::kGold), gold + 45);
    // An index past the three bets returns an entry that pays nothing, so callers need no range
    // check of their own.
    EXPECT_EQ(params().getMultiplayerBet(5).type, LevelParams::kPayNothing) << "past the list";
}
