// The markup showcase drawn off-screen by the desktop backend: each part shows where the
// screen's file puts it.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef REDOUBT_SHOWCASE

namespace {

struct Pixel {
    int r, g, b;
};

TEST(ShowcaseScreenshot, CardsLabelsBarAndButtonsAppearWhereTheFilePutsThem) {
    std::string png =
        (std::filesystem::temp_directory_path() / ("redoubt-showcase-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::string command =
        std::string("'") + REDOUBT_SHOWCASE + "' --screenshot '" + png + "' --frames 2 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    ASSERT_EQ(w, 1366);
    ASSERT_EQ(h, 768);
    // The title ribbon is red, the tower cards' panels dark blue.
    Pixel ribbon = at(500, 112);
    EXPECT_GT(ribbon.r, 120);
    EXPECT_GT(ribbon.r, ribbon.g + 60);
    for (int x : {260, 560, 930}) {
        Pixel panel = at(x, 300);
        EXPECT_LT(panel.r, 110) << x;
        EXPECT_GT(panel.b, panel.r) << x;
    }
    // The gold fill covers the left part of the bar only.
    Pixel fill = at(600, 612), empty = at(820, 612);
    EXPECT_GT(fill.r, 180);
    EXPECT_GT(fill.r, empty.r + 60);
    // Play is green, Settings blue (its images were replaced through a path lookup).
    Pixel play = at(360, 700), settings = at(770, 700);
    EXPECT_GT(play.g, play.r);
    EXPECT_GT(play.g, play.b);
    EXPECT_GT(settings.b, settings.r);
    EXPECT_GT(settings.b, settings.g);
    stbi_image_free(pixels);
    std::filesystem::remove(png);
}

}  // namespace

#endif
