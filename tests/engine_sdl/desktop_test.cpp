// The desktop entry's options, and frames drawn off-screen into a PNG file.
#include "engine/sdl/desktop.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "engine/sprite.h"

namespace {

// Runs rows of arguments through the parser. `rest` is the number of arguments left over that are
// not options, such as `level3`.
TEST(DesktopOptions, ArgumentsAreReadOrRefused) {
    struct Case {
        std::vector<const char*> args;
        int frames;
        std::string screenshot;
        int width, height;
        bool fullscreen, refused;
        size_t rest;
    } cases[] = {
        {{}, 0, "", 1366, 768, false, false, 0},
        {{"--frames", "30", "--screenshot", "a.png"}, 30, "a.png", 1366, 768, false, false, 0},
        {{"--size", "800x600", "--fullscreen", "level3"}, 0, "", 800, 600, true, false, 1},
        {{"--frames", "-2"}, 0, "", 1366, 768, false, true, 0},
        {{"--frames", "many"}, 0, "", 1366, 768, false, true, 0},
        {{"--size", "800"}, 0, "", 1366, 768, false, true, 0},
        {{"--size", "0x10"}, 0, "", 0, 10, false, true, 0},
        {{"--screenshot"}, 0, "", 1366, 768, false, true, 0},
    };
    for (const Case& c : cases) {
        // The first entry is the program's name, which does not count towards `rest`.
        std::vector<const char*> argv{"game"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        eng::DesktopOptions o = eng::parseDesktopOptions(int(argv.size()), argv.data());
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(!o.error.empty(), c.refused) << what;
        // A refused row is judged by its error alone; its other columns are not compared.
        if (c.refused) continue;
        EXPECT_EQ(o.frames, c.frames) << what;
        EXPECT_EQ(o.screenshot, c.screenshot) << what;
        EXPECT_EQ(o.width, c.width) << what;
        EXPECT_EQ(o.height, c.height) << what;
        EXPECT_EQ(o.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(o.rest.size(), c.rest) << what;
    }
}

TEST(DesktopOffscreen, RunsTheFramesAndWritesTheLastAsPng) {
    eng::resetProcessState();
    std::string path = std::string(REDOUBT_BINARY_DIR) + "/engine_sdl_offscreen_test.png";
    // A picture left by an earlier run would let the load below succeed even if nothing was
    // written.
    std::filesystem::remove(path);
    eng::DesktopOptions o;
    o.width = 64;
    o.height = 32;
    o.frames = 3;
    o.screenshot = path;
    int frames = 0;
    int status = eng::runDesktop(o, [&] {
        eng::Director& d = eng::Director::instance();
        d.setDesignResolution({64, 32}, eng::ResolutionPolicy::ShowAll);
        auto scene = eng::Scene::create();
        std::vector<uint8_t> green = {0, 255, 0, 255};
        auto s = eng::Sprite::createWithTexture(eng::Texture::create(1, 1, green).get());
        s->setAnchorPoint({0, 0});
        // One pixel scaled by 32 from the bottom left corner fills x 0 to 32 over the full height,
        // leaving the right half black.
        s->setScale(32);
        scene->addChild(s.get());
        // Runs once a frame, so the count shows that exactly the 3 requested frames were stepped.
        scene->schedule("count", [&](float) { ++frames; });
        d.runWithScene(scene);
        return true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frames, 3);
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four bytes a pixel whatever the file stores, and the offsets in `pixel`
    // depend on it.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    // Copies red, green and blue and leaves alpha out.
    auto pixel = [&](int x, int y) {
        return std::vector<int>(px + (y * w + x) * 4, px + (y * w + x) * 4 + 3);
    };
    // x 10 lies inside the green half, x 50 beyond its edge at 32.
    EXPECT_EQ(pixel(10, 16), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(50, 16), (std::vector<int>{0, 0, 0}));
    stbi_image_free(px);
    eng::resetProcessState();
}

TEST(DesktopOffscreen, AStartThatFailsAndAnUnwritablePathAreFailures) {
    eng::resetProcessState();
    eng::DesktopOptions o;
    o.width = 8;
    o.height = 8;
    o.screenshot = "/nonexistent-folder/x.png";
    // Here the start callback itself reports failure. In the next call it succeeds, but the
    // picture cannot be written because its folder does not exist; both give status 1.
    EXPECT_EQ(eng::runDesktop(o, [] { return false; }), 1);
    EXPECT_EQ(eng::runDesktop(o, [] { return true; }), 1);
    eng::resetProcessState();
}

}  // namespace
