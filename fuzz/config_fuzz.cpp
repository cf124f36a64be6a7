// The configuration file may be edited by hand: whatever it holds, reading it and applying
// the defaults must neither crash nor hang, and every default is then present.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "markup/config.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "fuzz/driver/fuzz_support.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/singlton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder("config_fuzz");
    fuzz::writeFile(folder, kConfigFile, fuzz::text(data, size));
    eng::FileService::instance().setResourceRoot(folder);

    Config& config = Config::shared();
    for (const ConfigDefault& entry : Config::defaults()) config.setDefaultValue(entry.key, entry.value);
    for (const ConfigDefault& entry : Config::defaults())
        if (!config.values().isExist(entry.key)) std::abort();
    config.get<int>("fps");
    config.get<bool>("usestatistic");

    resetSingletons();
    eng::resetServices();
    macros::clear();
    resetLogOnce();
    return 0;
}
