// The daily gifts: the combo of days in a row, the local calendar days, what is written and
// when, and the daily wheel's countdown.
#include "meta/daily_reward.h"

#include <gtest/gtest.h>

#include "markup/macros.h"
#include "tests/meta/daily_reward_fixture.h"

namespace {

// Gives each test a gift list and a popup whose node names are built from macros, so what a window
// was told can be read from the names of its children.
class DailyRewardTest : public DailyTest {
protected:
    void SetUp() override {
        DailyTest::SetUp();
        // The order of the list is the order of the days: 100 gold, then 5 fuel, then one item2.
        // Past the third day a gift is drawn from the same list.
        write(DailyReward::kGiftsFile,
              R"(<gifts><gold count="100"/><fuel count="5"/><item2 count="1"/></gifts>)");
        // The first two children must stay first, as collect() returns them by position.
        write(DailyReward::kPopupFile, R"(<popup>
            <children>
              <node type="node" name="win_##win_type##_##win_count##"/>
              <node type="node" name="boxes_##box1_active####box2_active####box3_active##"/>
              <node type="node" name="bg"><children>
                <node type="node" name="subtitle"/><node type="node" name="prize"/>
                <node type="menu" name="menu"><children><node type="menuitem" name="close"/></children></node>
              </children></node>
              <node type="label" name="timer" text=""/>
              <node type="menu" name="menu"><children><node type="menuitem" name="spin"/></children></node>
              <node type="node" name="angle_##giftAngle##_##giftNum##"/>
            </children></popup>)");
    }

