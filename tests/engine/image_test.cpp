#include "engine/image.h"

#include <fstream>
#include <iterator>

#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first 33 bytes of a PNG: signature and header chunk, claiming the given size.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    for (uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);
    return b;
}

TEST(ImageInfo, ReadsTheSizeFromTheHeaderAlone) {
    auto info = readImageInfo(fileBytes(test::dataPath("tiny_sheet.png")));
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, (ImageInfo{64, 32, 4}));

    // The header is enough: nothing after it is needed.
    auto header = pngHeader(300, 200);
    auto fromHeader = readImageInfo(header);
    ASSERT_TRUE(fromHeader);
    EXPECT_EQ(fromHeader->width, 300);
    EXPECT_EQ(fromHeader->height, 200);
}

TEST(ImageInfo, RefusesWhatIsNoImageOrClaimsAnAbsurdSize) {
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(readImageInfo(garbage));
    EXPECT_FALSE(readImageInfo({}));
    EXPECT_FALSE(readImageInfo(pngHeader(kMaxImageSide + 1, 4)));
    EXPECT_FALSE(Image::decode(pngHeader(kMaxImageSide + 1, 4)));
}

TEST(ImageDecode, GivesRgbaPixelsTopRowFirst) {
    auto image = Image::decode(fileBytes(test::dataPath("tiny_sheet.png")));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(), 64u * 32u * 4u);
    auto at = [&](int x, int y) {
        const uint8_t* p = &image->rgba[(size_t(y) * 64 + size_t(x)) * 4];
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(63, 31), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

TEST(ImageDecode, ATruncatedFileIsRefused) {
    auto bytes = fileBytes(test::dataPath("tiny_sheet.png"));
    bytes.resize(40);
    EXPECT_FALSE(Image::decode(bytes));
}

}  // namespace
}  // namespace eng
