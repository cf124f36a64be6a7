/*
 * Fills a scroll list with one card per tower and turns a tap on a card into a description window,
 * whose upgrade callback comes back here to spend the gold. The layout is loaded before the cards
 * are built, because the list is found through a parameter the layout supplies. Level, price and
 * gold are asked afresh at each upgrade, so no copy here can go stale.
 */
#include "meta/laboratory2.h"

#include "battle_ui/tutorial_manager.h"
#include "markup/config.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/scroll_menu.h"
#include "markup/smart_scene.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/laboratory_research.h"
#include "meta/laboratory_shop.h"
#include "meta/laboratory_tower_item.h"
#include "meta/tower_description_layer.h"
#include "units/ml_towers_info.h"

bool Laboratory2::init() {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    setDispatchBackButton(true);
    load(kLayout);
    buildItems();
    return true;
}

bool Laboratory2::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        // Both the layout and the configuration must agree; with either one false, a player short
        // of gold goes straight to the shop.
        useDialogs_ = strToBool(value) && Config::shared().get<bool>("useDialogs");
        return true;
    }
    return LayerExt::setProperty(name, value);
}

ScrollMenu* Laboratory2::getScrollMenu() {
    std::string path = params.get("pathto_scroll");
    return path.empty() ? nullptr : dynamic_cast<ScrollMenu*>(getChildByPath(path));
}

void Laboratory2::buildItems() {
    ScrollMenu* menu = getScrollMenu();
    if (!menu) {
        log_once("ini/laboratory2/layer.xml: no scroll menu at \"pathto_scroll\"");
        return;
    }
    std::vector<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    for (const std::string& tower : towers) {
        std::string file = "ini/laboratory2/items/" + tower + ".xml";
        IntrusivePtr<eng::Node> node;
        {
            // The macros have to be defined while the card's file is loaded, and `set` lives just
            // for this block. A tower at level 0 gets "towerlevel" 1.
            macros::Temporal set(
                {{"towername", tower}, {"towerlevel", intToStr(laboratory::level(tower) + 1)}});
            node = xmlLoader::load_node(file);
        }
        auto* card = dynamic_cast<LaboratoryTowerItem*>(node.get());
        if (!card) {
            log_once("%s: no laboratory card for the tower %s", file, tower);
            continue;
        }
        // The name must be set before fetch(), which reads the tower from it.
        card->setName(tower);
        // The card lives inside this layer: a raw pointer outlives no one.
        card->setCallback([this, tower](eng::Ref*) { showDescription(tower); });
        menu->addItem(card);
        card->fetch();
    }
    menu->align(menu->getAlignedColums());
}

void Laboratory2::showDescription(const std::string& tower) {
    IntrusivePtr<Laboratory2> self(this);
    // The callback holds a counted reference, so the laboratory stays alive as long as the window
    // can still ask for an upgrade.
    auto window = TowerDescriptionLayer::create(
        tower, [self, tower] { return self->upgradeTower(tower); }, kDescription);
    if (!window) return;
    if (SmartScene* scene = getSmartScene()) scene->pushLayer(window.get(), true, false, false);
    TutorialManager::shared().dispatch("lab_clickupgrade");
}

bool Laboratory2::upgradeTower(const std::string& tower) {
    int level = laboratory::level(tower);
    int max = laboratory::maxLevel();
    // A fully researched tower buys nothing: the price past the list would be taken and
    // the level would stay where it is.
    if (level >= max) return false;
    int next = level + 1;
    unsigned price = laboratory::nextPrice(tower);
    // Widening the price keeps the comparison signed; a price equal to the gold is affordable.
    if (int64_t(price) > laboratory::gold()) {
        if (useDialogs_) {
            // From level 0, next is 1 and the unlock dialog is asked for; from level 1, next is 2
            // and it is the upgrade one.
            laboratoryShop().showShopDialog(next < 2 ? kUnlockDialog : kUpgradeDialog);
            return false;
        }
        laboratoryShop().openShopFromLaboratory();
        disappearance();
        return true;
    }
    laboratory::buyLevel(tower, next, price);
    return true;
}