    // Shows the instant window and collects its gift; the window's node names as it showed
    // them ("win_TYPE_COUNT", "boxes_...").
    std::vector<std::string> collect() {
        auto window = DailyRewardInstant::create();
        EXPECT_TRUE(window);
        if (!window) return {};
        // The names are taken before the close button is pressed, while the window is still as it
        // was shown.
        std::vector<std::string> names = childNames(window.get());
        main->addChild(window.get());
        press(window.get(), "bg/menu/close");
        step(1, 2);
        return {names[0], names[1]};
    }
    static int fuel() { return money().getMoney(ScoreCounter::kFuel); }
    static int item2() { return UserData::shared().bonusitem_count(2); }
};

TEST_F(DailyRewardTest, FourDaysInARowGrowTheGiftThenDrawOne) {
    setLocal(2027, 3, 10, 12, 0);
    // Gold is type 0, and "boxes_100" has only the first of the three day boxes active. Each
    // further day in a row turns on one more: 110, then 111.
    EXPECT_EQ(collect(), (std::vector<std::string>{"win_0_100", "boxes_100"}));
    EXPECT_EQ(gold(), 100);
    setLocal(2027, 3, 11, 9, 0);
    EXPECT_EQ(collect(), (std::vector<std::string>{"win_1_5", "boxes_110"}));
    EXPECT_EQ(fuel(), 5);
    setLocal(2027, 3, 12, 22, 0);
    EXPECT_EQ(collect(), (std::vector<std::string>{"win_8_1", "boxes_111"}));
    EXPECT_EQ(item2(), 1);
    // The combo counts from 0, so the third day in a row is 2.
    EXPECT_EQ(DailyReward::getComboCount(), 2);

    // Day 4: past the list, a draw from the one generator.
    setLocal(2027, 3, 13, 8, 0);
    // Finds out the draw in advance: the same seed is set twice, so the window's draw repeats the
    // one made here. This holds only while the window's choice is the first number it takes from
    // the generator. The 3 is the length of the gift list.
    seedRandom(99);
    unsigned expected = nextRandom() % 3;
    seedRandom(99);
    auto window = DailyRewardInstant::create();
    ASSERT_TRUE(window);
    // The gifts have indexes 0 to 2, so a combo of 3 is the first one past the list.
    EXPECT_EQ(window->getCombo(), 3);
    EXPECT_EQ(window->getChosenGift(), window->getGifts()[expected]);
}

TEST_F(DailyRewardTest, DaysCompareLocalCalendarDatesYearIncluded) {
    struct Case {
        const char* name;
        // Year, month, day, hour and minute, in local time.
        int from[5];
        int to[5];
        bool today, yesterday;
    };
    // The two year-long cases guard against comparing the day of the year alone. 1 June 2027 is
    // day 152, and so is 31 May 2028, because 2028 is a leap year; that would pass for the same
    // day. 1 June 2028 is day 153 and would pass for the day after.
    const Case cases[] = {
        {"23:59 to 00:01", {2027, 5, 4, 23, 59}, {2027, 5, 5, 0, 1}, false, true},
        {"31 January to 1 February", {2027, 1, 31, 20, 0}, {2027, 2, 1, 7, 0}, false, true},
        {"29 February to 1 March", {2028, 2, 29, 10, 0}, {2028, 3, 1, 10, 0}, false, true},
        {"New Year's Eve to New Year", {2027, 12, 31, 23, 59}, {2028, 1, 1, 0, 1}, false, true},
        {"the same day", {2027, 6, 1, 0, 0}, {2027, 6, 1, 23, 59}, true, false},
        {"a year later", {2027, 6, 1, 12, 0}, {2028, 5, 31, 12, 0}, false, false},
        {"a year and a day later", {2027, 6, 1, 12, 0}, {2028, 6, 1, 12, 0}, false, false},
        {"a day missed", {2027, 6, 1, 12, 0}, {2027, 6, 3, 12, 0}, false, false},
    };
    for (const Case& c : cases) {
        setLocal(c.from[0], c.from[1], c.from[2], c.from[3], c.from[4]);
        // The gift time is stored while the clock stands at the first date; the clock then moves
        // on and both questions are asked from the second.
        UserData::shared().write_string("GameOpenLastTime", std::to_string(wall()));
        setLocal(c.to[0], c.to[1], c.to[2], c.to[3], c.to[4]);
        EXPECT_EQ(DailyReward::isGiftedToday(), c.today) << c.name;
        EXPECT_EQ(DailyReward::isGiftedYesterday(), c.yesterday) << c.name;
    }
}

TEST_F(DailyRewardTest, ADayMissedStartsAgainAtTheFirstGift) {
    setLocal(2027, 3, 10, 12, 0);
    collect();
    setLocal(2027, 3, 11, 12, 0);
    collect();
    // 12 March is skipped. The combo had reached 1 on the 11th, so going back to the first gift
    // and to 0 shows a real reset.
    setLocal(2027, 3, 13, 12, 0);
    EXPECT_EQ(collect()[0], "win_0_100");
    EXPECT_EQ(DailyReward::getComboCount(), 0);
}

TEST_F(DailyRewardTest, ANewPlayerOnTheFirstOfJanuaryGetsTheFirstGift) {
    // Time 0 would read as 1 January 1970: it means "never".
    setLocal(1970, 1, 1, 10, 0);
    EXPECT_FALSE(DailyReward::isGiftedToday());
    // 1 January again, in another year, where a comparison that ignored the year would match time
    // 0.
    setLocal(2028, 1, 1, 10, 0);
    EXPECT_FALSE(DailyReward::isGiftedToday());
    EXPECT_FALSE(DailyReward::isGiftedYesterday());
    EXPECT_EQ(collect()[0], "win_0_100");
}

TEST_F(DailyRewardTest, ShowingWritesNothingAndCollectingWritesEverythingOnce) {
    setLocal(2027, 3, 10, 12, 0);
    collect();
    setLocal(2027, 3, 11, 12, 0);
    // Shown, never closed, and the game relaunched the same day.
    auto shown = DailyRewardInstant::create();
    ASSERT_TRUE(shown);
    // The window already works with the next combo, 1, while the saved one is still 0, as checked
    // after the relaunch.
    EXPECT_EQ(shown->getCombo(), 1);
    // The window is dropped without its close handler, so nothing is paid, and the same gift is
    // offered again later that day.
    shown.reset();
    relaunch();
    EXPECT_EQ(DailyReward::getComboCount(), 0);
    EXPECT_FALSE(DailyReward::isGiftedToday());
    EXPECT_EQ(collect()[0], "win_1_5");
    relaunch();
    // Combo, time and gift reached the file together.
    EXPECT_EQ(DailyReward::getComboCount(), 1);
    EXPECT_TRUE(DailyReward::isGiftedToday());
    // Read from the saved data and not from the counter, so it proves that the fuel was written
    // along with the combo.
    EXPECT_EQ(UserData::shared().get_int(ScoreCounter::saveKey(ScoreCounter::kFuel)), 5);
}

TEST_F(DailyRewardTest, AClosePressedTwicePaysOnce) {
    setLocal(2027, 3, 10, 12, 0);
    auto window = DailyRewardInstant::create();
    ASSERT_TRUE(window);
    main->addChild(window.get());
    // The handler is called directly, with no step between the calls, so the second one comes
    // before anything has had time to remove the window. Paying twice would give 200.
    window->cb_close(nullptr);
    window->cb_close(nullptr);
    EXPECT_EQ(gold(), 100);
}

TEST_F(DailyRewardTest, TimesAfter2038ReadBack) {
    setLocal(2040, 7, 1, 12, 0);
    int64_t when = wall();
    // Confirms that the chosen date really lies beyond the signed 32-bit range, or reading it back
    // would prove nothing.
    ASSERT_GT(when, int64_t(2147483647));
    collect();
    relaunch();
    EXPECT_EQ(DailyReward::getLastGiftTime(), when);
    EXPECT_TRUE(DailyReward::isGiftedToday());
}

TEST_F(DailyRewardTest, OneInstantFallsOnTwoLocalDaysInFarZones) {
    // A gift at 2027-06-01 11:00 UTC: 2 June 01:00 at UTC+14, 31 May 23:00 at UTC-12.
    setLocal(2027, 6, 1, 11, 0);
    UserData::shared().write_string("GameOpenLastTime", std::to_string(wall()));
    // Twelve hours later: 2 June 13:00 at UTC+14, 1 June 11:00 at UTC-12.
    setWall(wall() + 12 * 3600);
    // Only the offset changes between the checks; the stored instant and the current one stay the
    // same. At UTC+14 both fall on 2 June, and at UTC-12 they fall on 31 May and 1 June.
    clock_->setUtcOffsetSeconds(14 * 3600);
    EXPECT_TRUE(DailyReward::isGiftedToday());
    EXPECT_FALSE(DailyReward::isGiftedYesterday());
    clock_->setUtcOffsetSeconds(-12 * 3600);
    EXPECT_FALSE(DailyReward::isGiftedToday());
    EXPECT_TRUE(DailyReward::isGiftedYesterday());
}

TEST_F(DailyRewardTest, NoWindowWithoutGiftsOrPopup) {
    // A list that is present but empty and a list that is missing both give no window.
    write(DailyReward::kGiftsFile, "<gifts/>");
    EXPECT_FALSE(DailyRewardInstant::create());
    EXPECT_FALSE(DailyRewardRoulette::create());
    std::filesystem::remove(root / DailyReward::kGiftsFile);
    EXPECT_FALSE(DailyRewardInstant::create());
}

TEST_F(DailyRewardTest, TheWheelShowsItsButtonADayAfterTheLastGift) {
    setWall(1800000000);
    const int64_t last = wall();
    UserData::shared().write_string("GameOpenLastTime", std::to_string(last));
    struct Case {
        int64_t at;
        bool shown;
        const char* timer;
    };
    // After 82739 seconds, 86400 - 82739 = 3661 remain, which is 1 hour, 1 minute and 1 second. At
    // exactly 86400 the timer reads zero but the button is still hidden; it takes one second more.
    // Past that point the timer stays at zero and does not go negative.
    const Case cases[] = {
        {last, false, "24 : 00 : 00"},
        {last + 82739, false, "01 : 01 : 01"},
        {last + 86400, false, "00 : 00 : 00"},
        {last + 86401, true, "00 : 00 : 00"},
    };
    for (const Case& c : cases) {
        setWall(c.at);
        // A new wheel is made for each time, so the button's state is the one set at creation.
        auto wheel = DailyRewardRoulette::create();
        ASSERT_TRUE(wheel);
        EXPECT_EQ(getNodeByPath(wheel.get(), "menu/spin")->isVisible(), c.shown) << c.at - last;
        EXPECT_EQ(DailyReward::formatTime(DailyReward::getTimeToNext24hGift()), c.timer);
    }
}

TEST_F(DailyRewardTest, TheWheelStopsOnItsGiftAndPaysOnce) {
    write(DailyReward::kGiftsFile,
          R"(<gifts><gold count="100"/><fuel count="5"/><ticket count="7"/><item1 count="2"/></gifts>)");
    // The draw that picks gift 2 of 4.
    uint64_t seed = 0;
    // Looks for a seed whose first draw picks index 2, the tickets. The search uses up that draw,
    // so the seed is set again before the wheel is made.
    for (;; ++seed) {
        seedRandom(seed);
        if (nextRandom() % 4 == 2) break;
    }
    seedRandom(seed);
    setWall(1800000000);
    auto wheel = DailyRewardRoulette::create();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->getGiftIndex(), 2);
    // The number in the name counts from 1, so index 2 shows as 3. The angle 1620 is four full
    // turns, 1440, plus 180, which is two of four equal sectors of 90 degrees.
    EXPECT_NE(getNodeByPath(wheel.get(), "angle_1620.00_3"), nullptr);
    main->addChild(wheel.get());
    press(wheel.get(), "menu/spin");
    // A second tap before the refresh hid the button.
    wheel->spin(nullptr);
    step(1, 6);
    // The press and the direct call together pay 7 tickets, not 14.
    EXPECT_EQ(tickets(), 7);
    EXPECT_TRUE(DailyReward::isGiftedToday());
    auto again = DailyRewardRoulette::create();
    ASSERT_TRUE(again);
    // A new wheel on the same day, spun directly so that the hidden button does not stand in the
    // way: the gift already taken keeps it from paying.
    again->spin(nullptr);
    step(1, 6);
    EXPECT_EQ(tickets(), 7);
}

}  // namespace
