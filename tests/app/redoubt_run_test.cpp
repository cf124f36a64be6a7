// The game's executable, run as a player would: the splash into the first screen, headless
// and off-screen.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "tests/app/redoubt_run_fixture.h"

namespace {

// Two lengths of the same run bracket the splash: 30 frames end while it is still running, 240 end
// after the title has replaced it.
TEST_F(RedoubtRun, HeadlessRunsTheSplashIntoTheFirstScreenAndSavesOnTheWayOut) {
    RunResult run = redoubt("--headless --frames 240");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("240 frames, running scene \"TitleScene\""), std::string::npos) << run.out;
    // The end of the run is the background reaction: the player data is on disk.
    EXPECT_TRUE(fs::exists(folder_ / "write" / "xmlfile_pugi.xml"));

    RunResult early = redoubt("--headless --frames 30");
    EXPECT_EQ(early.status, 0) << early.out;
    EXPECT_NE(early.out.find("running scene \"SplashScene\""), std::string::npos) << early.out;
}

// The two lengths stand on either side of the loading time: at 60 frames a second, 60 frames are 1
// s, inside the 1.5 s, and 120 are 2 s, past it. A change to the demo's loading time means
// choosing both again.
TEST_F(RedoubtRun, ALevelLoadsBehindItsLoadingScreenThenTheBattleRuns) {
    // The demo's loading screen stays up for 1.5 s, however fast its sheets arrive.
    RunResult loading = redoubt("--headless --level 1 --frames 60");
    EXPECT_EQ(loading.status, 0) << loading.out;
    EXPECT_NE(loading.out.find("running scene \"LoadLevelScene\""), std::string::npos) << loading.out;
    RunResult battle = redoubt("--headless --level 1 --frames 120");
    EXPECT_EQ(battle.status, 0) << battle.out;
    EXPECT_NE(battle.out.find("running scene \"gameScene\""), std::string::npos) << battle.out;
}

// Status 2 answers arguments that cannot be used: a missing value, a word for a number, an unknown
// mode, a negative seed, a command file that does not exist. Status 1 answers a well-formed
// command line whose data folder is missing.
TEST_F(RedoubtRun, RefusesWhatItCannotUse) {
    EXPECT_EQ(redoubt("--headless --frames").status, 2);
    EXPECT_EQ(redoubt("--level x").status, 2);
    EXPECT_EQ(redoubt("--level 0 --mode easy").status, 2);
    EXPECT_EQ(redoubt("--level 0 --seed -1").status, 2);
    EXPECT_EQ(redoubt("--level 0 --commands " + (folder_ / "none.txt").string()).status, 2);
    EXPECT_EQ(redoubt("--data " + (folder_ / "nothing").string() + " --headless --frames 1").status, 1);
}

TEST_F(RedoubtRun, AWriteFolderThatCannotBeMadeEndsTheGameWithItsNameAndTheReason) {
    // An empty ordinary file takes the name, so no folder can be made there. The null check comes
    // before the close because fclose needs an open stream.
    std::FILE* file = std::fopen((folder_ / "plain").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    struct Case {
        fs::path folder;
        const char* reason;
    };
    // The first path is the file itself. The second leads through it, so the system refuses to
    // create the folder and its own error text is expected as the reason.
    const Case cases[] = {
        {folder_ / "plain", "it is a file, not a folder"},
        {folder_ / "plain" / "redoubt", "Not a directory"},
    };
    for (const Case& c : cases) {
        RunResult run = redoubt("--write " + c.folder.string() + " --headless --frames 1");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("cannot use \"" + c.folder.string() + "\" for the player's data: " + c.reason),
                  std::string::npos)
            << run.out;
    }
}

TEST_F(RedoubtRun, AnOffScreenShotOfTheFirstScreenIsNotBlank) {
    fs::path shot = folder_ / "first.png";
    RunResult run = redoubt("--frames 240 --screenshot " + shot.string());
    // Bad arguments also end with status 2, so the message is checked too; on the status alone, a
    // refused option would pass for a missing backend and skip the test.
    if (run.status == 2 && run.out.find("no desktop backend") != std::string::npos)
        GTEST_SKIP() << "built without the desktop backend";
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("running scene \"TitleScene\""), std::string::npos) << run.out;

    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, and the loop's step of 4
    // bytes a pixel relies on it.
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1366);
    EXPECT_EQ(height, 768);
    // A finished screen has many colours all over it, not one fill.
    std::set<uint32_t> colours;
    size_t dark = 0, total = size_t(width) * size_t(height);
    for (size_t i = 0; i < total; ++i) {
        const stbi_uc* p = pixels + i * 4;
        // Only the top five bits of each channel count, so shades that share them are one colour:
        // (255, 128, 8) becomes 31, 16 and 1, packed as 32257. Slight noise in a flat fill thus
        // adds few entries.
        colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        dark += p[0] < 16 && p[1] < 16 && p[2] < 16;
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 200u);
    // At 1366 x 768 the limit is 262272 near-black pixels.
    EXPECT_LT(dark, total / 4);
}

