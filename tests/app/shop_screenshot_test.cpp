// The shops drawn off-screen by the game itself on the demo pack, driven by scripted taps
// on the map: the item shop with an affordable and a greyed card, the shop's item page
// with the player's stock, and the stand-in store and video windows, whose buttons pay.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Window pixels on the 1366 x 768 window: the title's "play", the map's bonus item and
// shop buttons, the shop's "Items" tab, its first gold pack and gold video, and the left
// button of the stand-in windows.
constexpr const char* kToMap = "240 tap 683 537\n";
constexpr const char* kItemShop = "300 tap 812 692\n";
constexpr const char* kShop = "300 tap 932 692\n";
constexpr const char* kItemsTab = "330 tap 970 190\n";
constexpr const char* kGoldPack = "330 tap 443 336\n";
constexpr const char* kGoldVideo = "400 tap 443 480\n";

struct Pixel {
    int r = 0, g = 0, b = 0;
    bool gold() const { return r > 200 && g > 150 && b < 140; }
    bool grey() const { return std::abs(r - g) < 14 && std::abs(g - b) < 14 && r > 120; }
    bool white() const { return r > 220 && g > 220 && b > 220; }
};

class Shot {
public:
    explicit Shot(const fs::path& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
        if (data) pixels.assign(data, data + size_t(width) * size_t(height) * 4);
        stbi_image_free(data);
    }
    bool ok() const { return !pixels.empty(); }
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += test(Pixel{p[0], p[1], p[2]});
            }
        return n;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

class ShopScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("redoubt-shopshot-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "write");
        progress({});
    }
    void TearDown() override { fs::remove_all(folder_); }

    void progress(const std::vector<std::pair<std::string, std::string>>& keys) {
        std::ofstream file(folder_ / "write" / "xmlfile_pugi.xml");
        file << "<?xml version=\"1.0\"?>\n<root>\n";
        // The player accepted the agreement on an earlier start.
        file << "\t<eula_accept value=\"yes\" />\n";
        for (auto& [key, value] : keys) file << "\t<" << key << " value=\"" << value << "\" />\n";
        file << "</root>\n";
    }
    Shot run(int frames, const std::string& script) {
        fs::path shot = folder_ / "shot.png";
        std::ofstream(folder_ / "input.txt") << script;
        std::string command = std::string(REDOUBT_BINARY_DIR) + "/app/redoubt --data " + REDOUBT_CONTENT_DIR +
                              " --write " + (folder_ / "write").string() + " --input " +
                              (folder_ / "input.txt").string() + " --frames " + std::to_string(frames) +
                              " --screenshot " + shot.string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer;
        while (pipe && std::fread(buffer.data(), 1, buffer.size(), pipe) > 0) {
        }
        int status = pipe ? ::pclose(pipe) : -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return Shot(shot);
    }
    std::string playerData() const {
        std::ifstream file(folder_ / "write" / "xmlfile_pugi.xml");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    bool noBackend() const { return status_ == 2; }

    fs::path folder_;
    int status_ = -1;
};

TEST_F(ShopScreenshot, TheItemShopGreysTheCardsThePlayerCannotPay) {
    progress({{"scores_1", "30"}, {"award_was_obtained_for_real_default", "1"}});
    Shot shot = run(360, std::string(kToMap) + kItemShop);
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    // The bomb costs 30: its buy button is gold. The gold bag costs 40: its button is grey.
    EXPECT_GT(shot.count(120, 550, 260, 595, [](Pixel p) { return p.gold(); }), 2000);
    EXPECT_LT(shot.count(120, 550, 260, 595, [](Pixel p) { return p.grey(); }), 300);
    EXPECT_GT(shot.count(860, 550, 1000, 595, [](Pixel p) { return p.grey(); }), 2000);
    EXPECT_LT(shot.count(860, 550, 1000, 595, [](Pixel p) { return p.gold(); }), 300);
}

TEST_F(ShopScreenshot, TheShopsItemPageShowsTheStockAndBuys) {
    progress({{"scores_1", "100"},
              {"award_was_obtained_for_real_default", "1"},
              {"bonusitemdefaultgetted", "no"},
              {"bonusitem1", "3"}});
    // The first card's tap buys one frost item (25 gold).
    Shot shot = run(400, std::string(kToMap) + kShop + kItemsTab + "360 tap 560 300\n");
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    // Three cards with their white names and stock counts.
    EXPECT_GT(shot.count(230, 300, 440, 460, [](Pixel p) { return p.white(); }), 200);
    EXPECT_GT(shot.count(710, 300, 920, 460, [](Pixel p) { return p.white(); }), 200);
    const std::string data = playerData();
    EXPECT_NE(data.find("<bonusitem1 value=\"3\""), std::string::npos) << data;
    EXPECT_NE(data.find("<bonusitem2 value=\"1\""), std::string::npos) << data;
    EXPECT_NE(data.find("<scores_1 value=\"75\""), std::string::npos) << data;
}

TEST_F(ShopScreenshot, TheStandInStoreSaysNoMoneyIsTakenAndItsBuyPaysThePack) {
    progress({{"scores_1", "100"}, {"award_was_obtained_for_real_default", "1"}});
    Shot shot = run(360, std::string(kToMap) + kShop + kGoldPack);
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    // The window's title, product, price and notice lines are white text on its panel.
    EXPECT_GT(shot.count(440, 260, 930, 440, [](Pixel p) { return p.white(); }), 1500);

    run(440,
        std::string(kToMap) + kShop + kGoldPack + "360 tap 526 526\n" + kGoldVideo + "420 tap 526 526\n");
    const std::string data = playerData();
    // 100 + the pack's 500 + the video's 25.
    EXPECT_NE(data.find("<scores_1 value=\"625\""), std::string::npos) << data;
    EXPECT_NE(data.find("<store_transactions"), std::string::npos) << data;
}

TEST_F(ShopScreenshot, TheStandInVideoWindowStandsOverTheShop) {
    progress({{"scores_1", "100"}, {"award_was_obtained_for_real_default", "1"}});
    Shot shot = run(440, std::string(kToMap) + kShop + "330 tap 443 480\n");
    if (noBackend()) GTEST_SKIP() << "built without the desktop backend";
    ASSERT_TRUE(shot.ok());
    EXPECT_GT(shot.count(400, 390, 960, 450, [](Pixel p) { return p.white(); }), 1000);
}

}  // namespace
