// The battle's windows and hints drawn off-screen by the game itself on the demo's first
// level: the pause over the shaded battle, its sound switch, the result windows by stars and
// mode, the map settings' close question, and the first two hints. Points are window pixels
// (y down) on the 1366 x 768 window; the windows stand centred, their panel around the middle.
#include <fstream>
#include <iterator>

#include "tests/app/redoubt_run_fixture.h"

namespace {

struct Colour {
    const stbi_uc* p;
    // The windows' slate panel.
    bool panel() const { return p[2] > p[0] + 20 && p[2] > p[1] + 15 && p[2] < 130; }
    bool gold() const { return p[0] > 180 && p[1] > 140 && p[2] < 120; }
    bool red() const { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }
    bool green() const { return p[1] > p[0] + 50 && p[1] > p[2] + 50; }
    int brightness() const { return p[0] + p[1] + p[2]; }
};

// The first wave's camera flight is over by frame 400.
constexpr const char* kEscapeAt420 = "420 key back\n";
// The pause window's sound switch, left of the sound slider.
constexpr int kSoundSwitch[] = {370, 380};
// The result windows' three star slots.
constexpr int kStars[3][2] = {{513, 250}, {682, 230}, {850, 250}};

class BattleWindowsShot : public RedoubtRun {
protected:
    // Plays with the taps (and the battle commands when given) for `frames` frames and loads
    // the last frame; the player's data starts fresh each time, or as `player` gives it.
    bool shoot(const std::string& arguments, const std::string& taps, int frames,
               const std::string& commands = "", const std::string& player = "") {
        fs::remove_all(folder_ / "write");
        fs::create_directories(folder_ / "write");
        if (!player.empty()) std::ofstream(folder_ / "write" / "xmlfile_pugi.xml") << player;
        std::ofstream(folder_ / "taps.txt") << taps;
        std::string extra = arguments;
        if (!commands.empty()) {
            std::ofstream(folder_ / "commands.txt") << commands;
            extra += " --commands " + (folder_ / "commands.txt").string();
        }
        fs::path shot = folder_ / "shot.png";
        fs::remove(shot);
        run = redoubt(extra + " --seed 1 --input " + (folder_ / "taps.txt").string() + " --frames " +
                      std::to_string(frames) + " --screenshot " + shot.string());
        if (run.status != 0) return false;
        picture = std::make_unique<Shot>(shot);
        return picture->pixels && picture->width == 1366 && picture->height == 768;
    }
    Colour at(int x, int y) const { return {picture->at(x, picture->height - 1 - y)}; }
    // How many pixels of the box pass the test.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y));
        return n;
    }
    bool noDesktop() const {
        return run.status == 2 && run.out.find("no desktop backend") != std::string::npos;
    }
    int goldStars() const {
        int n = 0;
        for (auto& star : kStars) n += at(star[0], star[1]).gold();
        return n;
    }

    RunResult run;
    std::unique_ptr<Shot> picture;
};

TEST_F(BattleWindowsShot, EscapeAndThePauseButtonOpenThePauseOverTheShadedBattleWithTheCurrencyBar) {
    // The same meadow and pause button bright in play, dark under the window's shade.
    bool ok = shoot("--level 0", "", 470);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    const int meadow = at(1250, 680).brightness(), pauseButton = at(1310, 56).brightness();
    EXPECT_LT(at(560, 47).brightness(), 400) << "no currency bar in play";

    for (const char* taps : {kEscapeAt420, "420 tap 1310 56\n"}) {
        ASSERT_TRUE(shoot("--level 0", taps, 470)) << run.out;
        EXPECT_TRUE(at(683, 420).panel()) << taps << "the window's panel";
        EXPECT_TRUE(at(720, 290).green()) << taps << "resume";
        EXPECT_LT(at(1250, 680).brightness() * 2, meadow) << taps << "the shaded meadow";
        EXPECT_LT(at(1310, 56).brightness() * 2, pauseButton) << taps << "the shaded pause button";
        EXPECT_GT(at(560, 47).brightness(), 550) << taps << "the currency bar's pale ticket";
    }
}

TEST_F(BattleWindowsShot, TappingTheSoundSwitchShowsSoundOff) {
    auto marks = [&] {
        return count(kSoundSwitch[0] - 60, kSoundSwitch[1] - 50, kSoundSwitch[0] + 60, kSoundSwitch[1] + 50,
                     [](Colour c) { return c.red(); });
    };
    bool ok = shoot("--level 0", kEscapeAt420, 500);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    const int on = marks();
    ASSERT_TRUE(shoot("--level 0", std::string(kEscapeAt420) + "470 tap 370 380\n", 500)) << run.out;
    EXPECT_GT(marks(), on + 50) << "the red mark of the switched-off sound";
}

