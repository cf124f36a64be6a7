/*
 * Checks reading an image's size from its header and decoding whole images to RGBA pixels. Valid
 * input comes from a fixture PNG and from a JPEG encoded in memory. Bad input is mostly made by
 * changing or cutting such bytes at a known place. Several tests call both readImageInfo and
 * Image::decode on the same bytes, because a file can have a good header and still be refused when
 * decoded.
 */
#include "engine/image.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, which the image functions refuse, so a
    // missing fixture shows up as a failed test.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first 33 bytes of a PNG: signature and header chunk, claiming the given size.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the highest byte first, so 300 is written as 0, 0, 1, 44. The nine
    // bytes after the two sizes are the other header fields and a checksum left at zero.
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
    // One pixel over the limit on one side is enough for a refusal, however small the other side
    // is.
    EXPECT_FALSE(readImageInfo(pngHeader(kMaxImageSide + 1, 4)));
    EXPECT_FALSE(Image::decode(pngHeader(kMaxImageSide + 1, 4)));
}

TEST(ImageInfo, FormatsBeyondTheFiveAreRefusedThoughTheDecoderKnowsThem) {
    // Each a complete 1 x 1 image that the decoder would read.
    const std::string files[] = {
        std::string("P6\n1 1\n255\n\x10\x20\x30", 14),
        std::string("P5\n1 1\n255\n\x10", 12),
        std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x81", 49),
    };
    for (const std::string& f : files) {
        std::vector<uint8_t> bytes(f.begin(), f.end());
        // Only the two leading characters go into the message, since the pixel bytes are not
        // printable.
        EXPECT_FALSE(readImageInfo(bytes)) << f.substr(0, 2);
        EXPECT_FALSE(Image::decode(bytes)) << f.substr(0, 2);
    }
}

TEST(ImageDecode, GivesRgbaPixelsTopRowFirst) {
    auto image = Image::decode(fileBytes(test::dataPath("tiny_sheet.png")));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(), 64u * 32u * 4u);
    auto at = [&](int x, int y) {
        // Four bytes a pixel, row by row: (63, 31) starts at (31 * 64 + 63) * 4 = 8188, the last
        // pixel of the 8192 bytes.
        const uint8_t* p = &image->rgba[(size_t(y) * 64 + size_t(x)) * 4];
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(63, 31), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

TEST(ImageDecode, APngChunkClaimingMoreThanTheFileHoldsIsRefusedUnread) {
    // The decoder would first grow its buffer to the claimed gigabyte.
    auto bytes = fileBytes(test::dataPath("tiny_sheet.png"));
    const uint8_t idat[] = {'I', 'D', 'A', 'T'};
    auto type = std::search(bytes.begin(), bytes.end(), std::begin(idat), std::end(idat));
    ASSERT_NE(type, bytes.end());
    const uint8_t huge[] = {0x40, 0x00, 0x00, 0x00};
    // A PNG chunk stores its length in the four bytes before its type. The new value is
    // 0x40000000, or 1073741824 bytes.
    std::copy(std::begin(huge), std::end(huge), type - 4);
    EXPECT_TRUE(readImageInfo(bytes));  // the header alone is fine
    EXPECT_FALSE(Image::decode(bytes));
}

TEST(ImageDecode, ATruncatedFileIsRefused) {
    auto bytes = fileBytes(test::dataPath("tiny_sheet.png"));
    // Keeps the 33 bytes of signature and header and 7 more, so the size is readable but the pixel
    // data is missing.
    bytes.resize(40);
    EXPECT_FALSE(Image::decode(bytes));
}

// A JPEG of 6 x 5 pixels as a common encoder writes it.
std::vector<uint8_t> smallJpeg() {
    std::vector<uint8_t> pixels(6 * 5 * 3);
    // The product wraps at 256, so neighbouring bytes differ and the encoder gets more than a flat
    // colour.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37);
    std::vector<uint8_t> out;
    // The encoder may hand over its output in several pieces, so the callback appends each one. It
    // captures nothing because a plain function pointer is needed, and the vector travels through
    // the context argument.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<uint8_t*>(data);
            static_cast<std::vector<uint8_t>*>(context)->insert(
                static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + size);
        },
        &out, 6, 5, 3, pixels.data(), 80);
    return out;
}

TEST(ImageDecode, AJpegWhoseHuffmanTableClaimsTooManyCodesIsRefusedFromItsHeaderOn) {
    // The decoder would write the codes past its tables.
    const std::vector<uint8_t> good = smallJpeg();
    const uint8_t dht[] = {0xFF, 0xC4};
    auto table = std::search(good.begin(), good.end(), std::begin(dht), std::end(dht));
    ASSERT_NE(table, good.end());
    // Two bytes of marker, two of length and one of class and index make 5. The sixteen counts
    // that follow give the number of codes for each length from 1 to 16 bits.
    const size_t counts = size_t(table - good.begin()) + 5;  // marker, length, class and index

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    std::vector<Case> cases = {{"as written", good, true}};
    std::vector<uint8_t> many = good;
    // A one-bit code has only two possible values, so a count of 255 is impossible from the first
    // length on.
    for (size_t k = 0; k < 16; ++k) many[counts + k] = 0xFF;
    cases.push_back({"sixteen counts of 255", many, false});
    // Ends inside the table, so the counts must be checked against the bytes that are really
    // there.
    std::vector<uint8_t> cut(many.begin(), many.begin() + long(counts + 3));
    cases.push_back({"cut short after three counts of 255", cut, false});

    for (const Case& c : cases) {
        // Unlike the PNG with the oversized chunk, these files must already be refused when only
        // the size is asked for.
        EXPECT_EQ(readImageInfo(c.bytes).has_value(), c.decodes) << c.what;
        auto image = Image::decode(c.bytes);
        EXPECT_EQ(image.has_value(), c.decodes) << c.what;
        if (image) {
            EXPECT_EQ(image->width, 6) << c.what;
        }
    }
}

}  // namespace
}  // namespace eng
