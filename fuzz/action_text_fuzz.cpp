// Action texts come from data files: whatever they hold, reading one and running the
// result must neither crash nor hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "markup/action_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    action_text::frameNames(text);

    auto& director = eng::Director::instance();
    auto scene = eng::Scene::create();
    director.runWithScene(scene);
    director.step(0);
    auto node = eng::Node::create();
    scene->addChild(node.get());
    // Twice: the second load answers a clone of the kept prototype.
    for (int run = 0; run < 2; ++run) {
        if (auto action = xmlLoader::load_action(text)) {
            node->runAction(eng::RefPtr<eng::Action>(action.get()));
            for (int i = 0; i < 4; ++i) director.step(0.25f);
        }
    }
    eng::resetServices();
    return 0;
}
