#include "engine/image.h"

#include <stb_image.h>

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
    if (!info) return std::nullopt;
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
