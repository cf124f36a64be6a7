#pragma once
// Image files in memory: reading the header alone, and decoding to RGBA.
//
// The headless engine needs only the size of an image, which the header gives without
// decoding a pixel; a drawing backend needs the pixels. Both work on the file's bytes, so
// the caller decides where the bytes come from (the file service, a worker thread, a test).
// Pixels are 8-bit RGBA, rows from the top of the image down, alpha not premultiplied.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng {

struct ImageInfo {
    int width = 0, height = 0;
    int channels = 0;  // as stored in the file: 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
    bool operator==(const ImageInfo&) const = default;
};

// The largest side we accept. A header that claims more is treated as broken content
// rather than a reason to allocate gigabytes.
inline constexpr int kMaxImageSide = 16384;

// Width, height and channels from the header of a PNG, JPEG, BMP, TGA or GIF file; none
// when the bytes are not an image we can read (other formats are refused, though the
// decoder knows some) or claim a size beyond kMaxImageSide. A JPEG
// with a Huffman table that claims more than 256 codes is not readable: the decoder would
// write past its tables.
std::optional<ImageInfo> readImageInfo(std::span<const uint8_t> bytes);

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    // Decodes the bytes; none when they are not a readable image.
    static std::optional<Image> decode(std::span<const uint8_t> bytes);
};

}  // namespace eng
