// Image files come from data or the network: whatever the bytes hold, reading the header
// must neither crash nor hang, and a header it accepts stays within the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto info = eng::readImageInfo(std::span<const uint8_t>(data, size)))
        if (info->width > eng::kMaxImageSide || info->height > eng::kMaxImageSide) std::abort();
    return 0;
}
