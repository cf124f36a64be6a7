#pragma once
// Where the laboratory sends a player who is short of gold.
//
// The shops and the yes/no dialog belong to screens the laboratory does not include (the
// level map, the dialogs), so it declares what it needs here and the game installs the
// implementation at launch. Until then (and in tests that install nothing) an inert one
// opens nothing.
#include <string>

class LaboratoryShop {
public:
    virtual ~LaboratoryShop() = default;
    // The map's shop, opened for gold (the map's `cb_shop` with 1 and 1).
    virtual void openShop() = 0;
    // The map's answer when the second laboratory sends the player to the shop; true when
    // a shop opened.
    virtual bool openShopFromLaboratory() = 0;
    // The yes/no dialog of `file` that leads to the shop (`DialogLayer::showForShop` with
    // 1 and 1).
    virtual void showShopDialog(const std::string& file) = 0;
};

// The installed shop (an inert one when none is).
LaboratoryShop& laboratoryShop();
// Installs `shop` (not owned; null restores the inert one).
void setLaboratoryShop(LaboratoryShop* shop);
