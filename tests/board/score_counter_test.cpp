// The money counter, the points of a kill and the leaderboard value.
#include <gtest/gtest.h>

#include "board/score_counter.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"
#include "units/bullet.h"

namespace {
ScoreCounter& counter() {
    return ScoreCounter::shared();
}
}  // namespace

using ScoreCounterTest = BoardTest;

// The third argument decides about storage. Gold, key 1, ends at 30 - 5 = 25 in the player data,
// while battle gold, key 0, changes in the counter and leaves its stored text empty.
TEST_F(ScoreCounterTest, ASavingChangeWritesThePlayerDataAndABattleChangeDoesNot) {
    counter().addMoney(ScoreCounter::kGold, 30, true);
    counter().subMoney(ScoreCounter::kGold, 5, true, "");
    counter().addMoney(ScoreCounter::kBattleGold, 7, false);
    EXPECT_EQ(UserData::shared().get_string("scores_1"), "25");
    EXPECT_EQ(UserData::shared().get_string("scores_0"), "");
    EXPECT_EQ(counter().getMoney(ScoreCounter::kBattleGold), 7);
    EXPECT_EQ(counter().getMoney(ScoreCounter::kOpponentScore), 0) << "a key never set reads 0";
}

TEST_F(ScoreCounterTest, TheStoredKeysComeBackAtFirstUseWhenAboveZero) {
    // Each key gets its own value, so a mix-up of keys would show. The values are written before
    // the counter is first used, since that is when it reads them.
    for (int key = 0; key <= 7; ++key) UserData::shared().write("scores_" + std::to_string(key), key + 10);
    UserData::shared().write("scores_3", -4);
    EXPECT_EQ(counter().getMoney(0), 10);
    EXPECT_EQ(counter().getMoney(1), 11);
    EXPECT_EQ(counter().getMoney(3), 0) << "not above 0";
    EXPECT_EQ(counter().getMoney(6), 16);
    EXPECT_EQ(counter().getMoney(7), 0) << "the battle score is never read back";
}

TEST_F(ScoreCounterTest, SettingTheSameAmountStillNotifies) {
    counter().setMoney(ScoreCounter::kBattleLives, 20, false);
    std::vector<int> seen;
    // The observer is added after the first setMoney, so the 20 it sees comes from the second
    // call, which changes nothing.
    counter().observer(ScoreCounter::kBattleLives).add(1, [&](int amount) { seen.push_back(amount); });
    counter().setMoney(ScoreCounter::kBattleLives, 20, false);
    counter().subMoney(ScoreCounter::kBattleLives, 3, false, "");
    EXPECT_EQ(seen, (std::vector<int>{20, 17}));
}

TEST_F(ScoreCounterTest, SpendingWithAReasonIsReportedForGearsGoldAndTicketsOnly) {
    Config::shared().set("useStatistic", "yes");
    // Four keys are spent with a reason but three events follow: fuel, or whichever key has no
    // event of its own, still goes down without a report.
    for (unsigned key : {0u, 1u, 3u, 6u}) counter().subMoney(key, 4, false, "shop");
    // An empty reason reports nothing, though the amount is taken all the same.
    counter().subMoney(ScoreCounter::kGold, 4, false, "");
    EXPECT_EQ(reports.events,
              (std::vector<std::string>{
                  "SpentGears 1 level= mode=", "SpentGold 1 level= mode=", "SpentTickets 1 level= mode="}));
    Config::shared().set("useStatistic", "no");
    counter().subMoney(ScoreCounter::kGold, 4, false, "shop");
    EXPECT_EQ(reports.events.size(), 3u);
    // Three payments of 4 from 0 give -12, including the unreported ones. A caller that must not
    // overspend has to compare the amount first.
    EXPECT_EQ(counter().getMoney(ScoreCounter::kGold), -12) << "the counter itself does not refuse";
}

TEST_F(ScoreCounterTest, TheBoardKeepsGoldLivesAndScoreOnTheCounter) {
    load();  // start score 300, 20 lives
    EXPECT_EQ(counter().getMoney(ScoreCounter::kBattleGold), 300);
    EXPECT_EQ(counter().getMoney(ScoreCounter::kBattleLives), 20);
    board->subHealth(3);
    board->addLevelScore(25);
    // The level score was added to the battle gold, 300 + 25, while the game score goes to a key
    // of its own. Losing health lowers the lives but leaves the start health at 20.
    board->writeGameScore(12);
    EXPECT_EQ(board->getHealth(), 17);
    EXPECT_EQ(board->getStartHealth(), 20);
    EXPECT_EQ(counter().getMoney(ScoreCounter::kBattleGold), 325);
    EXPECT_EQ(counter().getMoney(ScoreCounter::kBattleScore), 12);
}

TEST_F(ScoreCounterTest, AKillIsWorthItsDefaultHealthTimesTheRateDividedByTheDamagersLevel) {
    load();
    IntrusivePtr<Unit> creep = makePlainUnit();
    creep->setProperty("health", "100");
    creep->setRate(1.5f);
    ASSERT_EQ(creep->getHealth(), 150) << "the health is already scaled by the rate";
    // With no damager set, the points are just the scaled health, 100 * 1.5.
    EXPECT_EQ(board->getScoreForUnit(creep), 150);
    struct Case {
        unsigned level;
        int points;
    };
    // With a damager the rate counts a second time: 150 * 1.5 = 225 at level 1. Higher levels earn
    // less, but not by plain division by the level, as 225 / 2 would give 112 where 150 is
    // expected.
    for (Case c : {Case{1, 225}, Case{2, 150}, Case{3, 111}}) {
        IntrusivePtr<Unit> tower = makePlainUnit();
        tower->setLevel(c.level);
        creep->setCurrentDamager(tower.get());
        EXPECT_EQ(board->getScoreForUnit(creep), c.points) << c.level;
    }
    IntrusivePtr<Unit> tower = makePlainUnit();
    tower->setLevel(3);
    // The bullet is built from a file, so a minimal one has to exist before create is called.
    write("ini/units/shell.xml", R"(<unit type="unit"/>)");
    IntrusivePtr<Bullet> bullet =
        Bullet::create(board.get(), "ini/units/shell.xml", tower.get(), creep.get(), 0, {});
    ASSERT_TRUE(bullet);
    creep->setCurrentDamager(bullet.get());
    EXPECT_EQ(board->getScoreForUnit(creep), 111) << "a bullet scores at its shooter's level";
    // The creep holds its damager, so it is told to let go of the bullet before the test's handles
    // end.
    creep->setCurrentDamager(nullptr);
}

TEST_F(ScoreCounterTest, TheLeaderboardTakesHealthTimesScoreExceptInSurvival) {
    struct Case {
        GameMode mode;
        const char* value;
    };
    for (Case c : {Case{kGameModeNormal, "0:60"}, Case{kGameModeSurvival, "0:12"}}) {
        load(0, c.mode);
        // The finish values are set by hand, so no battle has to be played: 12 * 5 gives 60, and
        // in survival the score of 12 stands alone.
        board->getFinishParams().score = 12;
        board->getFinishParams().health = 5;
        board->dispatchLeaderboards();
        // The list of reports grows over the cases, so the last entry is the one just sent.
        EXPECT_EQ(reports.leaderboard.back(), c.value);
    }
}
