/*
 * Keeps how many of each bonus item kind the player may hold and which kinds are selected.
 * Capacities start from the item file unless the player data has its own value, and changes are
 * written back there; item counts live in the player data alone. onCreate has to run first,
 * because the number of kinds it finds sets the range that later checks use.
 */
#include "board/bonus_items_storage.h"

#include <algorithm>
#include <climits>
#include <string>

#include <pugixml.hpp>

#include "markup/config.h"
#include "markup/log.h"
#include "markup/split.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

namespace {
constexpr const char* kItemsFile = "ini/bonusitems.xml";
constexpr const char* kSelectedKey = "selectedbonusitems";
// True or absent means the starting items are still to be granted; false means it is done.
constexpr const char* kGrantDueKey = "bonusitemdefaultgetted";

// Kind 3 gives "bonusitemcapacity3".
std::string capacityKey(int kind) {
    return "bonusitemcapacity" + std::to_string(kind);
}

int slotCount() {
    return Config::shared().get<int>("bonusItemsSlotsCount");
}
}  // namespace

// Counts the elements first, because the kind check and the capacity list both need the total.
// Kinds are 1-based and sit at index kind - 1; an item with no default attribute reads as 0 and is
// skipped.
void BonusItemsStorage::onCreate() {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(kItemsFile, doc)) return;
    for (pugi::xml_node item : doc.document_element().children())
        if (item.type() == pugi::node_element) ++kindCount_;
    capacities_.assign(size_t(kindCount_), 0);
    const UserData& data = UserData::shared();
    for (pugi::xml_node item : doc.document_element().children()) {
        if (item.type() != pugi::node_element) continue;
        int kind = item.attribute("default").as_int(0);
        if (!isKind(kind)) {
            log_once("%s: item %s has kind %d, outside 1..%d; it is skipped", kItemsFile, item.name(), kind,
                     kindCount_);
            continue;
        }
        // Without initcapacity the item is in effect unlimited; a saved capacity wins over the
        // file.
        int initial = item.attribute("initcapacity").as_int(INT_MAX);
        capacities_[size_t(kind - 1)] = data.get<int>(capacityKey(kind), initial);
    }
}

int BonusItemsStorage::getCapacity(int kind) const {
    return isKind(kind) ? capacities_[size_t(kind - 1)] : 0;
}

void BonusItemsStorage::setCapacity(int kind, int value) {
    if (!isKind(kind)) {
        log_once("bonus items: capacity of kind %d, outside 1..%d, is not set", kind, kindCount_);
        return;
    }
    capacities_[size_t(kind - 1)] = value;
    UserData::shared().write(capacityKey(kind), value);
    UserData::shared().save();
}

void BonusItemsStorage::fitItemsCountToCapacity() {
    UserData& data = UserData::shared();
    for (int kind = 1; kind <= kindCount_; ++kind) {
        // A count of 7 with a capacity of 5 gives 2 to remove; a negative result means there is
        // room left.
        int extra = data.bonusitem_count(kind) - getCapacity(kind);
        if (extra > 0) data.bonusitem_sub(kind, extra);
    }
}

bool BonusItemsStorage::selectItem(int kind) {
    // Fewer selected than slots, not "a different number": a selection that already grew
    // past the slots must not keep growing.
    if (int(selected_.size()) >= slotCount()) return false;
    selected_.insert(kind);
    return true;
}

bool BonusItemsStorage::unselectItem(int kind) {
    selected_.erase(kind);
    return true;
}

std::vector<int> BonusItemsStorage::getUnselectedItems() const {
    std::vector<int> kinds;
    for (int kind = 1; kind <= kindCount_; ++kind)
        if (!isItemSelected(kind)) kinds.push_back(kind);
    return kinds;
}

void BonusItemsStorage::loadSelectedItems() {
    std::string text = UserData::shared().get<std::string>(kSelectedKey, "");
    // Saved text such as "1,3," ends in a comma, hence the empty part to skip.
    for (std::string_view part : splitViews(text, ",")) {
        if (part.empty()) continue;
        int kind = strToInt(part);
        if (!isKind(kind)) {
            log_once("player data: selected bonus item %d is outside 1..%d; it is skipped", kind, kindCount_);
            continue;
        }
        // selectItem refuses even a kind already chosen once the slots are full, so that check
        // comes first: a duplicate is passed over, and only a full selection ends the loop.
        if (!isItemSelected(kind) && !selectItem(kind)) break;
    }
}

void BonusItemsStorage::saveSelectedItems() const {
    std::string text;
    for (int kind : selected_) text += std::to_string(kind) + ",";
    UserData::shared().write_string(kSelectedKey, text);
}

void checkDefaultBonusesItems() {
    UserData& data = UserData::shared();
    if (!data.get<bool>(kGrantDueKey, true)) return;
    pugi::xml_document doc;
    if (xmlLoader::parseNodeFile(kItemsFile, doc)) {
        const int kinds = BonusItemsStorage::shared().getKindCount();
        for (pugi::xml_node item : doc.document_element().children()) {
            if (item.type() != pugi::node_element) continue;
            int kind = item.attribute("default").as_int(0);
            if (kind < 1 || kind > kinds) continue;  // logged when the storage read the file
            data.bonusitem_add(kind, item.attribute("initcount").as_int(kind));
        }
    }
    // From now on the check at the top returns early, so the items are not granted twice.
    data.write(kGrantDueKey, false);
}
