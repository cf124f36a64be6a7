// Property lists come from data files: whatever the bytes hold, reading them and walking
// every value they give must neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "engine/plist.h"
#include "fuzz/driver/fuzz_support.h"

namespace {

void walk(const eng::PlistValue& value) {
    value.asString();
    value.asInt();
    if (value.isDict())
        for (const auto& [key, child] : value.asDict()) walk(child);
    if (value.isArray())
        for (const auto& child : value.asArray()) walk(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto value = eng::parsePlist(fuzz::text(data, size))) walk(*value);
    return 0;
}
