// The tower menus on the first demo level, built with the mouse: scripted taps
// (`--input`), a fixed seed, and off-screen shots whose pixels show the buttons where they
// stand. Map points are window pixels (y down) on the 1366 x 768 window; the menus stand
// 77 pixels from their place on each axis, the tower menu's buttons 86 above and below.
#include <fstream>

#include "tests/app/redoubt_run_fixture.h"

namespace {

struct Colour {
    const stbi_uc* p;
    bool grey() const { return std::abs(p[0] - p[1]) < 24 && std::abs(p[1] - p[2]) < 24 && p[0] > 90; }
    bool blue() const { return p[2] > p[0] + 50; }
    bool green() const { return p[1] > p[0] + 30 && p[1] > p[2] + 30; }
    bool gold() const { return p[0] > 180 && p[1] > 140 && p[2] < 150; }
    bool white() const { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
};

// The first wave's camera flight is over by frame 400; the taps come after it.
constexpr const char* kBuildThreeCannons =
    "400 tap 242 548\n420 tap 165 471\n440 tap 165 471\n"  // place (242, 548): cannon, confirm
    "460 tap 434 581\n480 tap 357 504\n500 tap 357 504\n"
    "520 tap 425 342\n540 tap 348 265\n560 tap 348 265\n";

class TowerMenusShot : public RedoubtRun {
protected:
    // Plays level 0 with the taps for `frames` frames and loads the last frame.
    bool shoot(const std::string& taps, int frames) {
        std::ofstream(folder_ / "taps.txt") << taps;
        fs::path shot = folder_ / "shot.png";
        run = redoubt("--level 0 --seed 1 --input " + (folder_ / "taps.txt").string() + " --frames " +
                      std::to_string(frames) + " --screenshot " + shot.string());
        if (run.status != 0) return false;
        picture = std::make_unique<Shot>(shot);
        return picture->pixels && picture->width == 1366 && picture->height == 768;
    }
    // The colour at a window pixel (y down).
    Colour at(int x, int y) const { return {picture->at(x, picture->height - 1 - y)}; }
    bool noDesktop() const {
        return run.status == 2 && run.out.find("no desktop backend") != std::string::npos;
    }

    RunResult run;
    std::unique_ptr<Shot> picture;
};

TEST_F(TowerMenusShot, TheBuildMenuShowsTheShortButtonGreyWithItsConfirmAndTheRange) {
    // Three cannons and a gun out of 500 leave 70 before the first wave is called (no kill
    // pays yet): a gun's 70 is affordable, a rocket's 100 and a cannon's 120 are not. Then
    // the menu opens on place (663, 338) and the cannon's grey twin is tapped.
    bool ok = shoot(std::string(kBuildThreeCannons) +
                        "580 tap 530 434\n"
                        "600 tap 607 357\n"
                        "620 tap 607 357\n"
                        "700 tap 663 338\n"
                        "730 tap 586 261\n",
                    750);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    EXPECT_TRUE(at(586, 225).grey()) << "the short confirm on the cannon";
    EXPECT_TRUE(at(740, 225).blue()) << "the gun is affordable";
    EXPECT_TRUE(at(740, 380).grey()) << "the rocket is short";
    EXPECT_TRUE(at(508, 338).white()) << "the cannon's range";
}

TEST_F(TowerMenusShot, TheTowerMenuShowsTheUpgradeAndTheSaleOfABoughtLevel) {
    // The laboratory has the cannon at level 3, so level 2 may be bought in battle.
    std::ofstream(folder_ / "write" / "xmlfile_pugi.xml")
        << "<?xml version=\"1.0\"?>\n<root>\n\t<tower_upgrade_levelcannon value=\"3\" />\n</root>\n";
    bool ok = shoot("400 tap 242 548\n420 tap 165 471\n440 tap 165 471\n460 tap 242 548\n", 480);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    EXPECT_TRUE(at(242, 440).green()) << "the upgrade above the tower";
    EXPECT_TRUE(at(242, 595).gold()) << "the sale below it";
}

TEST_F(TowerMenusShot, ATowerAtItsLaboratoryLevelShowsTheLockInsteadOfTheUpgrade) {
    bool ok = shoot("400 tap 242 548\n420 tap 319 471\n440 tap 319 471\n460 tap 242 548\n", 480);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    EXPECT_TRUE(at(242, 440).grey()) << "the lock above the gun";
    EXPECT_TRUE(at(242, 595).gold()) << "the sale below it";
}

TEST_F(TowerMenusShot, TheDigMenuShowsItsConfirmAtTheTappedButton) {
    bool ok = shoot("400 tap 1003 234\n420 tap 1003 148\n", 440);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    EXPECT_TRUE(at(1003, 120).green()) << "the confirm above the place still to dig";
}

TEST_F(TowerMenusShot, AMenuAtTheBottomEdgeIsRaisedSoItsLowestButtonsShowWhole) {
    // Place (251, 688): unshifted, the lower buttons would stand at 765, half off the window.
    bool ok = shoot("400 tap 251 688\n", 440);
    if (noDesktop()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(ok) << run.out;
    EXPECT_TRUE(at(328, 680).blue()) << "the rocket, raised";
    EXPECT_TRUE(at(174, 680).grey()) << "the locked frost tower, raised";
    EXPECT_FALSE(at(328, 765).blue());
}

}  // namespace
