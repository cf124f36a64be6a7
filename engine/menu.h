#pragma once
// Menus and their items.
//
// A `Menu` holds `MenuItem`s as children and takes one touch at a time, swallowing it:
// - began: when the menu runs, is enabled and visible (with every ancestor), and no other
//   touch is being tracked, the topmost enabled, visible item whose `rect()` holds the
//   finger is selected and the menu claims the touch; with no item there the touch is not
//   claimed and goes on to listeners below;
// - moved: the item under the finger becomes the selected one (none when off every item);
// - ended: the selected item is unselected, then activated;
// - cancelled: the selected item is unselected.
// Items are found through the virtual `getChildren`, so a menu that keeps its items
// elsewhere (a clipping scroll menu) only overrides that. The menu's listener is added when
// the menu is created; it hears only while the menu runs. Priority: scene graph, or a fixed
// number when `setTouchPriority` is used.
#include <functional>

#include "engine/events.h"
#include "engine/node.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    static RefPtr<MenuItem> create(Callback cb = {});
    explicit MenuItem(Callback cb = {}) : callback_(std::move(cb)) { setAnchorPoint({0.5f, 0.5f}); }

    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the press callback when enabled.
    virtual void activate();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // The hit area in the parent's (the menu's) space; the bounding box by default.
    virtual Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item drawn by up to three images (any nodes; usually sprites), kept as its children:
// the normal image, shown unless another applies; the selected image while selected; the
// disabled image while disabled. A missing selected or disabled image falls back to the
// normal one. The item takes the normal image's content size.
class ImageMenuItem : public MenuItem {
public:
    static RefPtr<ImageMenuItem> create(RefPtr<Node> normal, RefPtr<Node> selected = nullptr,
                                        RefPtr<Node> disabled = nullptr, Callback cb = {});
    // From image files; null when the normal image cannot be loaded ("" for no image).
    static RefPtr<ImageMenuItem> createFromFiles(const std::string& normal, const std::string& selected = "",
                                                 const std::string& disabled = "", Callback cb = {});
    ImageMenuItem(Callback cb) : MenuItem(std::move(cb)) {}

    void setNormalImage(RefPtr<Node> n);
    void setSelectedImage(RefPtr<Node> n);
    void setDisabledImage(RefPtr<Node> n);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void replaceImage(RefPtr<Node>& slot, RefPtr<Node> n);
    void showImages();

    RefPtr<Node> normal_, selected_, disabled_;
};

class Menu : public Node {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(const std::vector<RefPtr<MenuItem>>& items);
    Menu();

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // A fixed priority for the menu's listener instead of the scene graph order.
    void setTouchPriority(int priority);
    MenuItem* getSelectedItem() const { return selected_.get(); }
    TouchOneByOneListener* getTouchListener() const { return listener_.get(); }

    void onExit() override;

protected:
    // The topmost enabled, visible item whose rect holds the world point; null when none.
    virtual MenuItem* itemAt(Vec2 world) const;
    bool onTouchBegan(const Touch& t);
    void onTouchMoved(const Touch& t);
    void onTouchEnded(const Touch& t);
    void onTouchCancelled(const Touch& t);

private:
    bool visibleWithAncestors() const;
    void select(MenuItem* item);

    RefPtr<TouchOneByOneListener> listener_;
    RefPtr<MenuItem> selected_;
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace eng
