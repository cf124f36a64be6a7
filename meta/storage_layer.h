#pragma once
// The storage window: the bonus item kinds the player takes into battle, chosen by
// dragging their pictures between the menus "unselected" and "selected" of
// "ini/storage/layer.xml". The layout's parameters "bonusitem_capacity_" + kind set how
// many items of each kind the player may hold.
#include <string>

#include "markup/draggable_item.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "markup/scroll_menu.h"

class StorageLayer : public LayerExt {
public:
    static IntrusivePtr<StorageLayer> create() { return createAndInit<StorageLayer>(); }
    bool init() override;
    ~StorageLayer() override;

    // The drop of an item's drag; `point` is in the item's parent's space. An item dropped
    // anywhere but on the other menu (or refused there) goes back to its place.
    void onItemDragEnded(DraggableItem* item, eng::Vec2 point);

    ScrollMenu* getSelectedMenu() const { return selectedMenu.get(); }
    ScrollMenu* getUnselectedMenu() const { return unselectedMenu.get(); }

    static constexpr const char* kFile = "ini/storage/layer.xml";
    static constexpr const char* kCapacityPrefix = "bonusitem_capacity_";

private:
    void applyCapacities();
    void fill(ScrollMenu* menu, int kind);
    bool lies(ScrollMenu* menu, eng::Vec2 world) const;
    static void relayout(ScrollMenu* menu);

    IntrusivePtr<ScrollMenu> selectedMenu;
    IntrusivePtr<ScrollMenu> unselectedMenu;
};
