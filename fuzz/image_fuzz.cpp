// Image files come from data or the network: whatever the bytes hold, reading the header
// and decoding the pixels must neither crash nor hang; a header it accepts stays within the
// size limit, and a decoded image has the header's size and four bytes per pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/image.h"

// The decoder is compiled into this target: the system's shared copy carries no coverage,
// so a fuzzer could not steer into its branches. The engine's calls resolve to this copy.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

// Larger claimed sizes run the same decoder code on more pixels; left out, the fuzzer's
// runs stay fast and within its memory limit (a header may claim 16384 x 16384).
constexpr int64_t kMaxFuzzedPixels = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto info = eng::readImageInfo(bytes);
    if (!info) {
        if (eng::Image::decode(bytes)) std::abort();  // decoding checks the header first
        return 0;
    }
    if (info->width > eng::kMaxImageSide || info->height > eng::kMaxImageSide) std::abort();
    if (int64_t(info->width) * info->height > kMaxFuzzedPixels) return 0;
    if (auto image = eng::Image::decode(bytes)) {
        if (image->width != info->width || image->height != info->height) std::abort();
        if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) std::abort();
    }
    return 0;
}
