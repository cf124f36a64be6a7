// Effects done on the CPU in place of shaders.
#include "engine/sdl/cpu_effects.h"

#include <gtest/gtest.h>

#include "engine/texture.h"

namespace {

TEST(CpuEffects, GrayscaleKeepsAlphaAndWeighsGreenMost) {
    std::vector<uint8_t> px = {255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30, 255, 255, 255, 255};
    auto t = eng::Texture::create(2, 2, px);
    auto g = eng::grayscaleCopy(*t);
    ASSERT_TRUE(g);
    const auto& q = g->pixels();
    EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}), (std::vector<int>{76, 76, 76, 10}));
    EXPECT_EQ(q[4], 149);
    EXPECT_EQ(q[8], 28);
    EXPECT_EQ(q[12], 255);
    EXPECT_EQ(t->pixels()[0], 255);                                 // the source is left alone
    EXPECT_FALSE(eng::grayscaleCopy(*eng::Texture::create(4, 4)));  // no pixels, no copy
}

TEST(CpuEffects, BlurSpreadsAPointAndLeavesAFlatPictureFlat) {
    eng::PixelBuffer p{9, 9, std::vector<uint8_t>(9 * 9 * 4, 0)};
    for (int i = 0; i < 4; ++i) p.rgba[(4 * 9 + 4) * 4 + i] = 255;
    eng::blur(p, 6);
    EXPECT_LT(p.at(4, 4).r, 255);
    EXPECT_GT(p.at(3, 4).r, 0);
    EXPECT_EQ(p.at(3, 4).r, p.at(5, 4).r);  // symmetric
    EXPECT_EQ(p.at(4, 3).r, p.at(4, 5).r);
    eng::PixelBuffer flat{5, 5, std::vector<uint8_t>(5 * 5 * 4, 90)};
    eng::blur(flat, 9);
    for (uint8_t v : flat.rgba) ASSERT_EQ(v, 90);  // edges repeat, nothing darkens
}

TEST(CpuEffects, DilateGrowsAMaskRoundly) {
    std::vector<uint8_t> mask(7 * 7, 0);
    mask[3 * 7 + 3] = 200;
    auto grown = eng::dilate(mask, 7, 7, 2);
    EXPECT_EQ(grown[3 * 7 + 1], 200);  // two to the left
    EXPECT_EQ(grown[1 * 7 + 3], 200);  // two up
    EXPECT_EQ(grown[2 * 7 + 2], 200);  // one diagonal step
    EXPECT_EQ(grown[1 * 7 + 1], 0);    // the corner of the square is outside the circle
    EXPECT_EQ(eng::dilate(mask, 7, 7, 0), mask);
}

}  // namespace
