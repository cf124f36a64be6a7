// Sprite sheets come from data files: whatever the bytes hold, reading the frame list and
// cutting the frames out of a texture must neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "engine/service.h"
#include "engine/sheet.h"
#include "fuzz/driver/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder("sheet_fuzz");
    fuzz::writeFile(folder, "sheet.plist", fuzz::text(data, size));
    eng::parseSpriteSheet(fuzz::text(data, size));
    eng::readSpriteSheet(folder + "/sheet.plist");
    eng::resetServices();
    return 0;
}
