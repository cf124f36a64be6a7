// The fuel clock on a manual clock: one fuel unit a minute up to 10.
#include <gtest/gtest.h>

#include <memory>

#include "board/score_by_time.h"
#include "board/score_counter.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "markup/user_data.h"
#include "tests/board/board_fixture.h"

namespace {
// 2026-01-01 00:00:00 UTC; 2025 has 365 days.
constexpr int64_t kNewYear2026 = 1767225600;
// Day numbers count from 0, so adding 100 of these to New Year gives the day saved as 100.
constexpr int64_t kDay = 86400;

int fuel() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kFuel);
}
int countdown() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kFuelCountdown);
}
}  // namespace

class ScoreByTimeTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The tank size and the seconds per unit that the expected values below are worked out
        // from.
        write("ini/fuel.xml", R"(<fuel><max value="10"/><delay value="60"/></fuel>)");
    }
    // The player left with `fuelLeft` and `secondsLeft` on the countdown at the saved time.
    void leave(const std::string& savedTime, int fuelLeft, int secondsLeft) {
        UserData::shared().write_string("score_timer", savedTime);
        // Key 3 holds the fuel and key 4 the countdown, the stored forms of what fuel() and
        // countdown() read.
        UserData::shared().write("scores_3", fuelLeft);
        UserData::shared().write("scores_4", secondsLeft);
    }
    ScoreByTime& comeBackAt(int64_t wall) {
        // The clock has to be in place before shared() is called, because the first use compares
        // the saved time with the current one and credits the difference.
        eng::setClock(std::make_unique<eng::ManualClock>(wall));
        return ScoreByTime::shared();
    }
};

// The time away first uses up the countdown, then pays one unit per 60 s. From 3 units and 30 s
// left, 20 s away leaves 10 s, and 60 s away pays one unit and leaves 30 s again. The saved text
// holds second, minute, hour and day of the year but no year, so a saved day above the current one
// has to be read as last year's.
TEST_F(ScoreByTimeTest, TimeAwayIsCreditedAcrossHoursDaysAndNewYear) {
    const int64_t day100 = kNewYear2026 + 100 * kDay;  // 10:00:00 on day 100 is "0-0-10-100"
    struct Case {
        const char* name;
        const char* saved;
        int64_t now;
        int fuel, countdown;
    };
    const Case cases[] = {
        {"no time", "0-0-10-100", day100 + 10 * 3600, 3, 30},
        {"20 s", "0-0-10-100", day100 + 10 * 3600 + 20, 3, 10},
        {"a minute", "0-0-10-100", day100 + 10 * 3600 + 60, 4, 30},
        // 15 units are due, 7 fit in the tank.
        {"15 minutes", "0-0-10-100", day100 + 10 * 3600 + 900, 10, 30},
        {"an hour", "0-0-10-100", day100 + 11 * 3600, 10, 30},
        {"a day", "0-0-10-99", day100 + 10 * 3600, 10, 30},
        // 23:50 on the last day of 2025 read at 00:10 on New Year's day: 1,200 s, not 0.
        {"New Year", "0-50-23-364", kNewYear2026 + 600, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock and the counter are shared objects that credit time at first use, so each case
        // needs them built anew. The folders are set again after the reset and before leave()
        // writes the saved values.
        eng::resetProcessState();
        useOwnFolders();
        leave(c.saved, 3, 30);
        ScoreByTime& clock = comeBackAt(c.now);
        EXPECT_EQ(fuel(), c.fuel);
        EXPECT_EQ(countdown(), c.countdown);
        // The credited fuel must reach the player data too, not just the counter in memory.
        EXPECT_EQ(UserData::shared().get_int("scores_3"), c.fuel);
        eng::LocalTime now = eng::activeClock().localTime();
        // The saved time moves up to now; otherwise the next start would credit the same absence
        // again.
        EXPECT_EQ(UserData::shared().get_string("score_timer"),
                  std::to_string(now.second) + "-" + std::to_string(now.minute) + "-" +
                      std::to_string(now.hour) + "-" + std::to_string(now.yearDay));
        EXPECT_TRUE(eng::Director::instance().scheduler().isScheduled(&clock, ScoreByTime::kSchedulerKey));
    }
}

// With no saved time there is no absence to work out: the tank starts at its maximum and the
// countdown at a whole delay.
TEST_F(ScoreByTimeTest, AFirstStartFillsTheTank) {
    comeBackAt(kNewYear2026);
    EXPECT_EQ(fuel(), 10);
    EXPECT_EQ(countdown(), 60);
}

TEST_F(ScoreByTimeTest, TheLastSecondPaysAUnitAndAFullTankHoldsTheCountdown) {
    // The saved time equals the moment of return, midnight on day 0, so nothing is credited and
    // the countdown keeps its 1.
    leave("0-0-0-0", 9, 1);
    ScoreByTime& clock = comeBackAt(kNewYear2026);
    ASSERT_EQ(countdown(), 1);
    clock.update(1.0f);
    EXPECT_EQ(countdown(), 1) << "a whole second has not passed yet";
    EXPECT_EQ(fuel(), 9);
    // A second counts once the summed time exceeds it: 1.0 is not enough, 1.01 is. The countdown
    // then reaches 0, pays the unit and starts over at 60.
    clock.update(0.01f);
    EXPECT_EQ(fuel(), 10);
    EXPECT_EQ(countdown(), 60);
    for (int i = 0; i < 5; ++i) clock.update(1.0f);
    EXPECT_EQ(fuel(), 10);
    EXPECT_EQ(countdown(), 60) << "held while the tank is full";
    // The updates add up to 6.01 s, and the total gives the whole seconds, which run on while the
    // countdown is held.
    EXPECT_EQ(clock.getTotalGameTime(), 6);
}

TEST_F(ScoreByTimeTest, SpendingFuelStartsTheCountdownAgain) {
    leave("0-0-0-0", 10, 60);
    ScoreByTime& clock = comeBackAt(kNewYear2026);
    ScoreCounter::shared().subMoney(ScoreCounter::kFuel, 2, true, "level_pay");
    // The extra millisecond carries each update past a whole second, so 61 updates make 61 ticks.
    // The first 60 pay one unit, from 8 to 9, and the last takes the new countdown from 60 to 59.
    for (int i = 0; i < 61; ++i) clock.update(1.0f + 1e-3f);
    EXPECT_EQ(fuel(), 9);
    EXPECT_EQ(countdown(), 59);
}
