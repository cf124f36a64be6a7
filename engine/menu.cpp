/*
 * Turns touches into selected and activated menu items. The menu's listener passes each touch
 * event to a handler; `itemAt` finds the item under the finger, `select` moves the selection, and
 * lifting the finger runs the item's callback through `activate`. `trackedTouch_` holds the id of
 * the claimed touch, or -1, and the later handlers ignore other ids. Image items follow the same
 * selected and enabled changes by showing one of their child nodes.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/sprite.h"

namespace eng {

// ---------------------------------------------------------------- MenuItem

RefPtr<MenuItem> MenuItem::create(Callback cb) {
    return make<MenuItem>(std::move(cb));
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    // Runs a copy, since the callback may call `setCallback` and so replace the function that is
    // still executing.
    Callback cb = callback_;
    cb(this);
}

// ---------------------------------------------------------------- ImageMenuItem

RefPtr<ImageMenuItem> ImageMenuItem::create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                            Callback cb) {
    // The normal image is the fallback for the other two and gives the item its size, so there is
    // no item without it. `createFromFiles` relies on this check too.
    if (!normal) return nullptr;
    auto item = make<ImageMenuItem>(std::move(cb));
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    return item;
}

RefPtr<ImageMenuItem> ImageMenuItem::createFromFiles(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, Callback cb) {
    auto load = [](const std::string& file) -> RefPtr<Node> {
        if (file.empty()) return nullptr;
        return Sprite::create(file);
    };
    return create(load(normal), load(selected), load(disabled), std::move(cb));
}

void ImageMenuItem::replaceImage(RefPtr<Node>& slot, RefPtr<Node> n) {
    if (slot == n) return;
    // The old node leaves the children while `slot` still holds a reference to it; only then is
    // the slot overwritten.
    if (slot) removeChild(slot.get(), true);
    slot = std::move(n);
    if (slot) {
        // Anchor and position at zero put the image's lower left corner on the item's origin, so
        // it fills the content size taken from the normal image.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot.get());
    }
    // A new child brings its own visibility, so the choice is made again after each replacement.
    showImages();
}

void ImageMenuItem::setNormalImage(RefPtr<Node> n) {
    replaceImage(normal_, std::move(n));
    // Removing the normal image leaves the last content size in place.
    if (normal_) setContentSize(normal_->getContentSize());
}
void ImageMenuItem::setSelectedImage(RefPtr<Node> n) {
    replaceImage(selected_, std::move(n));
}
void ImageMenuItem::setDisabledImage(RefPtr<Node> n) {
    replaceImage(disabled_, std::move(n));
}

// Disabled wins over selected: a disabled item without a disabled image shows the normal one even
// while selected. Here `selected_` is the image node; the flag of the base class is read through
// `isSelected`.
void ImageMenuItem::showImages() {
    Node* shown = normal_.get();
    if (!isEnabled()) {
        if (disabled_) shown = disabled_.get();
    } else if (isSelected() && selected_) {
        shown = selected_.get();
    }
    for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

void ImageMenuItem::selected() {
    // The base class sets the flag first, because `showImages` reads it.
    MenuItem::selected();
    showImages();
}

void ImageMenuItem::unselected() {
    MenuItem::unselected();
    showImages();
}

void ImageMenuItem::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    showImages();
}

// ---------------------------------------------------------------- Menu

RefPtr<Menu> Menu::create() {
    return make<Menu>();
}

RefPtr<Menu> Menu::create(const std::vector<RefPtr<MenuItem>>& items) {
    auto m = create();
    for (const auto& i : items) m->addChild(i.get());
    return m;
}

// The handlers capture a plain `this`. A counted reference would form a cycle with `listener_` and
// keep both alive. The content size is the visible size at creation and is not updated here
// afterwards.
Menu::Menu() : listener_(TouchOneByOneListener::create()) {
    setContentSize(Director::instance().getVisibleSize());
    listener_->swallowTouches = true;
    listener_->onBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    addEventListener(listener_);
}

void Menu::setTouchPriority(int priority) {
    auto& events = Director::instance().eventDispatcher();
    // Taken out first, so the listener is not registered under both its old order and the new
    // priority.
    events.removeListener(listener_.get());
    events.addListener(listener_, priority);
}

void Menu::onExit() {
    // A menu that leaves mid-touch lets go of its item.
    if (selected_) selected_->unselected();
    selected_ = nullptr;
    // Forgetting the id makes a late end of this touch do nothing, and lets a new touch begin once
    // the menu runs again.
    trackedTouch_ = -1;
    Node::onExit();
}

bool Menu::visibleWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Walks the children from last to first, so of two overlapping items the later one wins. The point
// is converted to the menu's space because that is where `rect` is given; children that are not
// menu items are passed over.
MenuItem* Menu::itemAt(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().contains(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within one item stop here, so `selected` is not called again for each of them.
    if (selected_.get() == item) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

bool Menu::onTouchBegan(const Touch& t) {
    if (trackedTouch_ >= 0 || !enabled_ || !isRunning() || !visibleWithAncestors()) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    trackedTouch_ = t.id;
    select(item);
    return true;
}

// The touch stays tracked while off every item, so a finger can slide from one item across a gap
// to another, and lifting it there activates the second.
void Menu::onTouchMoved(const Touch& t) {
    if (t.id != trackedTouch_) return;
    select(itemAt(t.location));
}

void Menu::onTouchEnded(const Touch& t) {
    if (t.id != trackedTouch_) return;
    trackedTouch_ = -1;
    // Keeps the item alive once `select` drops the menu's reference. Tracking and selection are
    // cleared before `activate`, so the callback finds the menu ready for a new touch. An item
    // disabled during the touch is stopped by the check in `activate`.
    RefPtr<MenuItem> item = selected_;
    select(nullptr);
    if (item) item->activate();
}

void Menu::onTouchCancelled(const Touch& t) {
    if (t.id != trackedTouch_) return;
    trackedTouch_ = -1;
    select(nullptr);
}

}  // namespace eng
