// Node files come from data: whatever one holds (broken XML, templates that name
// themselves, macros that lead back to themselves, unknown types and elements), loading it
// into a running scene and stepping a few frames must neither crash nor hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/singlton.h"
#include "markup/xml_loader.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "redoubt_xml_loader_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same bytes as the screen and as a template it may name.
    for (const char* name : {"/screen.xml", "/tpl.xml"})
        std::ofstream(folder() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), long(size));
    eng::FileService::instance().setResourceRoot(folder());

    auto& director = eng::Director::instance();
    auto scene = eng::Scene::create();
    director.runWithScene(scene);
    director.step(0);
    if (IntrusivePtr<eng::Node> node = xmlLoader::load_node("screen.xml")) {
        scene->addChild(node.get());
        for (int i = 0; i < 3; ++i) director.step(1.0f / 60);
    }

    scene.reset();
    resetSingletons();
    eng::resetServices();
    macros::clear();
    resetLogOnce();
    xmlLoader::clearFileCache();
    return 0;
}
