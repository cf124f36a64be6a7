#pragma once
// Mouse and keyboard as the engine's touches, mouse events and keys.
//
// - Mouse buttons are one touch (id 0): it begins with the first button pressed, moves
//   with the mouse while any button is held, and ends when the last one is released.
// - Every mouse move is also a mouse move event; the wheel is a scroll event at the
//   mouse's place (y positive away from the user, whatever the system's scroll direction).
// - Pinch on a desktop, two ways:
//   * Ctrl + wheel: two touches (ids 1 and 2) begin on either side of the mouse, each
//     wheel step moves them apart (away from the user) or together, and they end when
//     Ctrl is released.
//   * Shift + drag: a second touch (id 1) mirrors the mouse's touch through the middle of
//     the screen, so dragging towards or away from the middle pinches or spreads.
// - Keys: Escape (and the Android-style back key) arrive as `KeyCode::Back`; letters,
//   digits, arrows, F-keys, Enter, Space, Tab, Backspace, Delete, the menu key and the
//   modifiers as their own codes. Held keys do not repeat.
// - Losing the window's focus cancels every touch that is down.
#include <SDL.h>

#include "engine/events.h"

namespace eng {

class Director;

// The engine's key code for an SDL key; KeyCode::None for keys the engine does not name.
KeyCode keyCodeOf(SDL_Keycode key);

class SdlInput {
public:
    // Both must outlive the translator.
    SdlInput(Director& director, EventDispatcher& events) : director_(director), events_(events) {}

    // Turns one SDL event into engine input; answers whether it was input.
    bool handle(const SDL_Event& e);

    // Distance of the Ctrl + wheel touches from the mouse, in points, before any step, and
    // how much one wheel step changes it.
    static constexpr float kPinchStartRadius = 100;
    static constexpr float kPinchStepFactor = 1.1f;

    bool touchDown() const { return buttons_ != 0; }
    bool pinching() const { return wheelPinch_ || mirrorPinch_; }

private:
    Vec2 world(int x, int y) const;
    Vec2 mirrored(Vec2 p) const;
    void mouseDown(const SDL_MouseButtonEvent& b);
    void mouseUp(const SDL_MouseButtonEvent& b);
    void mouseMoved(const SDL_MouseMotionEvent& m);
    void wheel(const SDL_MouseWheelEvent& w);
    void endWheelPinch();
    void cancelAll();
    void wheelPinchTouches(TouchPhase phase);
    void mouseTouches(TouchPhase phase);

    Director& director_;
    EventDispatcher& events_;
    uint32_t buttons_ = 0;  // bit per held mouse button
    bool mirrorPinch_ = false;
    bool wheelPinch_ = false;
    Vec2 pinchCentre_;
    float pinchRadius_ = kPinchStartRadius;
    Vec2 mouse_;  // last mouse place, world points
};

}  // namespace eng
