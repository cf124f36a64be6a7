// The level map drawn off-screen by the game itself, driven by scripted taps: the flags and
// the path between them, the launch window, the unlock window, a new path drawing itself,
// and the whole way from the title through a battle back to the map.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "meta/map_path.h"

namespace {

namespace fs = std::filesystem;

// The demo map: 4096 x 1536, shown at half size on the 1366 x 768 window.
constexpr float kMapScale = 0.5f;
constexpr int kWindowHeight = 768;
// The title's "play" button, in window pixels.
constexpr const char* kTapPlay = "240 tap 683 537\n";
// The map enters two frames after the tap.
constexpr int kMapEntry = 242;
// The day of every run, and a moment of it.
constexpr const char* kTodayText = "2027-06-01T12:00:00Z";
constexpr int64_t kToday = 1811851200;

struct Pixel {
    int r = 0, g = 0, b = 0;
    // The path's dots: pale sand against the green land.
    bool light() const { return r > 190 && g > 180 && b > 150; }
    // A flag's cloth: red while the level waits, blue once won with stars.
    bool flag() const { return red() || (b > 178 && r < 110 && g > 110 && g < 160); }
    bool red() const { return r > 140 && g < 100 && b < 100; }
    bool gold() const { return r > 200 && g > 150 && b < 120; }
    int brightness() const { return r + g + b; }
    int distance(Pixel o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Shot {
public:
    explicit Shot(const fs::path& path) {
        unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
        if (data) pixels.assign(data, data + size_t(width) * size_t(height) * 4);
        stbi_image_free(data);
    }
    bool ok() const { return !pixels.empty(); }
    Pixel at(int x, int y) const {
        const unsigned char* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box (window pixels, top left) pass the test.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y));
        return n;
    }
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels;
};

// A point of the map in window pixels.
std::pair<int, int> onScreen(eng::Vec2 map) {
    return {int(map.x * kMapScale + 0.5f), kWindowHeight - int(map.y * kMapScale + 0.5f)};
}

class MapScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("redoubt-mapshot-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "write");
        progress({});
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The player's data before the run: key and value pairs.
    void progress(const std::vector<std::pair<std::string, std::string>>& keys) {
        std::ofstream file(folder_ / "write" / "xmlfile_pugi.xml");
        file << "<?xml version=\"1.0\"?>\n<root>\n";
        // The player accepted the agreement on an earlier start.
        file << "\t<eula_accept value=\"yes\" />\n";
        // Today's daily gift is collected already (the run's --date), so no window covers the map.
        file << "\t<GameOpenLastTime value=\"" << kToday << "\" />\n";
        for (auto& [key, value] : keys) file << "\t<" << key << " value=\"" << value << "\" />\n";
        file << "</root>\n";
    }
    // Runs the game off-screen for `frames` with the scripted input; the last frame, or an
    // empty shot when the game could not run.
    Shot run(int frames, const std::string& script, const std::string& name) {
        fs::path shot = folder_ / (name + ".png");
        game("--frames " + std::to_string(frames) + " --screenshot " + shot.string(), script);
        return Shot(shot);
    }
    // Runs the game with the scripted input and these arguments; what it printed.
    std::string game(const std::string& arguments, const std::string& script) {
        if (!fs::exists(folder_ / "write" / "xmlfile_pugi.xml")) progress({});
        std::ofstream(folder_ / "input.txt") << script;
        std::string command = std::string(REDOUBT_BINARY_DIR) + "/app/redoubt --data " + REDOUBT_CONTENT_DIR +
                              " --write " + (folder_ / "write").string() + " --input " +
                              (folder_ / "input.txt").string() + " --date " + kTodayText + " " + arguments +
                              " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        std::array<char, 4096> buffer;
        size_t n;
        while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        int status = pipe ? ::pclose(pipe) : -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return out;
    }
    std::string playerData() const {
        std::ifstream file(folder_ / "write" / "xmlfile_pugi.xml");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    bool noBackend() const { return status_ == 2; }

    fs::path folder_;
    int status_ = -1;
};

// The demo's first three locations and the curve between the first two.
const eng::Vec2 kFlag0{420, 640}, kFlag1{1100, 560};
const BezierCurve kPath01{{420, 640}, {620, 420}, {900, 420}, {1100, 560}};

int flagPixelsAbove(const Shot& shot, eng::Vec2 flag) {
    auto [x, y] = onScreen(flag);
    return shot.count(x - 20, y - 50, x + 20, y, [](Pixel p) { return p.flag(); });
}

int lightDots(const Shot& shot, const std::vector<eng::Vec2>& dots) {
    int n = 0;
    for (eng::Vec2 dot : dots) {
        auto [x, y] = onScreen(dot);
        n += shot.count(x - 1, y - 1, x + 2, y + 2, [](Pixel p) { return p.light(); }) >= 5;
    }
    return n;
}

void expectFirstTwoFlagsAndTheirPath(const Shot& shot) {
    EXPECT_GT(flagPixelsAbove(shot, kFlag0), 40);
    EXPECT_GT(flagPixelsAbove(shot, kFlag1), 40);
    std::vector<eng::Vec2> dots = buildPoints(kPath01);
    EXPECT_GT(lightDots(shot, dots), int(dots.size() * 8 / 10));
}

TEST_F(MapScreenshot, TheMapShowsAFlagPerReachedLevelAndThePathsBetweenThem) {
    progress({{"level_passed", "2"},
              {"level_0scores_", "3"},
              {"level_1scores_", "2"},
              {"map_level_2_pathshowed", "1"}});
    Shot shot = run(kMapEntry + 120, kTapPlay, "map");
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    expectFirstTwoFlagsAndTheirPath(shot);
}

TEST_F(MapScreenshot, AFlagTapOpensTheLaunchWindowOverTheShade) {
    Shot map = run(kMapEntry + 120, kTapPlay, "map");
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    auto [x, y] = onScreen(kFlag0);
    Shot window = run(kMapEntry + 120,
                      kTapPlay + std::to_string(kMapEntry + 60) + " tap " + std::to_string(x) + " " +
                          std::to_string(y - 20) + "\n",
                      "window");
    ASSERT_TRUE(map.ok() && window.ok());
    // The shade darkens the map beside the window; the window's panel covers the middle.
    EXPECT_LT(window.at(60, 384).brightness(), map.at(60, 384).brightness() * 8 / 10);
    EXPECT_GT(window.at(683, 300).distance(map.at(683, 300)), 90);
}

TEST_F(MapScreenshot, TheStarLockedFlagOpensTheUnlockWindowWithItsProgress) {
    progress({{"level_passed", "3"}, {"map_level_3_pathshowed", "1"}, {"scores_5", "2"}});
    // The fourth level waits at its lock position for four stars; two are half the bar.
    auto [x, y] = onScreen({2380, 600});
    Shot shot = run(kMapEntry + 120,
                    kTapPlay + std::to_string(kMapEntry + 60) + " tap " + std::to_string(x) + " " +
                        std::to_string(y - 20) + "\n",
                    "unlock");
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    EXPECT_TRUE(shot.at(600, 408).gold());
    EXPECT_FALSE(shot.at(790, 408).gold());
}

TEST_F(MapScreenshot, ANewPathDrawsItselfAfterTwoSeconds) {
    progress({{"level_passed", "1"}, {"level_0scores_", "3"}});
    // Three seconds after entry the first dots are out, the last ones not yet.
    Shot shot = run(kMapEntry + 180, kTapPlay, "drawing");
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    std::vector<eng::Vec2> dots = buildPoints(kPath01);
    ASSERT_GT(dots.size(), 10u);
    std::vector<eng::Vec2> first(dots.begin(), dots.begin() + long(dots.size() / 4));
    std::vector<eng::Vec2> last(dots.end() - long(dots.size() / 4), dots.end());
    EXPECT_GT(lightDots(shot, first), int(first.size()) * 8 / 10);
    EXPECT_EQ(lightDots(shot, last), 0);
}

TEST_F(MapScreenshot, FromTheTitleThroughAWonBattleBackToTheMapAndItsNextFlag) {
    // Title, "play", flag 0, "Start"; the command file builds the towers and the waves come;
    // after the victory "close" leaves the result window, the battle and the loading screen.
    auto [x, y] = onScreen(kFlag0);
    const std::string toBattle = kTapPlay + std::string("400 tap ") + std::to_string(x) + " " +
                                 std::to_string(y - 20) + "\n460 tap 683 570\n";
    const std::string battle = "--headless --seed 1 --commands " + std::string(REDOUBT_CONTENT_DIR) +
                               "/commands/level0_build.txt --frames ";
    // The frame the battle is won on depends on the battle's balance, not on the map: it is
    // looked up (the result is saved when the game ends), then "close" is tapped after it.
    auto wonBy = [&](int frames) {
        fs::remove_all(folder_ / "write");
        fs::create_directories(folder_ / "write");
        game(battle + std::to_string(frames), toBattle);
        return playerData().find("<lastgameresult value=\"2\" />") != std::string::npos;
    };
    int lost = 600, won = 30000;
    ASSERT_TRUE(wonBy(won)) << "the scripted battle is not won";
    while (won - lost > 30) {
        int mid = (lost + won) / 2;
        (wonBy(mid) ? won : lost) = mid;
    }
    fs::remove_all(folder_ / "write");
    fs::create_directories(folder_ / "write");
    std::string out =
        game(battle + std::to_string(won + 600), toBattle + std::to_string(won + 120) + " tap 838 560\n");
    ASSERT_EQ(status_, 0) << out;
    EXPECT_NE(out.find("running scene \"MapScene\""), std::string::npos) << out;
    std::string data = playerData();
    EXPECT_NE(data.find("<level_passed value=\"1\" />"), std::string::npos) << data;
    // Stars won: how many depends on the battle's balance.
    size_t stars = data.find("<level_0scores_ value=\"");
    ASSERT_NE(stars, std::string::npos) << data;
    EXPECT_GE(data[stars + 23], '1') << data;
    EXPECT_NE(data.find("<lastgameresult value=\"0\" />"), std::string::npos) << data;

    // A new run on the same data: both flags, the path between them, stars on the first.
    Shot shot = run(kMapEntry + 240, kTapPlay, "after");
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    expectFirstTwoFlagsAndTheirPath(shot);
}

}  // namespace
