/*
 * Lets the player move bonus item kinds between two menus by dragging and keeps the choice in the
 * shared storage. Opening the window loads the layout, passes its capacities to the storage and
 * fills both menus from the storage's lists. Each item reports the end of its drag here; the
 * storage decides whether the kind may change sides, and only then do the menus follow. The item's
 * tag carries its kind, so it links the picture to the storage.
 */
#include "meta/storage_layer.h"

#include "board/bonus_items_storage.h"
#include "markup/log.h"
#include "markup/user_data.h"
#include "markup/values.h"

namespace {

std::string itemFile(int kind) {
    return "ini/storage/item" + toStr(kind) + ".xml";
}

}  // namespace

bool StorageLayer::init() {
    if (!LayerExt::init()) return false;
    load(kFile);
    unselectedMenu = dynamic_cast<ScrollMenu*>(getChildByName("unselected"));
    selectedMenu = dynamic_cast<ScrollMenu*>(getChildByName("selected"));
    // A missing menu is only logged: filling, laying out and hit testing each accept null, so the
    // window still opens.
    if (!unselectedMenu || !selectedMenu)
        log_once("The storage window \"%s\" lacks its menus \"unselected\" and \"selected\"", kFile);
    applyCapacities();
    BonusItemsStorage& storage = BonusItemsStorage::shared();
    for (int kind : storage.getUnselectedItems()) fill(unselectedMenu.get(), kind);
    relayout(unselectedMenu.get());
    for (int kind : storage.getSelectedItems()) fill(selectedMenu.get(), kind);
    relayout(selectedMenu.get());
    return true;
}

// The items' callbacks capture this window, so its subscriptions are removed in case an item
// outlives it. The key must be the same object id that was used when subscribing.
StorageLayer::~StorageLayer() {
    for (ScrollMenu* menu : {selectedMenu.get(), unselectedMenu.get()}) {
        if (!menu) continue;
        for (int i = 0; i < menu->getItemsCount(); ++i)
            if (auto* item = dynamic_cast<DraggableItem*>(menu->getItem(i)))
                item->observerDragEnded.remove(int64_t(objectId()));
    }
}

void StorageLayer::applyCapacities() {
    BonusItemsStorage& storage = BonusItemsStorage::shared();
    const std::string prefix = kCapacityPrefix;
    for (const auto& [key, value] : getParamCollection()) {
        // Tests for the prefix; the rest of the key is the kind. With "bonusitem_capacity_3" set
        // to "5", kind 3 gets capacity 5.
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        int kind = strTo<int>(key.substr(prefix.size()));
        // The storage refuses a kind it does not have; say which entry of the layout it was.
        if (kind < 1 || kind > storage.getKindCount()) {
            log_once("The storage window \"%s\" sets \"%s\" for a kind that does not exist", kFile, key);
            continue;
        }
        storage.setCapacity(kind, strTo<int>(value));
    }
}

void StorageLayer::fill(ScrollMenu* menu, int kind) {
    if (!menu) return;
    IntrusivePtr<DraggableItem> item = DraggableItem::create();
    if (!item) return;
    item->load(itemFile(kind));
    item->setTag(kind);
    item->setEnabled(true);
    item->observerDragEnded.add(
        int64_t(objectId()), [this](DraggableItem* dragged, eng::Vec2 at) { onItemDragEnded(dragged, at); });
    menu->addItem(item.get());
}

void StorageLayer::relayout(ScrollMenu* menu) {
    if (menu) menu->align(menu->getAlignedColums());
}

bool StorageLayer::lies(ScrollMenu* menu, eng::Vec2 world) const {
    // A bounding box is in the space of the node's parent, so the world point is first brought
    // into this layer's space.
    return menu && menu->getBoundingBox().contains(convertToNodeSpace(world));
}

void StorageLayer::onItemDragEnded(DraggableItem* item, eng::Vec2 point) {
    if (!item) return;
    // Holds the item through the move, since leaving its old menu could drop the last reference
    // before the new menu takes it.
    IntrusivePtr<DraggableItem> keep(item);
    const int kind = item->getTag();
    const eng::Vec2 world = item->getParent() ? item->getParent()->convertToWorldSpace(point) : point;
    BonusItemsStorage& storage = BonusItemsStorage::shared();
    const bool selected = storage.isItemSelected(kind);
    ScrollMenu* from = nullptr;
    ScrollMenu* to = nullptr;
    // A move needs both a drop on the opposite menu and the storage's consent; otherwise both
    // pointers stay null and nothing is moved or saved.
    if (lies(unselectedMenu.get(), world) && selected) {
        if (storage.unselectItem(kind)) from = selectedMenu.get(), to = unselectedMenu.get();
    } else if (lies(selectedMenu.get(), world) && !selected) {
        if (storage.selectItem(kind)) from = unselectedMenu.get(), to = selectedMenu.get();
    }
    if (from && to) {
        from->removeItem(item);
        to->addItem(item);
        // The choice is the player's progress: it is kept for the next start.
        storage.saveSelectedItems();
        UserData::shared().save();
    }
    // Runs after a refused drop too: laying out the menus again is what returns the item to its
    // place.
    relayout(unselectedMenu.get());
    relayout(selectedMenu.get());
}
