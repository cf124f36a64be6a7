#pragma once
// The second laboratory: a scroll list with a card per tower; a card opens the tower's
// description window, whose "upgrade" buys the next level.
//
// The layout ("ini/laboratory2/layer.xml") names the list by the parameter
// "pathto_scroll". Each card is "ini/laboratory2/items/<tower>.xml", loaded with the macros
// "towername" and "towerlevel" (the level the card offers, L + 1); a tower whose card does
// not load gets none and one log line. Short of gold, the laboratory either asks through a
// dialog that leads to the shop ("usedialog" with the configuration's "useDialogs") or
// hands the player to the map's shop and closes.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "meta/laboratory_blur.h"

class ScrollMenu;

class Laboratory2 : public LaboratoryBlur<LayerExt> {
public:
    static constexpr const char* kLayout = "ini/laboratory2/layer.xml";
    static constexpr const char* kDescription = "ini/laboratory2/itemDescription.xml";
    static constexpr const char* kUnlockDialog = "ini/dialogs/towerunlock.xml";
    static constexpr const char* kUpgradeDialog = "ini/dialogs/towerupgrade.xml";

    static IntrusivePtr<Laboratory2> create() { return createAndInit<Laboratory2>(); }
    bool init() override;
    void buildItems();
    // Pushes the tower's description window (none while pop-ups are off).
    void showDescription(const std::string& tower);
    // The description's upgrade: true when the description should close.
    bool upgradeTower(const std::string& tower);

    // "usedialog"; the rest goes to LayerExt.
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    bool getUseDialogs() const { return useDialogs_; }
    ScrollMenu* getScrollMenu();

private:
    bool useDialogs_ = false;
};
