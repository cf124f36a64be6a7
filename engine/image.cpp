#include "engine/image.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace eng {

namespace {

// stb takes an int length.
bool fitsStb(std::span<const uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= size_t(INT_MAX);
}

bool sizeAccepted(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

// A JPEG Huffman table holds at most 256 codes, but its sixteen counts may add up to 4080.
// The system decoder trusts them and writes past its tables, so a file with such a table
// (broken or hostile) is refused before the decoder sees it. The markers are walked as the
// decoder walks them: segments by their length, scan data up to the next real marker.
bool jpegHuffmanTablesFit(std::span<const uint8_t> b) {
    if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) return true;  // not a JPEG
    size_t i = 2;
    while (i + 1 < b.size()) {
        const uint8_t marker = b[i + 1];
        // Scan data and fill bytes, stuffed zeros and restart markers within it.
        if (b[i] != 0xFF || marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9 || i + 3 >= b.size()) return true;  // the end of the image
        const size_t end = std::min(b.size(), i + 2 + (size_t(b[i + 2]) << 8 | b[i + 3]));
        if (marker == 0xC4) {
            // Tables: a class and index byte, sixteen counts, then as many symbols. Counts
            // past the end of the file read as 0, as the decoder reads them.
            for (size_t t = i + 4; t < end;) {
                size_t codes = 0;
                for (size_t k = t + 1; k <= t + 16 && k < b.size(); ++k) codes += b[k];
                if (codes > 256) return false;
                t += 17 + codes;
            }
        }
        i = std::max(end, i + 4);
    }
    return true;
}

}  // namespace

std::optional<ImageInfo> readImageInfo(std::span<const uint8_t> bytes) {
    if (!fitsStb(bytes)) return std::nullopt;
    ImageInfo info;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &info.width, &info.height, &info.channels))
        return std::nullopt;
    if (!sizeAccepted(info.width, info.height)) return std::nullopt;
    return info;
}

std::optional<Image> Image::decode(std::span<const uint8_t> bytes) {
    // Checking the header first keeps an absurd claimed size from reaching the decoder.
    auto info = readImageInfo(bytes);
    if (!info || !jpegHuffmanTablesFit(bytes)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

}  // namespace eng
