// Skeleton and atlas files come from data: whatever they hold (the input's bytes before its
// first NUL are the skeleton, those after it the atlas), creating the node and playing its
// first animation must neither crash nor hang.
#include <cstddef>
#include <cstdint>

#include "engine/service.h"
#include "engine/skeleton.h"
#include "fuzz/driver/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder("skeleton_fuzz");
    auto [skeleton, atlas] = fuzz::splitAtNul(fuzz::text(data, size));
    fuzz::writeFile(folder, "hero.json", skeleton);
    fuzz::writeFile(folder, "hero.atlas", atlas);
    if (auto node = eng::SkeletonNode::create(folder + "/hero.json", folder + "/hero.atlas")) {
        const auto& animations = node->getData().animations;
        if (!animations.empty()) {
            node->setAnimation(0, animations.front().name, true);
            node->addAnimation(0, animations.back().name, false, 0.5f);
        }
        for (int i = 0; i < 4; ++i) node->update(0.25f);
    }
    eng::resetServices();
    return 0;
}
