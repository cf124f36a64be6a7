// The battle display drawn off-screen on the demo's first level, driven by scripted taps.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class HudScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("redoubt-hud-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs level 0 for `frames` with the script and a fresh player; false when the build has
    // no desktop backend.
    bool shoot(const std::string& script, int frames, const fs::path& shot) {
        fs::remove_all(folder_ / "write");
        fs::create_directories(folder_ / "write");
        std::ofstream(folder_ / "input.txt") << script;
        std::string command = std::string(REDOUBT_BINARY_DIR) + "/app/redoubt --data " + REDOUBT_CONTENT_DIR +
                              " --write " + (folder_ / "write").string() + " --level 0 --input " +
                              (folder_ / "input.txt").string() + " --frames " + std::to_string(frames) +
                              " --screenshot " + shot.string() + " 2>&1";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return false;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        int status = ::pclose(pipe);
        if (out.find("no desktop backend") != std::string::npos) return false;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_NE(out.find("running scene \"gameScene\""), std::string::npos) << out;
        return true;
    }
    // The pixel at window point (x, y), top left origin; the picture is read once.
    Rgb pixel(const fs::path& shot, int x, int y) {
        auto& image = shots_[shot.string()];
        if (image.pixels.empty()) {
            int channels = 0;
            stbi_uc* data = stbi_load(shot.string().c_str(), &image.w, &image.h, &channels, 3);
            if (data) image.pixels.assign(data, data + size_t(image.w) * size_t(image.h) * 3);
            stbi_image_free(data);
        }
        if (x < 0 || y < 0 || x >= image.w || y >= image.h || image.pixels.empty()) return {};
        const unsigned char* p = image.pixels.data() + (size_t(y) * size_t(image.w) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }

    struct Image {
        int w = 0, h = 0;
        std::vector<unsigned char> pixels;
    };
    std::map<std::string, Image> shots_;
    fs::path folder_;
};

bool reddish(Rgb p) {
    return p.r > p.g + 40 && p.r > p.b + 40;
}
bool golden(Rgb p) {
    return p.r > 200 && p.g > 150 && p.b < 140;
}
bool bluish(Rgb p) {
    return p.b > p.r + 60;
}
// The demo map's grass: green above red and blue.
bool grass(Rgb p) {
    return p.g > p.r + 30 && p.g > p.b + 30;
}

// Window points of the demo layout: the counters' panel, the wave icon at the left border
// (the road starts off screen), the speed button, the air strike button, and a meadow far
// from the road.
constexpr int kPanel[] = {300, 52};
constexpr int kWaveIcon[] = {200, 588};
constexpr int kSpeed[] = {1110, 56};
constexpr int kBomb[] = {170, 704};
constexpr int kMeadow[] = {1250, 680};

TEST_F(HudScreenshot, TheDisplayFillsThenASkillIsArmedAndRefusedAndTheSpeedButtonsSwap) {
    fs::path first = folder_ / "first.png", later = folder_ / "later.png";
    if (!shoot("", 460, first)) GTEST_SKIP() << "built without the desktop backend";
    EXPECT_FALSE(grass(pixel(first, kPanel[0], kPanel[1]))) << "the counters' panel";
    EXPECT_TRUE(reddish(pixel(first, kWaveIcon[0], kWaveIcon[1]))) << "the first wave's icon at the border";
    EXPECT_TRUE(golden(pixel(first, kSpeed[0], kSpeed[1]))) << "the double speed button";
    Rgb recharging = pixel(first, kBomb[0], kBomb[1]);
    EXPECT_TRUE(recharging.b > recharging.r + 20 && recharging.b > recharging.g)
        << "the air strike button recharging, grey blue";
    EXPECT_TRUE(grass(pixel(first, kMeadow[0], kMeadow[1])));

    // The wave icon, double speed, then (recharged) the air strike and a tap on the meadow.
    ASSERT_TRUE(
        shoot("500 tap 181 588\n520 tap 1110 56\n1895 tap 1000 700\n1900 tap 170 704\n1910 tap 1250 680\n",
              1925, later));
    EXPECT_TRUE(bluish(pixel(later, kSpeed[0], kSpeed[1]))) << "the normal speed button in its place";
    EXPECT_TRUE(reddish(pixel(later, kBomb[0], kBomb[1]))) << "the armed button's cancel mark";
    EXPECT_FALSE(grass(pixel(later, kMeadow[0], kMeadow[1])))
        << "the forbidden mark where no strike may fall";
}

}  // namespace
