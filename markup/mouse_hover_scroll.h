#pragma once
// Edge scrolling for desktop pointers: while the pointer rests in the band along a screen
// edge, the node moves that way every frame, kept inside its limits.
#include "engine/events.h"
#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/scroll_touch_info.h"
#include "markup/singlton.h"

class MouseHoverScroll : public Singlton<MouseHoverScroll> {
public:
    ~MouseHoverScroll() override;

    void enable() { enabled = true; }
    void disable();
    bool isEnabled() const { return enabled; }
    void setNode(eng::Node* node) { this->node = node; }
    void setScroller(ScrollTouchInfo* limits) { this->limits = limits; }
    void setVelocity(float pointsPerSecond) { velocity = pointsPerSecond; }
    void setBorder(float width) { border = width; }

    // The pointer moved to a point on the screen.
    void onMouseMove(eng::Vec2 location);
    // One frame: moves the node when enabled and both a node and limits are set.
    void update(float dt);
    eng::Vec2 getHover() const { return hover; }

    static constexpr int kListenerPriority = -9999;

protected:
    void onCreate() override;

private:
    eng::Vec2 hover;
    IntrusivePtr<eng::Node> node;
    IntrusivePtr<ScrollTouchInfo> limits;
    bool enabled = false;
    float velocity = 300;
    float border = 100;
    eng::RefPtr<eng::MouseListener> listener;
};
