// Parameter-collection files (such as the sound table) come from data: whatever they hold,
// reading one through the search paths must neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "engine/file_service.h"
#include "engine/service.h"
#include "fuzz/driver/fuzz_support.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/param_collection_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder("param_collection_fuzz");
    fuzz::writeFile(folder, "ini/params.xml", fuzz::text(data, size));
    eng::FileService::instance().setResourceRoot(folder);

    ParamCollection collection;
    load_paramcollection(collection, "ini/params.xml");
    collection.string();

    eng::resetServices();
    macros::clear();
    resetLogOnce();
    return 0;
}
