#include "meta/laboratory_shop.h"

#include "engine/service.h"

namespace {
class InertShop : public LaboratoryShop {
public:
    void openShop() override {}
    bool openShopFromLaboratory() override { return false; }
    void showShopDialog(const std::string&) override {}
};

InertShop inertShop;
LaboratoryShop* installed = nullptr;
// A test that installed a recorder and ended leaves no dangling shop behind.
eng::ProcessStateReset resetShop([] { installed = nullptr; });
}  // namespace

LaboratoryShop& laboratoryShop() {
    return installed ? *installed : inertShop;
}

void setLaboratoryShop(LaboratoryShop* shop) {
    installed = shop;
}
