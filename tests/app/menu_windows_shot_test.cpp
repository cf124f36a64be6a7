// The main menu and its windows drawn off-screen by the game itself, driven by scripted
// taps: the menu with its title, the agreement, the menu's settings and about windows, the
// developer menu in test mode, and the map's survival, sharing and rate-me windows.
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/app/redoubt_run_fixture.h"

namespace {

// Window pixels of a 1366 x 768 run, y down: the menu's "play", its settings and about
// buttons, and the map's survival and sharing buttons.
constexpr const char* kPlay = "250 tap 683 537\n";
constexpr const char* kMenuSettings = "250 tap 109 691\n";
constexpr const char* kAbout = "250 tap 1161 691\n";
constexpr const char* kSurvival = "420 tap 192 695\n";
constexpr const char* kShare = "420 tap 433 695\n";

struct Rgb {
    int r = 0, g = 0, b = 0;
};

bool red(Rgb p) {
    return p.r > 150 && p.r > p.g + 60 && p.r > p.b + 60;
}
bool green(Rgb p) {
    return p.g > 130 && p.g > p.r + 40 && p.g > p.b + 40;
}
bool blue(Rgb p) {
    return p.b > 150 && p.b > p.r + 60;
}
bool gold(Rgb p) {
    return p.r > 190 && p.g > 140 && p.b < 120;
}
bool light(Rgb p) {
    return p.r > 200 && p.g > 190 && p.b > 150;
}
// The windows' slate panel.
bool slate(Rgb p) {
    return p.b > p.r + 15 && p.r < 110 && p.b < 140;
}
// The developer buttons' grey backing.
bool backing(Rgb p) {
    return std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12 && p.r > 100 && p.r < 170;
}

class MenuWindowsShot : public RedoubtRun {
protected:
    // The player data of a player who accepted the agreement on an earlier start.
    void agreed(const std::vector<std::pair<std::string, std::string>>& keys = {}) {
        std::ofstream file(folder_ / "write" / "xmlfile_pugi.xml");
        file << "<?xml version=\"1.0\"?>\n<root>\n\t<eula_accept value=\"yes\" />\n";
        for (auto& [key, value] : keys) file << "\t<" << key << " value=\"" << value << "\" />\n";
        file << "</root>\n";
    }
    // One run of `frames` frames with the scripted taps, ending in a shot; false (with the
    // test skipped) when the build has no desktop backend.
    bool shoot(int frames, const std::string& script, const std::string& arguments = "") {
        std::ofstream(folder_ / "input.txt") << script;
        run_ = redoubt("--input " + (folder_ / "input.txt").string() + " --frames " + std::to_string(frames) +
                       " --screenshot " + (folder_ / "shot.png").string() + " " + arguments);
        if (run_.status == 2) return false;
        EXPECT_EQ(run_.status, 0) << run_.out;
        shot_ = std::make_unique<Shot>(folder_ / "shot.png");
        EXPECT_TRUE(shot_->pixels) << run_.out;
        return shot_->pixels != nullptr;
    }
    Rgb at(int x, int y) const {
        const stbi_uc* p = shot_->at(x, shot_->height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the window rectangle [x0, x1) x [y0, y1) (y down) pass the test.
    int count(int x0, int y0, int x1, int y1, bool (*test)(Rgb)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y));
        return n;
    }
    // A square of side 2r around the point is mostly of the kind.
    bool mostly(int x, int y, int r, bool (*test)(Rgb)) const {
        return count(x - r, y - r, x + r, y + r, test) > 2 * r * r;
    }
    std::string where(int x, int y) const {
        Rgb p = at(x, y);
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(p.r) + "," +
               std::to_string(p.g) + "," + std::to_string(p.b);
    }

    RunResult run_;
    std::unique_ptr<Shot> shot_;
};

#define SHOOT(...)                                                                     \
    do {                                                                               \
        if (!shoot(__VA_ARGS__)) {                                                     \
            if (run_.status == 2) GTEST_SKIP() << "built without the desktop backend"; \
            return;                                                                    \
        }                                                                              \
    } while (0)

}  // namespace

TEST_F(MenuWindowsShot, TheMenuShowsTheTitleOnItsRibbonAndItsButtonsUnshaded) {
    agreed();
    SHOOT(260, "");
    // The red ribbon with the game's name in light letters across it.
    EXPECT_GT(count(460, 180, 900, 250, red), 5000);
    EXPECT_GT(count(580, 190, 790, 225, light), 600);
    EXPECT_TRUE(mostly(556, 530, 5, green)) << where(556, 530);
    EXPECT_TRUE(mostly(556, 645, 5, red)) << where(556, 645);
    EXPECT_TRUE(mostly(1090, 675, 4, blue)) << where(1090, 675);
    // No window, no shade: the sky is bright.
    EXPECT_GT(at(683, 60).b, 200) << where(683, 60);
}

TEST_F(MenuWindowsShot, TheAgreementCoversTheShadedMenuWithItsTitleTextAndTwoButtons) {
    SHOOT(260, "");
    EXPECT_TRUE(mostly(683, 420, 8, slate)) << where(683, 420);
    EXPECT_GT(count(450, 195, 915, 235, light), 1500);
    EXPECT_GT(count(310, 330, 1056, 360, light), 800);
    EXPECT_TRUE(mostly(392, 495, 5, green)) << where(392, 495);
    EXPECT_TRUE(mostly(720, 495, 5, red)) << where(720, 495);
    EXPECT_LT(at(683, 60).b, 170) << where(683, 60);
}

