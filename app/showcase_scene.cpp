#include "app/showcase_scene.h"

#include "engine/platform.h"
#include "engine/service.h"
#include "markup/image_manager.h"
#include "markup/smart_scene.h"
#include "markup/xml_loader.h"

namespace {

ScreenSetUp& showcaseSetUp() {
    static ScreenSetUp setUp;
    return setUp;
}

// Installed by the program at launch; a reset process has none.
const eng::ProcessStateReset resetShowcaseSetUp([] { showcaseSetUp() = nullptr; });

}  // namespace

void setShowcaseSetUp(ScreenSetUp setUp) {
    showcaseSetUp() = std::move(setUp);
}

IntrusivePtr<eng::Scene> showcaseScene() {
    // The showcase's tower cards take their frames from the tower sheets under their own names.
    for (const char* sheet : {"gun", "tesla", "ice"})
        ImageManager::shared().load_plist(std::string("images/towers/") + sheet + ".plist", sheet);
    IntrusivePtr<eng::Node> node = xmlLoader::load_node(kShowcaseFile);
    auto* layer = dynamic_cast<eng::Layer*>(node.get());
    if (!layer) {
        eng::log(std::string("The showcase screen \"") + kShowcaseFile + "\" is not a layer");
        return nullptr;
    }
    if (showcaseSetUp()) showcaseSetUp()(layer);
    IntrusivePtr<SmartScene> scene = SmartScene::create(layer);
    if (scene) scene->setName("ShowcaseScene");
    return scene;
}
