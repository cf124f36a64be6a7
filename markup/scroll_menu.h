#pragma once
// A clipped list of buttons laid out on a grid that tells a tap from a drag, scrolls with
// snapping to its grid, and also scrolls with the mouse wheel and the arrow keys.
//
// Offsets: `scrollAreaPos` is how far every clipped child has been moved. A list runs
// forwards (offsets from the far end up to 0) unless it grows downwards (Y scrolling with
// a grid height that is not positive) or leftwards (only X scrolling, negative grid
// width); then it runs backwards (offsets from 0 up to the content's overhang).
//
// A touch that moves more than 5 points (Euclidean, in the menu's space) from where it
// began becomes a scroll and activates nothing; exactly 5 is still a tap. When the finger
// lifts the list snaps to its grid with a 0.2 s back-out move.
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"
#include "markup/ml_menu_item.h"
#include "markup/node_ext.h"
#include "markup/scissor.h"
#include "markup/xml_loader.h"

class ScrollMenu : public Scissor<eng::Layer>, public NodeExt, public ScrollMenuLoading {
public:
    static IntrusivePtr<ScrollMenu> create();
    ~ScrollMenu() override;

    bool init() override;
    eng::Node* as_node_pointer() override { return this; }

    virtual eng::Vec2 getScrollAreaPos() const { return scrollAreaPos; }
    int getAlignedColums() const override { return alignedColumns; }
    virtual void setAlignedColums(int columns) { alignedColumns = columns; }
    virtual bool getAllowScrollByX() const { return allowScrollByX; }
    virtual void setAllowScrollByX(bool on) { allowScrollByX = on; }
    virtual bool getAllowScrollByY() const { return allowScrollByY; }
    virtual void setAllowScrollByY(bool on) { allowScrollByY = on; }
    virtual eng::Size getGrisSize() const { return gridSize; }
    virtual void setGrisSize(eng::Size size) { gridSize = size; }
    virtual eng::Vec2 getAlignedStartPosition() const { return alignedStartPosition; }
    virtual void setAlignedStartPosition(eng::Vec2 at) { alignedStartPosition = at; }
    virtual float getMouseScrollSpeed() const { return mouseScrollSpeed; }
    virtual void setMouseScrollSpeed(float speed) { mouseScrollSpeed = speed; }

    // --- items
    mlMenuItem* push(const std::string& normal, const std::string& selected = "",
                     const std::string& disabled = "", const std::string& font = "",
                     const std::string& text = "", MenuCallback callback = {});
    void addItem(eng::Node* item);
    void removeItem(eng::Node* item);
    void removeAllItems();
    // The next item starts a new row.
    void divide() { divides.push_back(int(items.size())); }
    void clearDivide() { divides.clear(); }
    void align(int columns) override;

    int getItemsCount() const { return int(items.size()); }
    eng::Node* getItem(int index) const;
    mlMenuItem* getMenuItem(int index) const;
    eng::Node* getItemByName(const std::string& name) const override;
    mlMenuItem* getMenuItemByName(const std::string& name) const;
    // -1 when the node is in no row.
    int getItemRowIndex(eng::Node* item) const;
    const std::vector<std::vector<IntrusivePtr<eng::Node>>>& getRows() const { return rows; }
    // Whole rows the clip area shows; 0 for a grid without height.
    int getVisibleRowsCount() const;
    // The size of what scrolls (set by `align`).
    eng::Size getScrollContentSize() const { return content->getContentSize(); }

    // --- input
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled; }
    void setScrollEnabled(bool on) { scrollEnabled = on; }
    bool isScrollEnabled() const { return scrollEnabled; }
    void setMouseScrollEnabled(bool on);
    bool isMouseScrollEnabled() const { return mouseScrollEnabled; }
    bool isScrolling() const { return scrolling; }
    eng::Node* getSelectedItem() const { return selectedItem.get(); }

    // A menu that leaves mid-touch lets go of its gesture (its end would never arrive).
    void onExit() override;

    // --- scrolling
    // The offset limited to what the content allows.
    eng::Vec2 fitPosition(eng::Vec2 offset) const;
    // The current offset snapped to the grid, then limited.
    eng::Vec2 fitPositionByGrid() const;
    void scrollMoved(eng::Vec2 delta, bool animated = false, float duration = 0.2f);
    // Snaps to the grid with the back-out move.
    void snapToGrid();
    void refreshScrollIndicator();

    // --- node files
    bool setProperty(int number, const std::string& value) override;
    IntrusivePtr<eng::Node> pushItem(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const std::string& font,
                                     const std::string& text) override;
    using Scissor<eng::Layer>::addChildNotScissor;
    void addChildNotScissor(eng::Node* child) override;

    static constexpr float kTapDistance = 5;

protected:
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);
    void onTouchCancelled(const eng::Touch& touch);
    void onMouseScroll(const eng::MouseEvent& event);
    void onKeyReleased(eng::KeyCode key);
    // The item under a point of the menu's space; null when none.
    eng::Node* itemAt(eng::Vec2 local) const;
    void select(eng::Node* item);
    void unselect();
    bool visibleWithAncestors() const;
    bool runsBackwards() const;
    // Moves every clipped child by `step`, at once or over `duration`, eased when asked.
    void moveChildren(eng::Vec2 step, bool animated, float duration, bool backOut);
    void removeListener(eng::RefPtr<eng::EventListener>& listener);

    bool touchEnabled = false, scrollEnabled = false, mouseScrollEnabled = false;
    IntrusivePtr<eng::Node> selectedItem;
    IntrusivePtr<eng::Node> touchedItem;
    std::vector<IntrusivePtr<eng::Node>> items;
    std::vector<std::vector<IntrusivePtr<eng::Node>>> rows;
    std::vector<int> divides;
    bool scrolling = false;
    eng::Vec2 scrollAreaPos;
    int alignedColumns = 99999;
    bool allowScrollByX = true, allowScrollByY = true;
    eng::Size gridSize;
    eng::Vec2 alignedStartPosition;
    float mouseScrollSpeed = 50;
    IntrusivePtr<eng::Node> scrollIndicator;
    eng::RefPtr<eng::EventListener> touchListener, mouseListener, keyboardListener;
    int touchId = -1;
    eng::Vec2 touchStart;
};