TEST_F(MenuWindowsShot, ALongAgreementLineStaysInsideItsPanel) {
    SHOOT(260, "", "--lang ru");
    // Beside the panel's golden frame the shaded menu shows, never letters.
    EXPECT_EQ(count(270, 300, 300, 400, light), 0);
    EXPECT_EQ(count(1066, 300, 1100, 400, light), 0);
    EXPECT_GT(count(310, 300, 1056, 400, light), 800);
}

TEST_F(MenuWindowsShot, TheMenusSettingsShowTheSwitchesTheVolumesAndTheCloseButton) {
    agreed();
    SHOOT(300, kMenuSettings);
    EXPECT_GT(count(560, 95, 800, 135, light), 800);
    EXPECT_TRUE(mostly(420, 255, 5, blue)) << where(420, 255);
    EXPECT_TRUE(mostly(420, 375, 5, blue)) << where(420, 375);
    EXPECT_TRUE(mostly(700, 402, 3, green)) << where(700, 402);
    EXPECT_TRUE(mostly(1005, 165, 5, red)) << where(1005, 165);
    // "Full screen" beside its switch.
    EXPECT_GT(count(525, 515, 690, 540, light), 300);
}

TEST_F(MenuWindowsShot, AboutShowsItsTitleTwoLinesAndTheCloseButtonInsideThePanel) {
    agreed();
    SHOOT(300, kAbout);
    EXPECT_TRUE(mostly(683, 520, 8, slate)) << where(683, 520);
    EXPECT_GT(count(610, 195, 755, 235, light), 500);
    EXPECT_GT(count(460, 355, 905, 380, light), 500);
    EXPECT_GT(count(460, 385, 905, 412, light), 500);
    EXPECT_TRUE(mostly(930, 210, 5, red)) << where(930, 210);
}

TEST_F(MenuWindowsShot, OnATestDeviceInTestModeTheDeveloperMenuShowsItsThreeButtons) {
    // The same content with every device a test device that starts in test mode.
    const fs::path data = folder_ / "data";
    fs::create_directories(data / "ini");
    for (const auto& entry : fs::directory_iterator(REDOUBT_CONTENT_DIR))
        if (entry.path().filename() != "ini")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(REDOUBT_CONTENT_DIR) / "ini"))
        if (entry.path().filename() != "config.xml") {
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), data / "ini" / entry.path().filename());
            else
                fs::create_symlink(entry.path(), data / "ini" / entry.path().filename());
        }
    std::ifstream in(fs::path(REDOUBT_CONTENT_DIR) / "ini" / "config.xml");
    std::string config(std::istreambuf_iterator<char>(in), {});
    const std::string root = "<config>";
    ASSERT_NE(config.find(root), std::string::npos);
    config.insert(config.find(root) + root.size(),
                  "<allowAllDevicesToTest>yes</allowAllDevicesToTest><startInTestMode>yes</startInTestMode>");
    std::ofstream(data / "ini" / "config.xml") << config;
    agreed();
    SHOOT(260, "", "--data " + data.string());
    // "^_^" large in the corner, "test scene" above it and "clear UD" above that.
    EXPECT_GT(count(0, 560, 390, 768, backing), 40000);
    EXPECT_GT(count(0, 490, 370, 555, backing), 10000);
    EXPECT_GT(count(0, 388, 150, 426, backing), 2500);
}

TEST_F(MenuWindowsShot, TheMapsSurvivalWindowShowsOnePanelPerLevelWithItsNumbersAndPlayButton) {
    agreed();
    SHOOT(470, std::string(kPlay) + kSurvival);
    EXPECT_NE(run_.out.find("running scene \"MapScene\""), std::string::npos) << run_.out;
    EXPECT_GT(count(580, 170, 785, 210, light), 1000);
    for (int x : {518, 846}) {
        SCOPED_TRACE(x);
        // The panel's golden frame, "Level N", the lives and the price, and its green "play".
        EXPECT_GT(count(x - 110, 260, x + 110, 270, gold), 500);
        EXPECT_GT(count(x - 70, 278, x + 85, 305, light), 300);
        EXPECT_GT(count(x - 40, 335, x + 40, 365, light), 150);
        EXPECT_TRUE(mostly(x - 30, 490, 5, green)) << where(x - 30, 490);
    }
    // The second level's price, 100, is three digits wide; the first's, 0, one.
    EXPECT_GT(count(810, 383, 880, 415, light), 2 * count(480, 383, 555, 415, light));
}

TEST_F(MenuWindowsShot, TheSharingWindowShowsItsAwardAndTheShareButton) {
    agreed();
    SHOOT(470, std::string(kPlay) + kShare);
    EXPECT_GT(count(610, 195, 755, 235, light), 500);
    EXPECT_GT(count(430, 310, 940, 335, light), 800);
    // "30" beside "Award in gold".
    EXPECT_GT(count(795, 383, 845, 415, light), 150);
    EXPECT_TRUE(mostly(556, 495, 5, blue)) << where(556, 495);
    EXPECT_TRUE(mostly(930, 230, 5, red)) << where(930, 230);
}

TEST_F(MenuWindowsShot, RateMeAfterTheThirdWinShowsItsWholeTitleBesideTheCloseButton) {
    agreed({{"lastgameresult", "2"}, {"gamewincounter", "3"}});
    SHOOT(520, kPlay);
    EXPECT_TRUE(mostly(560, 495, 5, gold)) << where(560, 495);
    EXPECT_GT(count(500, 333, 865, 360, light), 800);
    // The title's last letters, "e?", are not covered by the close button, which sits in
    // the panel's corner.
    EXPECT_GT(count(900, 195, 960, 235, light), 200);
    EXPECT_TRUE(mostly(995, 150, 4, red)) << where(995, 150);
}
