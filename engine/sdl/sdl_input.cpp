/*
 * Translates SDL's mouse, wheel, key and focus events into the engine's touches, mouse events and
 * keys. `handle` is the entry point and its result tells whether the event was consumed. A held
 * mouse button acts as a finger, and two gestures imitate a second one: Shift + drag mirrors the
 * touch, Ctrl + wheel moves a pair of touches apart or together. The button mask and the two pinch
 * flags remember which touches are open, so each begun gesture can later be ended or cancelled.
 */
#include "engine/sdl/sdl_input.h"

#include <cmath>

#include "engine/director.h"

namespace eng {

KeyCode keyCodeOf(SDL_Keycode key) {
    // Letters, digits and function keys map by offset, which needs `KeyCode` to keep each of these
    // runs consecutive: SDLK_c becomes A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Digit0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::Alt;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return KeyCode::Meta;
        default:
            return KeyCode::None;
    }
}

Vec2 SdlInput::world(int x, int y) const {
    return director_.frameToWorld(Vec2(float(x), float(y)));
}

// Through the middle of the visible area.
Vec2 SdlInput::mirrored(Vec2 p) const {
    Vec2 mid = director_.getVisibleOrigin() +
               Vec2(director_.getVisibleSize().width / 2, director_.getVisibleSize().height / 2);
    // Reflects the point: with the middle at (400, 300), (500, 350) maps to (300, 250).
    return mid * 2 - p;
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            mouseDown(e.button);
            return true;
        case SDL_MOUSEBUTTONUP:
            mouseUp(e.button);
            return true;
        case SDL_MOUSEMOTION:
            mouseMoved(e.motion);
            return true;
        case SDL_MOUSEWHEEL:
            wheel(e.wheel);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = e.type == SDL_KEYDOWN;
            SDL_Keycode sym = e.key.keysym.sym;
            // Letting go of Ctrl is what ends a wheel pinch, since the wheel itself has no
            // release.
            if (!pressed && (sym == SDLK_LCTRL || sym == SDLK_RCTRL)) endWheelPinch();
            // Auto-repeat is consumed here, so holding a key dispatches a single press.
            if (e.key.repeat) return true;
            KeyCode k = keyCodeOf(sym);
            if (k != KeyCode::None) events_.dispatchKey(k, pressed);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Releases may not reach a window without focus, so open touches are cancelled now.
            // The event is still reported as unhandled for the caller to use.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAll();
            return false;
        default:
            return false;
    }
}

// The mouse's touch, and its mirror while Shift + drag pinches.
void SdlInput::mouseTouches(TouchPhase phase) {
    if (mirrorPinch_)
        events_.dispatchTouches(phase, {{0, mouse_}, {1, mirrored(mouse_)}});
    else
        events_.dispatchTouches(phase, {{0, mouse_}});
}

void SdlInput::mouseDown(const SDL_MouseButtonEvent& b) {
    if (b.which == SDL_TOUCH_MOUSEID) return;  // a real touch screen's copy of a touch
    mouse_ = world(b.x, b.y);
    bool first = buttons_ == 0;
    // One bit per held button; the mask with 31 keeps the shift within the word. Button 1 sets 2,
    // button 3 sets 8.
    buttons_ |= 1u << (b.button & 31);
    // Further buttons join the same touch, which lasts until the last one is released.
    if (!first) return;
    // Shift is read only at the press, so releasing it during the drag does not drop the second
    // touch.
    mirrorPinch_ = (SDL_GetModState() & KMOD_SHIFT) != 0;
    mouseTouches(TouchPhase::Began);
}

void SdlInput::mouseUp(const SDL_MouseButtonEvent& b) {
    // With no button recorded, as after `cancelAll`, there is no touch to end.
    if (b.which == SDL_TOUCH_MOUSEID || buttons_ == 0) return;
    mouse_ = world(b.x, b.y);
    buttons_ &= ~(1u << (b.button & 31));
    if (buttons_ != 0) return;
    mouseTouches(TouchPhase::Ended);
    // Cleared after the dispatch, which needs it to end the mirrored touch as well.
    mirrorPinch_ = false;
}

void SdlInput::mouseMoved(const SDL_MouseMotionEvent& m) {
    if (m.which == SDL_TOUCH_MOUSEID) return;
    mouse_ = world(m.x, m.y);
    if (buttons_ != 0) {
        mouseTouches(TouchPhase::Moved);
    }
    // Sent during a drag too, after the touch has moved.
    events_.dispatchMouse({mouse_, 0, 0}, false);
}

void SdlInput::wheelPinchTouches(TouchPhase phase) {
    Vec2 off(pinchRadius_, 0);
    events_.dispatchTouches(phase, {{1, pinchCentre_ - off}, {2, pinchCentre_ + off}});
}

void SdlInput::wheel(const SDL_MouseWheelEvent& w) {
    float dx = w.preciseX, dy = w.preciseY;
    // Undoes the system's reversed scrolling, so the signs mean the same for either setting.
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
    if ((SDL_GetModState() & KMOD_CTRL) && buttons_ == 0) {
        if (!wheelPinch_) {
            wheelPinch_ = true;
            // The centre stays where the pinch began, even if the mouse moves before the next
            // wheel step.
            pinchCentre_ = mouse_;
            pinchRadius_ = kPinchStartRadius;
            wheelPinchTouches(TouchPhase::Began);
        }
        if (dy != 0) {
            // Scaling by a power makes steps reversible: two up and two down return to the
            // starting radius, and fractional steps work too.
            pinchRadius_ *= std::pow(kPinchStepFactor, dy);
            wheelPinchTouches(TouchPhase::Moved);
        }
        // A pinch consumes the wheel, so no scroll is dispatched alongside it.
        return;
    }
    events_.dispatchMouse({mouse_, dx, dy}, true);
}

void SdlInput::endWheelPinch() {
    if (!wheelPinch_) return;
    wheelPinchTouches(TouchPhase::Ended);
    wheelPinch_ = false;
}

void SdlInput::cancelAll() {
    if (wheelPinch_) wheelPinchTouches(TouchPhase::Cancelled);
    wheelPinch_ = false;
    if (buttons_ != 0) {
        mouseTouches(TouchPhase::Cancelled);
    }
    // Reset after the dispatch above, which reads `mirrorPinch_`; the empty mask makes `mouseUp`
    // ignore a late release.
    buttons_ = 0;
    mirrorPinch_ = false;
}

}  // namespace eng
