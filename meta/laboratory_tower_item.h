#pragma once
// A tower's card in the second laboratory: its level picture and number, a mark while the
// next level can be bought and a mark while the tower is still locked.
//
// The card layout ("ini/laboratory2/items/<tower>.xml", factory type
// "laboratorytoweritem") names its parts by parameters; an empty or missing path names no
// node:
//
//   levelimage<k>         the picture for laboratory level k (level 0 shows level 1's)
//   pathto_icon           the picture node
//   pathto_level          the text that shows the level
//   pathto_iconupgrade    shown while the next level can be bought
//   pathto_iconbuy        shown while the level is 0
//
// The card's node name is the tower name. It refreshes when it is shown and whenever the
// level of its own tower is written, so an upgrade refreshes that card alone.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/ml_menu_item.h"

class LaboratoryTowerItem : public mlMenuItem {
public:
    static constexpr const char* kFactoryName = "laboratorytoweritem";

    static IntrusivePtr<LaboratoryTowerItem> create();
    ~LaboratoryTowerItem() override;
    bool init() override;

    // Reads the level and the gold afresh and shows them.
    void fetch();
    void onTowerUpgraded(const std::string& tower);
    // Fetches, then runs "onenter".
    void onEnter() override;

    // How often the card refreshed (tests tell a refreshed card from an untouched one).
    int getFetchCount() const { return fetchCount_; }

private:
    eng::Node* partAt(const std::string& parameter);
    int fetchCount_ = 0;
};
