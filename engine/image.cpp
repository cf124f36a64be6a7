#include "engine/image.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace eng {

namespace {

// stb takes an int length.
bool fitsStb(std::span<const uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= size_t(INT_MAX);
}

bool sizeAccepted(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

// The system decoder also reads PNM, PSD, HDR and PIC files, which no content uses and whose
// readers overflow on hostile headers; they are refused by their signatures. None of these
// begins a valid TGA, the one format without a signature.
bool otherFormat(std::span<const uint8_t> b) {
    auto startsWith = [&](std::string_view magic) {
        return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
    };
    return startsWith("P5") || startsWith("P6") || startsWith("8BPS") || startsWith("#?RADIANCE") ||
           startsWith("#?RGBE") || startsWith("\x53\x80\xF6\x34");
}

// The decoder grows its buffer for a PNG's compressed data to what each data chunk claims
// before it reads the chunk, so a file of a few hundred bytes can make it ask for
// gigabytes. Every chunk of a whole PNG lies within the file; one that claims more is
// refused. Only for decoding: the header is read from the start of a file alone.
bool pngChunksWithinFile(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < sizeof kSignature || std::memcmp(b.data(), kSignature, sizeof kSignature) != 0)
        return true;
    for (size_t at = sizeof kSignature; at + 8 <= b.size();) {
        const size_t length =
            size_t(b[at]) << 24 | size_t(b[at + 1]) << 16 | size_t(b[at + 2]) << 8 | b[at + 3];
        if (length > b.size() - at - 8) return false;
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return true;
        at += 12 + length;  // length, type, data, checksum
    }
    return true;
}

// A JPEG Huffman table holds at most 256 codes, but its sixteen counts may add up to 4080.
// The system decoder trusts them and writes past its tables, so a file with such a table
// (broken or hostile) is refused before the decoder sees it. The markers are walked as the
// decoder walks them: segments by their length, scan data up to the next real marker.
bool jpegHuffmanTablesFit(std::span<const uint8_t> b) {
    // The start-of-image marker, after any number of fill bytes 0xFF as the decoder allows.
    size_t i = 1;
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (b.empty() || b[0] != 0xFF || i >= b.size() || b[i] != 0xD8) return true;  // not a JPEG
    ++i;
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
    // The header reader already builds the Huffman tables that come before the frame.
    if (!fitsStb(bytes) || otherFormat(bytes) || !jpegHuffmanTablesFit(bytes)) return std::nullopt;
    ImageInfo info;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &info.width, &info.height, &info.channels))
        return std::nullopt;
    if (!sizeAccepted(info.width, info.height)) return std::nullopt;
    return info;
}

std::optional<Image> Image::decode(std::span<const uint8_t> bytes) {
    // Checking the header first keeps an absurd claimed size from reaching the decoder.
    auto info = readImageInfo(bytes);
    if (!info || !pngChunksWithinFile(bytes)) return std::nullopt;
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
