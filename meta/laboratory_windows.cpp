#include "meta/laboratory_windows.h"

#include "engine/director.h"
#include "markup/smart_scene.h"
#include "meta/laboratory.h"
#include "meta/laboratory2.h"
#include "meta/laboratory_shop.h"
#include "meta/map_layer.h"
#include "meta/map_windows.h"

namespace {

// The map is the main layer of the running scene whenever a laboratory is open over it.
class MapShop : public LaboratoryShop {
public:
    void openShop() override {
        if (MapLayer* layer = map()) layer->cb_shop(nullptr, 1, 1);
    }
    bool openShopFromLaboratory() override {
        MapLayer* layer = map();
        return layer && layer->openShopFromLaboratory();
    }
    // The yes/no dialog that leads to the shop is not in the game yet: nothing opens.
    void showShopDialog(const std::string&) override {}

private:
    static MapLayer* map() {
        auto* scene = dynamic_cast<SmartScene*>(eng::Director::instance().getRunningScene());
        return scene ? dynamic_cast<MapLayer*>(scene->getMainLayer()) : nullptr;
    }
};

MapShop mapShop;

}  // namespace

void installLaboratoryWindows() {
    MapWindows::install(MapWindows::kLaboratory, [](const std::string&) {
        return IntrusivePtr<eng::Layer>(Laboratory::create().get());
    });
    MapWindows::install(MapWindows::kLaboratory2, [](const std::string&) {
        return IntrusivePtr<eng::Layer>(Laboratory2::create().get());
    });
    setLaboratoryShop(&mapShop);
}
