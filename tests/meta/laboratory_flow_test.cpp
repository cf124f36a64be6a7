// The laboratory played through the game's executable: from the title to the map, into the
// laboratory and through a card's description to an upgrade, with scripted input over a
// prepared player-data folder; off-screen shots checked on the marks.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "markup/user_data.h"

namespace {

namespace fs = std::filesystem;

// Window pixels of the demo pack at 1136 x 640: the title's play button, the map's
// laboratory button, the first and third card of the second laboratory, the description's
// upgrade button and the first laboratory's "take" on its second card.
constexpr const char* kToLaboratory = "350 tap 568 448\n480 tap 875 578\n";
constexpr const char* kGunCard = "530 tap 328 320\n";
constexpr const char* kCannonCard = "530 tap 808 320\n";
constexpr const char* kUpgrade = "580 tap 628 480\n";

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // How many pixels of the rectangle pass the test.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(int r, int g, int b)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                if (test(p[0], p[1], p[2])) ++n;
            }
        return n;
    }
};

bool green(int r, int g, int b) {
    return g > 150 && r < 140 && b < 140;
}
bool goldish(int r, int g, int b) {
    return r > 180 && g > 130 && b < 90;
}
bool red(int r, int g, int b) {
    return r > 170 && g < 110 && b < 110;
}

class LaboratoryFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("redoubt-lab-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "write");
        // 100 gold; the gun at level 1, the rocket fully researched, the cannon at 3 (its
        // damage bar rises by 2 at 4), the ice tower still locked.
        playerData("");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void playerData(const std::string& more) {
        std::ofstream(folder_ / "write" / kUserDataFile)
            << "<?xml version=\"1.0\"?>\n<root>\n\t<scores_1 value=\"100\" />\n"
               "\t<tower_upgrade_levelgun value=\"1\" />\n\t<tower_upgrade_levelrocket value=\"5\" />\n"
               "\t<tower_upgrade_levelcannon value=\"3\" />\n\t<eula_accept value=\"yes\" />\n"
            << more << "</root>\n";
    }
    std::string saved(const std::string& key) const {
        UD file;
        file.open((folder_ / "write" / kUserDataFile).string());
        return std::string(file.value(key));
    }
    // The demo pack with the first laboratory: every entry linked but the configuration.
    std::string firstLaboratoryPack() {
        fs::path pack = folder_ / "pack";
        fs::create_directories(pack / "ini");
        for (const auto& entry : fs::directory_iterator(REDOUBT_CONTENT_DIR))
            if (entry.path().filename() != "ini")
                fs::create_directory_symlink(entry.path(), pack / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(fs::path(REDOUBT_CONTENT_DIR) / "ini"))
            if (entry.path().filename() != "config.xml") {
                if (entry.is_directory())
                    fs::create_directory_symlink(entry.path(), pack / "ini" / entry.path().filename());
                else
                    fs::create_symlink(entry.path(), pack / "ini" / entry.path().filename());
            }
        std::ifstream in(fs::path(REDOUBT_CONTENT_DIR) / "ini/config.xml");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = config.find("<labversion>2</labversion>");
        if (at != std::string::npos) config.replace(at, 26, "<labversion>1</labversion>");
        std::ofstream(pack / "ini/config.xml") << config;
        return pack.string();
    }
    // Runs the game over the prepared folder for `frames` frames with the script; answers
    // the exit status and, with `shot`, reads the off-screen picture.
    int redoubt(const std::string& script, int frames, Shot* shot = nullptr, const std::string& data = "") {
        fs::path input = folder_ / "input.txt";
        std::ofstream(input) << script;
        fs::path picture = folder_ / "shot.png";
        fs::remove(picture);
        std::string command = std::string(REDOUBT_BINARY_DIR) + "/app/redoubt --data " +
                              (data.empty() ? std::string(REDOUBT_CONTENT_DIR) : data) + " --write " +
                              (folder_ / "write").string() + " --headless --size 1136x640 --frames " +
                              std::to_string(frames) + " --input " + input.string() +
                              // The window's size holds for off-screen runs: the taps need it.
                              " --screenshot " + picture.string() + " > /dev/null 2>&1";
        int status = std::system(command.c_str());
        if (shot) {
            int channels = 0;
            stbi_uc* pixels = stbi_load(picture.string().c_str(), &shot->width, &shot->height, &channels, 4);
            if (pixels) {
                shot->rgba.assign(pixels, pixels + size_t(shot->width) * size_t(shot->height) * 4);
                stbi_image_free(pixels);
            }
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder_;
};

}  // namespace

TEST_F(LaboratoryFlowTest, AnUpgradeFromTheDescriptionIsSavedAndTheNextProcessBuildsOnIt) {
    std::string script = std::string(kToLaboratory) + kGunCard + kUpgrade;
    ASSERT_EQ(redoubt(script, 640), 0);
    EXPECT_EQ(saved("tower_upgrade_levelgun"), "2");
    EXPECT_EQ(saved("scores_1"), "90");
    // The next level costs 20: only a process that read level 2 and 90 gold ends at 70.
    ASSERT_EQ(redoubt(script, 640), 0);
    EXPECT_EQ(saved("tower_upgrade_levelgun"), "3");
    EXPECT_EQ(saved("scores_1"), "70");
}

// After the wheel the row shows the rocket (fully researched: no mark), the cannon (its
// upgrade mark) and the locked ice tower (its lock).
TEST_F(LaboratoryFlowTest, TheRowShowsTheLockTheUpgradeMarkAndAFullyResearchedCard) {
    Shot shot;
    ASSERT_EQ(redoubt(std::string(kToLaboratory) + "530 wheel 568 320 3\n", 560, &shot), 0);
    ASSERT_EQ(shot.width, 1136);
    EXPECT_GT(shot.count(700, 230, 736, 272, green), 100) << "the cannon's upgrade mark";
    EXPECT_EQ(shot.count(460, 230, 496, 272, green), 0) << "no mark on the fully researched rocket";
    EXPECT_GT(shot.count(875, 300, 920, 345, goldish), 100) << "the ice tower's lock";
}

TEST_F(LaboratoryFlowTest, TheDescriptionShowsWhereTheNextLevelRises) {
    Shot shot;
    ASSERT_EQ(redoubt(std::string(kToLaboratory) + kCannonCard, 580, &shot), 0);
    ASSERT_EQ(shot.width, 1136);
    EXPECT_GT(shot.count(750, 208, 790, 232, green), 10) << "damage 5 -> 7 shows its rise";
    EXPECT_EQ(shot.count(750, 308, 790, 332, green), 0) << "the reload bar falls: nothing shown";
}

// Three of the four towers are chosen: the close button shows disabled until the rocket is
// taken again.
TEST_F(LaboratoryFlowTest, TheFirstLaboratoryIsLeftOnlyWithEveryTowerChosen) {
    playerData("\t<tower_playable_rocket value=\"no\" />\n");
    std::string pack = firstLaboratoryPack();
    Shot before, after;
    ASSERT_EQ(redoubt(kToLaboratory, 560, &before, pack), 0);
    ASSERT_EQ(before.width, 1136);
    EXPECT_EQ(before.count(1050, 50, 1095, 95, red), 0) << "the close button is disabled";
    ASSERT_EQ(redoubt(std::string(kToLaboratory) + "530 tap 367 420\n", 560, &after, pack), 0);
    EXPECT_GT(after.count(1050, 50, 1095, 95, red), 100) << "the close button is enabled";
    EXPECT_EQ(saved("tower_playable_rocket"), "yes");
}
