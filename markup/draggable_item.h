#pragma once
// A button that can also be dragged.
//
// A touch that begins strictly inside the item (while it is enabled and shown) presses
// it; once the finger has gone more than sqrt(200) points (squared distance above 200)
// it drags: the item follows the finger smoothly every frame and jumps to it when the
// finger lifts. A press that never became a drag and ends inside the item is a tap. The
// item rises one z-order step while held. Events run along: "ondrop_began",
// "ondrop_moved", "ondrop_ended", "ontap"; `runVisible` runs "show" or "hide".
#include "engine/events.h"
#include "markup/ml_menu_item.h"

class DraggableItem : public mlMenuItem {
public:
    static IntrusivePtr<DraggableItem> create();
    static IntrusivePtr<DraggableItem> create(const std::string& normal, const std::string& selected = "",
                                              const std::string& disabled = "");
    using mlMenuItem::init;
    using mlMenuItem::setProperty;
    bool init() override;

    // Takes effect for touches at once; the look follows through the action tagged 1
    // (a short fade when animated).
    void setEnabled(bool on, bool animated);
    void setEnabled(bool on) override { setEnabled(on, false); }
    bool isDraggableEnabled() const { return enabled; }
    void setDragEnabled(bool on) { dragEnabled = on; }
    bool isDragEnabled() const { return dragEnabled; }
    void runVisible(bool visible) { runEvent(visible ? "show" : "hide"); }

    int getDragState() const { return dragState; }
    eng::Vec2 getTarget() const { return target; }

    bool setProperty(int number, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    void update(float dt) override;
    // An item that leaves mid-touch ends its hold (its end would never arrive).
    void onExit() override;

    ObServer<DraggableItem, void()> tapListeners;
    ObServer<DraggableItem, void(DraggableItem*, eng::Vec2)> observerDragBegan, observerDragMoved,
        observerDragEnded;

    static constexpr float kDragSquaredDistance = 200;
    static constexpr int kEnableActionTag = 1;

private:
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);
    void onTouchCancelled(const eng::Touch& touch);
    bool insideItem(eng::Vec2 world) const;
    eng::Vec2 inParent(eng::Vec2 world) const;
    void endHold();

    int dragState = 0;
    int touchId = -1;
    eng::Vec2 target, start;
    bool enabled = false;
    bool dragEnabled = true;
    eng::RefPtr<eng::TouchOneByOneListener> listener;
};
