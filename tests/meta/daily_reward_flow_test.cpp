// The daily gift played through the game's executable on the injected date: collected on
// the last evening of a year, and the bigger one two minutes later on New Year's Day; and a
// seeded run repeated exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "markup/user_data.h"

namespace {

namespace fs = std::filesystem;

// Window pixels of the demo pack at 1366 x 768: the title's play button, then the daily
// window's collect button once it is up over the map.
constexpr const char* kCollect = "240 tap 683 537\n330 tap 683 591\n";

class DailyRewardFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("redoubt-daily-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "write");
        // Two levels won (the map offers the daily gift on entry), the agreement accepted on an
        // earlier start.
        std::ofstream(folder_ / "write" / kUserDataFile)
            << "<?xml version=\"1.0\"?>\n<root>\n\t<level_passed value=\"2\" />\n"
               "\t<eula_accept value=\"yes\" />\n</root>\n";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string saved(const std::string& key) const {
        UD file;
        file.open((folder_ / "write" / kUserDataFile).string());
        return std::string(file.value(key));
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int redoubt(const std::string& date, const std::string& shot, const std::string& extra = "") {
        fs::path input = folder_ / "input.txt";
        std::ofstream(input) << kCollect;
        std::string command = std::string(REDOUBT_BINARY_DIR) + "/app/redoubt --data " + REDOUBT_CONTENT_DIR +
                              " --write " + (folder_ / "write").string() + " --frames 360 --input " +
                              input.string() + " --date " + date + " --screenshot " +
                              (folder_ / shot).string() + extra + " > /dev/null 2>&1";
        return std::system(command.c_str());
    }

    fs::path folder_;
};

TEST_F(DailyRewardFlowTest, TheNextDayAfterNewYearsEveGivesTheBiggerGift) {
    ASSERT_EQ(redoubt("2027-12-31T23:59:00+01:00", "day1.png"), 0);
    if (!fs::exists(folder_ / "day1.png")) GTEST_SKIP() << "built without the desktop backend";
    EXPECT_EQ(saved("scores_1"), "100");
    EXPECT_EQ(saved("GameOpenComboCount"), "0");
    int64_t first = std::stoll(saved("GameOpenLastTime"));
    EXPECT_GE(first, 1830293940);
    EXPECT_LT(first, 1830293940 + 60);

    // Two minutes later it is 1 January: yesterday's gift makes the second day's.
    ASSERT_EQ(redoubt("2028-01-01T00:01:00+01:00", "day2.png"), 0);
    EXPECT_EQ(saved("scores_1"), "100");
    EXPECT_EQ(saved("GameOpenComboCount"), "1");
    EXPECT_GT(std::stoll(saved("GameOpenLastTime")), first);

    // The same day again: no window, nothing more.
    std::string fuel = saved("scores_3");
    ASSERT_EQ(redoubt("2028-01-01T09:00:00+01:00", "day2b.png"), 0);
    EXPECT_EQ(saved("GameOpenComboCount"), "1");
    EXPECT_EQ(saved("scores_3"), fuel);
}

TEST_F(DailyRewardFlowTest, ASeededDatedRunRepeatsItsShotAndPlayerFile) {
    fs::path data = folder_ / "write" / kUserDataFile;
    std::string start = read(data);
    ASSERT_EQ(redoubt("2027-12-31T23:59:00+01:00", "a.png", " --seed 4"), 0);
    if (!fs::exists(folder_ / "a.png")) GTEST_SKIP() << "built without the desktop backend";
    std::string first = read(data);
    std::ofstream(data, std::ios::binary) << start;
    ASSERT_EQ(redoubt("2027-12-31T23:59:00+01:00", "b.png", " --seed 4"), 0);
    EXPECT_EQ(read(data), first);
    EXPECT_EQ(read(folder_ / "a.png"), read(folder_ / "b.png"));
}

}  // namespace
