/*
 * Mouse moves store a speed per axis in hover. A per-frame update turns that speed into node
 * movement, corrected by the limits. Creation registers both callbacks and destruction removes
 * them.
 */
#include "markup/mouse_hover_scroll.h"

#include "engine/director.h"
#include "markup/scroller.h"

namespace {
const char* const kUpdateKey = "mouse_hover_scroll";
}  // namespace

void MouseHoverScroll::onCreate() {
    auto& director = eng::Director::instance();
    listener = eng::MouseListener::create();
    listener->onMove = [this](const eng::MouseEvent& e) { onMouseMove(e.location); };
    director.eventDispatcher().addListener(listener, kListenerPriority);
    director.scheduler().scheduleUpdate(this, 0, [this](float dt) { update(dt); });
}

MouseHoverScroll::~MouseHoverScroll() {
    // Both callbacks hold a raw this, so they must be gone before the object is.
    if (eng::Director* director = eng::Director::current()) {
        if (listener) director->eventDispatcher().removeListener(listener.get());
        director->scheduler().forgetTarget(this);
    }
}

void MouseHoverScroll::disable() {
    enabled = false;
    // Without this, enabling again would resume the old movement.
    hover = eng::Vec2();
}

void MouseHoverScroll::onMouseMove(eng::Vec2 at) {
    eng::Size view = eng::Director::instance().getVisibleSize();
    hover = eng::Vec2(Scroller::edgeSpeed(at.x, view.width, border),
                      Scroller::edgeSpeed(at.y, view.height, border));
}

void MouseHoverScroll::update(float dt) {
    if (!enabled || !node || !limits || hover == eng::Vec2()) return;
    // Hover 1, velocity 300 and dt 0.02 give a step of 6 points.
    eng::Vec2 wanted = node->getPosition() + hover * (dt * velocity);
    node->setPosition(limits->fitPosition(wanted, eng::Director::instance().getVisibleSize()));
}
