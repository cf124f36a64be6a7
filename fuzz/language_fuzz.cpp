// The language file and its packs come from data: whatever they hold (the input's bytes
// before its first NUL are "lang/lang.xml", those after it every pack), choosing the
// language and turning identifiers into texts must neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "fuzz/driver/fuzz_support.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/singlton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder("language_fuzz");
    auto [languages, pack] = fuzz::splitAtNul(fuzz::text(data, size));
    fuzz::writeFile(folder, kLanguageFile, languages);
    for (const char* name : {"lang/en.plist", "lang/ru.plist", "lang/de.plist"})
        fuzz::writeFile(folder, name, pack);
    eng::FileService::instance().setResourceRoot(folder);
    eng::Platform::instance().setDeviceLanguage("ru");

    Language& language = Language::shared();
    for (const char* id : {"title", "#title# 3", "#a#b#", "#", "120 gold"}) language.string(id);
    language.set("de");
    language.string("title");

    resetSingletons();
    eng::resetServices();
    resetLogOnce();
    return 0;
}