// A file that cannot be opened gives an empty string. The battle test below has already decoded
// the first picture it compares, so a missing second one shows up as a difference.
std::string fileBytes(const fs::path& path) {
    std::string bytes;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        // The last read is usually short, so just the n bytes read are appended; zero ends the
        // loop at the end of the file or on an error.
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), in)) > 0;) bytes.append(buffer, n);
        std::fclose(in);
    }
    return bytes;
}

// Level 0 plays its command file: the first shot is the map as the battle appears, with its
// places; the second has the towers built and creeps under their fire on the road. Runs of
// the same seed and frames draw the same pictures.
TEST_F(RedoubtRun, ACommandFileBuildsTowersAndSeededShotsOfTheBattleRepeat) {
    const std::string commands = std::string(REDOUBT_SOURCE_DIR) + "/content/commands/level0_build.txt";
    auto shoot = [&](int frames, const std::string& name) {
        // The game saves player data as it ends, so each shot starts from an empty write folder;
        // otherwise the second 700-frame run would start from what the first one saved.
        fs::remove_all(folder_ / "write");
        fs::create_directories(folder_ / "write");
        fs::path shot = folder_ / name;
        RunResult run = redoubt("--level 0 --seed 1 --commands " + commands + " --frames " +
                                std::to_string(frames) + " --screenshot " + shot.string());
        return std::make_pair(run, shot);
    };
    auto [first, appears] = shoot(150, "appears.png");
    if (first.status == 2 && first.out.find("no desktop backend") != std::string::npos)
        GTEST_SKIP() << "built without the desktop backend";
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("running scene \"gameScene\""), std::string::npos) << first.out;
    // This is the start of the message printed for a command that could not be carried out, as the
    // last test here shows, so its absence means that none was refused.
    EXPECT_EQ(first.out.find("redoubt: line"), std::string::npos) << "every command is carried out\n"
                                                                  << first.out;
    auto [second, fire] = shoot(700, "fire.png");
    ASSERT_EQ(second.status, 0) << second.out;
    auto [again, fireAgain] = shoot(700, "fire_again.png");
    ASSERT_EQ(again.status, 0) << again.out;

    // Points in these pictures count y from the bottom: place 0 at (242, 220) is about row 548
    // from the top of the 768.
    Shot before(appears), after(fire);
    ASSERT_TRUE(before.pixels && after.pixels);
    ASSERT_EQ(before.width, 1366);
    ASSERT_EQ(before.height, 768);
    // Place 1 (251, 80) stays empty: its slot is grey in both; place 0 (242, 220) has a tower.
    EXPECT_TRUE(before.grey(251, 80));
    EXPECT_TRUE(after.grey(251, 80));
    EXPECT_TRUE(before.grey(242, 220));
    // The point lies 12 pixels above the place's own, and comparing 3 bytes leaves alpha out.
    EXPECT_NE(std::memcmp(before.at(242, 232), after.at(242, 232), 3), 0) << "a tower stands on place 0";
    // Creeps, shots and loot change the road between the route's start (53, 179) and x 300.
    int changed = 0;
    // The box holds 247 x 50 = 12350 points, so the 200 asked for are under 2 percent of it:
    // enough to show action without tying the test to exact positions.
    for (int x = 53; x < 300; ++x)
        for (int y = 150; y < 200; ++y) changed += std::memcmp(before.at(x, y), after.at(x, y), 3) != 0;
    EXPECT_GT(changed, 200);
    EXPECT_EQ(fileBytes(fire), fileBytes(fireAgain)) << "two seeded runs draw the same";
}

TEST_F(RedoubtRun, ACommandTheBattleCannotCarryOutIsPrintedWithItsLine) {
    std::FILE* file = std::fopen((folder_ / "commands.txt").c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("0.5 skill desant 100 100\n1 build 99 gun\n", file);
    std::fclose(file);
    RunResult run = redoubt("--headless --level 0 --seed 1 --frames 240 --commands " +
                            (folder_ / "commands.txt").string());
    // A command that fails in battle is reported and the run goes on to a normal end, unlike a
    // command file that cannot be found, which ends with status 2.
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(
        run.out.find("redoubt: line 1 (0.5 skill desant 100 100): skill is not available yet in battles"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("redoubt: line 2 (1 build 99 gun): no free place 99"), std::string::npos)
        << run.out;
}

}  // namespace
