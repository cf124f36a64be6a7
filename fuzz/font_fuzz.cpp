// Bitmap fonts (".fnt") come from data files: whatever the text holds, reading it must
// neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "engine/font.h"
#include "fuzz/driver/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::BitmapFont::parse(fuzz::text(data, size));
    return 0;
}
