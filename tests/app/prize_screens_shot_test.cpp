// The daily gift window, the daily wheel, the prize wheel and the slot machine drawn
// off-screen by the game itself on an injected date, driven by scripted taps on the map:
// the days reached lit, the countdown to the next spin, the awards around the wheel and the
// prize it stops at, and the slot machine's paying row after a win; and the two days of
// a player who collects, spins and plays, run headless.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/redoubt_run_fixture.h"

namespace {

// Window pixels of the demo pack at 1366 x 768, y down: the title's "play", the map's daily
// wheel, prize wheel and slot machine buttons; the prize wheel's spin; the slot machine's
// stake of 10 and its spin.
constexpr const char* kToMap = "240 tap 683 537\n";
constexpr const char* kDailyWheel = "300 tap 70 190\n";
constexpr const char* kPrizeWheel = "300 tap 70 310\n";
constexpr const char* kSlotMachine = "300 tap 70 430\n";
constexpr const char* kWheelSpin = "330 tap 683 695\n";
constexpr const char* kStakeAndSpin = "330 tap 370 683\n340 tap 1043 683\n";

// The run's moment, 2027-06-01 23:00 UTC, in seconds.
constexpr const char* kDate = "2027-06-01T23:00:00Z";
constexpr long long kNow = 1811890800;
constexpr long long kDay = 86400;

struct Colour {
    int r = 0, g = 0, b = 0;
    bool gold() const { return r > 200 && g > 150 && b < 140; }
    // Text of the white and the cream fonts.
    bool pale() const { return r > 215 && g > 205 && b > 170; }
    // The frost item's ice.
    bool icy() const { return b > 190 && g > 180 && r < 200; }
    // The ticket's orange.
    bool orange() const { return r > 190 && g > 90 && g < 170 && b < 110; }
};

class PrizeScreensShot : public RedoubtRun {
protected:
    // The player's data before the run: two levels won (the map offers the daily gift), the
    // agreement accepted, and these keys.
    void player(const std::vector<std::pair<std::string, long long>>& keys) {
        std::ofstream file(folder_ / "write" / "xmlfile_pugi.xml");
        file << "<?xml version=\"1.0\"?>\n<root>\n\t<level_passed value=\"2\" />\n"
                "\t<eula_accept value=\"yes\" />\n";
        for (auto& [key, value] : keys) file << "\t<" << key << " value=\"" << value << "\" />\n";
        file << "</root>\n";
    }
    // Runs the game for `frames` with the scripted taps on the run's date; false when it was
    // built without the desktop backend.
    bool shoot(int frames, const std::string& script, const std::string& extra = "") {
        std::ofstream(folder_ / "input.txt") << script;
        RunResult run =
            redoubt("--input " + (folder_ / "input.txt").string() + " --date " + kDate + " --frames " +
                    std::to_string(frames) + " --screenshot " + (folder_ / "shot.png").string() + extra);
        if (run.status == 2) return false;
        EXPECT_EQ(run.status, 0) << run.out;
        shot_ = std::make_unique<Shot>(folder_ / "shot.png");
        EXPECT_NE(shot_->pixels, nullptr);
        return true;
    }
    // How many pixels of the box (window pixels, y down, corners included and excluded) pass.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Colour)>& test) const {
        if (!shot_ || !shot_->pixels) return 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const stbi_uc* p = shot_->at(x, shot_->height - 1 - y);
                n += test(Colour{p[0], p[1], p[2]});
            }
        return n;
    }
    std::string playerData() const {
        std::ifstream file(folder_ / "write" / "xmlfile_pugi.xml");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::unique_ptr<Shot> shot_;
};

TEST_F(PrizeScreensShot, TheDailyWindowLightsTheDaysReachedAndShowsTodaysGift) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, long long>> keys;
        int lit;
        bool (Colour::*prize)() const;
    };
    const Case cases[] = {
        {"a new player's first day: 100 gold", {}, 1, &Colour::gold},
        {"the third day in a row: a frost item",
         {{"GameOpenLastTime", kNow - kDay}, {"GameOpenComboCount", 1}},
         3,
         &Colour::icy},
    };
    // The three boxes' lower parts, below their icons.
    const int boxes[] = {410, 632, 853};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(c.keys);
        if (!shoot(330, kToMap)) GTEST_SKIP() << "built without the desktop backend";
        for (int i = 0; i < 3; ++i) {
            int gold = count(boxes[i], 372, boxes[i] + 100, 388, &Colour::gold);
            if (i < c.lit)
                EXPECT_GT(gold, 1000) << "box " << i + 1 << " lit";
            else
                EXPECT_LT(gold, 50) << "box " << i + 1 << " dim";
        }
        // Today's gift under the boxes: its icon and its "+count".
        EXPECT_GT(count(590, 465, 665, 545, [&](Colour p) { return (p.*c.prize)(); }), 400);
        EXPECT_GT(count(700, 485, 775, 530, &Colour::pale), 300);
        // Shown, not collected.
        EXPECT_EQ(playerData().find("GameOpenComboCount value=\"2\""), std::string::npos);
    }
}

TEST_F(PrizeScreensShot, TheDailyWheelCountsDownToTheNextSpinWithoutItsButton) {
    // The last gift came 82739 s ago, today: 1 h 1 min 1 s to go.
    player({{"GameOpenLastTime", kNow - 82739}});
    if (!shoot(340, std::string(kToMap) + kDailyWheel)) GTEST_SKIP() << "built without the desktop backend";
    // "Next spin in" and the timer's digits, white on the shaded map; no gold spin button.
    EXPECT_GT(count(480, 660, 600, 685, &Colour::pale), 150);
    EXPECT_GT(count(705, 650, 925, 692, &Colour::pale), 1000);
    EXPECT_LT(count(540, 645, 830, 705, &Colour::gold), 50);
}