TEST_F(BattleWindowsShot, ThePauseWindowResumesRestartsForFuelSwitchesTheMusicAndQuits) {
    auto playerData = [&] {
        std::ifstream file(folder_ / "write" / "xmlfile_pugi.xml");
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    auto musicMarks = [&] { return count(310, 200, 430, 320, [](Colour c) { return c.red(); }); };
    bool ok = shoot("--level 0", kEscapeAt420, 520);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    const int musicOn = musicMarks();

    // Resume and restart take the window and its shade away; the entry and the restart cost
    // one fuel each of the first 10 (counter 3). Quitting leaves through the loading screen.
    for (const char* button : {"840 265", "840 380"}) {
        ASSERT_TRUE(shoot("--level 0", std::string(kEscapeAt420) + "470 tap " + button + "\n", 560))
            << run.out;
        EXPECT_FALSE(at(683, 420).panel()) << button;
        EXPECT_GT(at(1250, 680).brightness(), 300) << button << ": no shade";
    }
    EXPECT_NE(playerData().find("<scores_3 value=\"8\""), std::string::npos) << playerData();
    ASSERT_TRUE(shoot("--level 0", std::string(kEscapeAt420) + "470 tap 370 260\n", 520)) << run.out;
    EXPECT_GT(musicMarks(), musicOn + 50) << "the red mark of the switched-off music";
    EXPECT_NE(playerData().find("<music_enabled value=\"no\""), std::string::npos);
    ASSERT_TRUE(shoot("--level 0", std::string(kEscapeAt420) + "470 tap 840 500\n", 600)) << run.out;
    EXPECT_NE(run.out.find("running scene \"LoadLevelScene\""), std::string::npos) << run.out;
}

TEST_F(BattleWindowsShot, TheResultWindowShowsTheStarsWonOrNoneAfterADefeat) {
    // Sixteen times faster; fewer towers let more of the enemy through.
    const std::string fast = "0.1 speed 16\n";
    struct Case {
        const char* name;
        std::string commands;
        int stars;
    } cases[] = {
        {"all five towers",
         fast + "1 build 0 gun\n1 build 2 cannon\n1 build 4 gun\n1.5 build 3 ice\n2 wave\n"
                "20 build 1 rocket\n",
         3},
        {"three towers", fast + "1 build 0 gun\n1 build 2 cannon\n1 build 4 gun\n2 wave\n", 2},
        {"two guns", fast + "1 build 0 gun\n1 build 4 gun\n2 wave\n", 1},
        {"nothing built", fast + "0.2 wave\n", 0},
    };
    for (const Case& c : cases) {
        bool ok = shoot("--level 0", "", 2000, c.commands);
        if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
        ASSERT_TRUE(ok) << c.name << run.out;
        EXPECT_TRUE(at(683, 400).panel()) << c.name << ": the window";
        EXPECT_EQ(goldStars(), c.stars) << c.name;
        EXPECT_TRUE(at(420, 580).gold()) << c.name << ": restart";
        EXPECT_TRUE(at(960, 600).green()) << c.name << ": back to the map";
        EXPECT_LT(at(200, 300).brightness(), 150) << c.name << ": the shaded battle";
    }
}

TEST_F(BattleWindowsShot, SurvivalEndsInItsOwnWindowWithoutStars) {
    // The title of the defeat first, then that of survival in the same ribbon.
    const std::string lose = "0.1 speed 16\n0.2 wave\n";
    bool ok = shoot("--level 0", "", 2000, lose);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    std::vector<stbi_uc> defeatTitle;
    for (int y = 95; y < 135; ++y)
        for (int x = 560; x < 800; ++x) defeatTitle.push_back(at(x, y).p[0]);

    ASSERT_TRUE(shoot("--level 0 --mode survival", "", 2000, lose)) << run.out;
    EXPECT_TRUE(at(683, 400).panel()) << "the window";
    EXPECT_EQ(goldStars(), 0);
    EXPECT_TRUE(at(420, 580).gold()) << "restart";
    int differing = 0;
    size_t i = 0;
    for (int y = 95; y < 135; ++y)
        for (int x = 560; x < 800; ++x) differing += std::abs(at(x, y).p[0] - defeatTitle[i++]) > 60;
    EXPECT_GT(differing, 300) << "a title of its own";
}

TEST_F(BattleWindowsShot, TheFullScreenSwitchOnTheMapAsksToCloseTheGame) {
    // Play from the title, the settings button at the map's bottom right, then the switch.
    // The player accepted the agreement and collected the run's day's gift on an earlier
    // start, so no other window comes first.
    const std::string player =
        "<?xml version=\"1.0\"?>\n<root>\n\t<eula_accept value=\"yes\" />\n"
        "\t<GameOpenLastTime value=\"1811851200\" />\n</root>\n";
    bool ok = shoot("--date 2027-06-01T12:00:00Z", "240 tap 683 537\n320 tap 1306 708\n380 tap 483 504\n",
                    420, "", player);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    EXPECT_NE(run.out.find("running scene \"MapScene\""), std::string::npos) << run.out;
    EXPECT_TRUE(at(683, 420).panel()) << "the question's panel";
    EXPECT_TRUE(at(560, 490).red()) << "yes";
    EXPECT_TRUE(at(700, 490).green()) << "no";
    EXPECT_LT(at(1030, 140).brightness(), 240) << "the settings window shaded behind it";
}

TEST_F(BattleWindowsShot, TheFirstHintStandsAtTheFirstPlaceAndTheSecondFollowsItsTap) {
    auto firstHint = [&] { return at(110, 400).panel() && at(380, 480).panel(); };
    bool ok = shoot("--level 0", "", 440);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    EXPECT_TRUE(firstHint()) << "above tower place 0";
    EXPECT_FALSE(at(110, 320).panel());

    ASSERT_TRUE(shoot("--level 0", "400 tap 242 548\n", 440)) << run.out;
    EXPECT_FALSE(firstHint()) << "the first hint closed";
    EXPECT_TRUE(at(110, 320).panel()) << "the second above the build menu";
    EXPECT_TRUE(at(190, 500).p[2] > 150) << "the build menu open";
}

}  // namespace
