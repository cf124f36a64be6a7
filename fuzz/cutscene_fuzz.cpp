// Cut-scene files come from data: whatever they hold, building the scene and playing it
// past its last frame must neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "engine/cutscene.h"
#include "engine/service.h"
#include "fuzz/driver/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder("cutscene_fuzz");
    fuzz::writeFile(folder, "scene.xml", fuzz::text(data, size));
    if (auto scene = eng::CutsceneNode::createFromFile(folder + "/scene.xml")) {
        scene->gotoFrame(scene->getFrameCount() / 2);
        scene->play();
        for (int i = 0; i < 8; ++i) scene->update(0.5f);
    }
    eng::resetServices();
    return 0;
}