TEST_F(PrizeScreensShot, ThePrizeWheelCarriesItsAwardsOnTheDiscTheFirstUnderThePointer) {
    player({{"GameOpenLastTime", kNow}});
    if (!shoot(330, std::string(kToMap) + kPrizeWheel)) GTEST_SKIP() << "built without the desktop backend";
    // 100 gold sits at the top of the disc, below the pointer; the others follow it
    // counter-clockwise, so 5 tickets (the sixth award) lie lower right of the centre.
    EXPECT_GT(count(640, 140, 726, 215, &Colour::gold), 300);
    EXPECT_GT(count(780, 470, 870, 560, &Colour::orange), 300);
    // Nothing of them outside the disc, on the shaded map below it.
    EXPECT_LT(count(180, 600, 420, 768, &Colour::gold) + count(180, 600, 420, 768, &Colour::orange), 50);
}

TEST_F(PrizeScreensShot, ThePrizeWheelStopsAndShowsThePrizeBeforePayingIt) {
    player({{"GameOpenLastTime", kNow}, {"scores_6", 5}});
    if (!shoot(570, std::string(kToMap) + kPrizeWheel + kWheelSpin, " --seed 1"))
        GTEST_SKIP() << "built without the desktop backend";
    // The congratulation panel with its title, and its "get" button (green).
    EXPECT_GT(count(560, 240, 806, 300, &Colour::pale), 300);
    EXPECT_GT(count(600, 480, 766, 560, [](Colour p) { return p.g > 150 && p.r < 150 && p.b < 120; }), 1000);
    // Seed 1 stops on 300 hero points: their blue shield on the panel, not yet paid.
    EXPECT_GT(count(640, 335, 725, 430, [](Colour p) { return p.b > 170 && p.r < 120; }), 1000);
    const std::string data = playerData();
    EXPECT_NE(data.find("<scores_6 value=\"0\""), std::string::npos) << data;
    EXPECT_EQ(data.find("heropoints_gift"), std::string::npos) << data;
}

TEST_F(PrizeScreensShot, TheSlotMachineShowsItsPayingRowAndTheWin) {
    // Seed 2 stops on two sevens: three times the stake of 10.
    player({{"GameOpenLastTime", kNow}, {"scores_1", 100}});
    if (!shoot(780, std::string(kToMap) + kSlotMachine + kStakeAndSpin, " --seed 2"))
        GTEST_SKIP() << "built without the desktop backend";
    EXPECT_NE(playerData().find("<scores_1 value=\"120\""), std::string::npos) << playerData();
    // The paying row in the machine's window: a seven (the ticket) on the first two reels, a
    // star on the third.
    EXPECT_GT(count(465, 265, 590, 360, &Colour::orange), 1000);
    EXPECT_GT(count(620, 265, 745, 360, &Colour::orange), 1000);
    EXPECT_GT(count(775, 265, 900, 360, &Colour::gold), 1000);
    // The win, "30", right of its caption.
    EXPECT_GT(count(715, 490, 800, 540, &Colour::pale), 300);
}

// Headless, as a player would over two days: the daily gift collected one evening; the next
// evening the bigger one, a spin of the prize wheel with the tickets saved up, its prize
// taken, and a game of the slot machine at a stake of 10.
TEST_F(PrizeScreensShot, APlayerCollectsTwoDaysInARowThenSpinsTheWheelAndPlaysTheSlots) {
    player({{"scores_6", 5}});
    auto play = [&](const char* date, const std::string& script, int frames) {
        std::ofstream(folder_ / "input.txt") << script;
        RunResult run = redoubt("--headless --seed 1 --input " + (folder_ / "input.txt").string() +
                                " --date " + date + " --frames " + std::to_string(frames));
        EXPECT_EQ(run.status, 0) << run.out;
    };
    const std::string collect = std::string(kToMap) + "330 tap 683 591\n";
    play("2027-05-31T23:00:00Z", collect, 400);
    std::string data = playerData();
    EXPECT_NE(data.find("<scores_1 value=\"100\""), std::string::npos) << data;
    EXPECT_NE(data.find("<GameOpenComboCount value=\"0\""), std::string::npos) << data;

    // The wheel's spin, then its "get"; the slot machine, its stake and its spin.
    play(kDate,
         collect +
             "360 tap 70 310\n390 tap 683 695\n640 tap 683 516\n700 tap 70 430\n730 tap 370 683\n"
             "740 tap 1043 683\n",
         1400);
    data = playerData();
    EXPECT_NE(data.find("<GameOpenComboCount value=\"1\""), std::string::npos) << data;
    EXPECT_NE(data.find("<scores_3 value=\"15\""), std::string::npos) << data;
    // Five tickets spent; seed 1 stops the wheel on 300 hero points.
    EXPECT_NE(data.find("<scores_6 value=\"0\""), std::string::npos) << data;
    EXPECT_NE(data.find("<heropoints_gift value=\"300\""), std::string::npos) << data;
    // The stake of 10 taken, and seed 1's pair paid twice over.
    EXPECT_NE(data.find("<scores_1 value=\"110\""), std::string::npos) << data;
}

}  // namespace
