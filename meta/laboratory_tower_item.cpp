/*
 * Shows one tower's level on its card and redraws when that level is written. Both the
 * subscription made in init() and onEnter() end in fetch(), which finds the nodes through the
 * layout's parameters and skips those that are absent.
 */
#include "meta/laboratory_tower_item.h"

#include <algorithm>

#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/laboratory_research.h"

IntrusivePtr<LaboratoryTowerItem> LaboratoryTowerItem::create() {
    return createAndInit<LaboratoryTowerItem>();
}

bool LaboratoryTowerItem::init() {
    if (!mlMenuItem::init()) return false;
    // The card goes before the player data only when a test resets the whole process; the
    // subscription holds the card by a raw pointer and the destructor takes it back.
    UserData::shared().towerUpgraded.add(int64_t(objectId()),
                                         [this](const std::string& tower) { onTowerUpgraded(tower); });
    return true;
}

LaboratoryTowerItem::~LaboratoryTowerItem() {
    // Removal needs the same id that init() subscribed with; when the player data no longer exists
    // there is nothing to remove.
    if (UserData* data = UserData::existing()) data->towerUpgraded.remove(int64_t(objectId()));
}

eng::Node* LaboratoryTowerItem::partAt(const std::string& parameter) {
    std::string path = params.get(parameter);
    return path.empty() ? nullptr : getChildByPath(path);
}

void LaboratoryTowerItem::fetch() {
    ++fetchCount_;
    const std::string& tower = getName();
    int level = laboratory::level(tower);
    // Level 0 is excluded even when the gold would suffice, so the upgrade mark and the buy mark
    // are never shown together.
    bool upgradable = level > 0 && laboratory::canUpgrade(tower);
    if (eng::Node* icon = partAt("pathto_icon")) {
        // Levels 0 and 1 both read "levelimage1"; a level without a picture parameter leaves the
        // current picture in place.
        std::string image = params.get("levelimage" + intToStr(std::max(level, 1)));
        if (!image.empty()) xmlLoader::setProperty(icon, xmlLoader::kImage, image);
    }
    if (auto* text = dynamic_cast<Text*>(partAt("pathto_level"))) text->setString(intToStr(level));
    if (eng::Node* mark = partAt("pathto_iconupgrade")) mark->setVisible(upgradable);
    if (eng::Node* mark = partAt("pathto_iconbuy")) mark->setVisible(level == 0);
}

void LaboratoryTowerItem::onTowerUpgraded(const std::string& tower) {
    if (tower == getName()) fetch();
}

void LaboratoryTowerItem::onEnter() {
    mlMenuItem::onEnter();
    fetch();
    runEvent("onenter");
}
