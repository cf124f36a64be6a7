#pragma once
// The pan-and-pinch camera of the map and battle layers.
//
// One finger pans; two fingers pinch (zooming about their midpoint when zooming is on).
// The position is kept so the world (`content`, scaled) covers the view (`visibled`); on
// an axis where the world is smaller than the view it is centred instead. A gesture counts
// as a drag ("moved") once the pan went more than 50 points, or the finger distance
// changed by more than 50; the first finger of each gesture clears it. Every frame the
// arrow keys and, on desktop pointers, the edge band move the view by `velocity` points
// per second.
//
// The layer hears touches itself (gestures that begin on the view); an owner that forwards its own touches
// turns that off with `setOwnTouchesEnabled(false)` and calls the `touches*` functions.
#include <vector>

#include "engine/events.h"
#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

class Scroller : public eng::Layer {
public:
    static IntrusivePtr<Scroller> create();
    virtual bool init();

    void setContent(eng::Size size) { content = size; }
    eng::Size getContent() const { return content; }
    // Also the node's content size.
    void setVisibled(eng::Size size);
    eng::Size getVisibled() const { return visibled; }
    void setMaxScale(float scale) { maxScale = scale; }
    void setVisibledSizeScale(float scale) { visibledSizeScale = scale; }
    void setMethodSizeScale(int method) { methodSizeScale = method; }
    void setScrollPosition(eng::Vec2 position) { scrollPosition = position; }
    void setScrollScale(float scale) { scrollScale = scale; }
    eng::Vec2 getScrollPosition() const { return scrollPosition; }
    float getScrollScale() const { return scrollScale; }
    void setVelocity(float pointsPerSecond) { velocity = pointsPerSecond; }
    void setBorder(float width) { border = width; }
    void setScaleLower(float scale) { scaleLower = scale; }
    void enableScroller(bool zoom) { zoomEnabled = zoom; }
    bool isZoomEnabled() const { return zoomEnabled; }
    void enableMouseHover() { mouseHoverEnabled = true; }
    void disableMouseHover();
    void setOwnTouchesEnabled(bool on);

    void touchesBegan(const std::vector<const eng::Touch*>& touches);
    void touchesMoved(const std::vector<const eng::Touch*>& touches);
    // Whether the gesture was a drag (the owner then skips its tap).
    bool touchesEnded(const std::vector<const eng::Touch*>& touches);
    void touchesCancelled(const std::vector<const eng::Touch*>& touches);
    bool isMoved() const { return moved; }
    int getTouchState() const { return touchState; }

    // Limits the point, stores it as the scroll position and moves the node there.
    using eng::Node::setPosition;
    void setPosition(const eng::Vec2& point) override;
    eng::Vec2 fitPosition(eng::Vec2 point) const;
    float fitScale(float scale) const;
    // Zooms to `scale` (limited) about `anchor`, a point of the parent's space.
    void setScroll(float scale, eng::Vec2 anchor);
    // Scales the node to show as much of the world as the limits allow.
    void showMinScroll(bool useScaleLower);

    // Edge band for a pointer at `location`, and the arrow keys.
    void onMouseMove(eng::Vec2 location);
    void onKeyPressed(eng::KeyCode key);
    void onKeyReleased(eng::KeyCode key);
    eng::Vec2 getHoverVelocity() const { return hoverVelocity; }
    eng::Vec2 getKeyVelocity() const { return keyVelocity; }

    void update(float dt) override;

    // The speed a pointer at `at` along an axis of length `extent` gets from the edge band
    // of width `band`: 0 at the band's inner side up to 1 at the screen's edge, signed so the
    // view moves towards that edge.
    static float edgeSpeed(float at, float extent, float band);

    static constexpr float kMoveThreshold = 50;

protected:
    void touchDown(const eng::Touch& touch);
    void touchUp(const eng::Touch& touch);
    // Whether a screen point lies on the view (the parent's rectangle from the origin to
    // `visibled`); every point does while the view has no size.
    bool onView(eng::Vec2 world) const;
    // The product of the node's scale and every ancestor's absolute horizontal scale.
    float worldScale() const;

    int touchState = 0;
    bool moved = false;
    int touch1 = -1, touch2 = -1;
    eng::Vec2 touch1Location, touch2Location;
    float lastDistance = 0, startDistance = 0;
    eng::Size visibled, content;
    float maxScale = 2.0f, visibledSizeScale = 1.0f;
    int methodSizeScale = 0;
    eng::Vec2 touchStartScroll;
    eng::Vec2 scrollPosition;
    float scrollScale = 1.0f;
    bool zoomEnabled = false;
    eng::Vec2 hoverVelocity, keyVelocity;
    eng::Size viewSize;
    float velocity = 300, border = 20, scaleLower = 1.0f;
    bool mouseHoverEnabled = false;
    eng::RefPtr<eng::TouchAllAtOnceListener> touchListener;
};
