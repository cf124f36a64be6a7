#pragma once
// Input and custom events.
//
// Listeners are bound either to a node (scene-graph priority: the node drawn on top hears
// first) or to a fixed priority number. Order of delivery: fixed priorities below zero
// (lowest first), then scene-graph listeners (topmost first; a node's listeners in the order
// they were added), then fixed priorities of zero and above (lowest first). A listener of a
// node that is not running, or is paused, gets nothing.
//
// Touches:
// - One-by-one listeners see each touch on its own. `onBegan` answers whether the listener
//   claims the touch; only claimers get its moved, ended and cancelled phases. A claiming
//   listener that swallows keeps the touch from every listener after it, one-by-one and
//   all-at-once alike, for all its phases.
// - All-at-once listeners get, per phase, the touches nobody swallowed.
// Keyboard: pressed and released key codes; the desktop's Escape arrives as `KeyCode::Back`.
// Mouse: wheel (scroll amounts) and moves, at a location in world space.
// Custom: events by name with an optional pointer to data.
//
// Listeners may be added and removed from inside a callback: a removed listener is not
// called again, even later in the same delivery; one added during a delivery hears the
// next event. The `inject*` functions are the headless input: backends and tests call them.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location, previousLocation, startLocation;
    Vec2 getDelta() const { return location - previousLocation; }
};

enum class TouchPhase : uint8_t { Began, Moved, Ended, Cancelled };

enum class KeyCode : int {
    None = 0,
    Back,  // the device's back key; Escape on the desktop
    Menu,
    Enter,
    Space,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Shift,
    Ctrl,
    Alt,
    Meta,
    // Shift, Ctrl and Alt are the left keys; the right ones and the punctuation keys that
    // content binds by name follow.
    RightShift,
    RightCtrl,
    RightAlt,
    Grave,
    Tilde,
    Equal,
    Minus,
    A = 100,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0 = 200,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1 = 300,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct MouseEvent {
    Vec2 location;
    float scrollX = 0, scrollY = 0;  // wheel steps; y positive away from the user
};

struct CustomEvent {
    std::string name;
    void* userData = nullptr;
};

class EventListener : public Ref {
public:
    enum class Kind : uint8_t { TouchOneByOne, TouchAllAtOnce, Keyboard, Mouse, Custom };
    Kind kind() const { return kind_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The node it is bound to (null for fixed-priority listeners and after removal).
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind k) : kind_(k) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t sequence_ = 0;
};

class TouchOneByOneListener : public EventListener {
public:
    static RefPtr<TouchOneByOneListener> create() { return make<TouchOneByOneListener>(); }
    TouchOneByOneListener() : EventListener(Kind::TouchOneByOne) {}

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved, onEnded, onCancelled;
    bool swallowTouches = false;

    bool hasClaimed(int touchId) const;

private:
    friend class EventDispatcher;
    std::vector<int> claimed_;
};

class TouchAllAtOnceListener : public EventListener {
public:
    static RefPtr<TouchAllAtOnceListener> create() { return make<TouchAllAtOnceListener>(); }
    TouchAllAtOnceListener() : EventListener(Kind::TouchAllAtOnce) {}
    std::function<void(const std::vector<const Touch*>&)> onBegan, onMoved, onEnded, onCancelled;
};

class KeyboardListener : public EventListener {
public:
    static RefPtr<KeyboardListener> create() { return make<KeyboardListener>(); }
    KeyboardListener() : EventListener(Kind::Keyboard) {}
    std::function<void(KeyCode)> onPressed, onReleased;
};

class MouseListener : public EventListener {
public:
    static RefPtr<MouseListener> create() { return make<MouseListener>(); }
    MouseListener() : EventListener(Kind::Mouse) {}
    std::function<void(const MouseEvent&)> onScroll, onMove;
};

class CustomListener : public EventListener {
public:
    static RefPtr<CustomListener> create(std::string name, std::function<void(const CustomEvent&)> fn) {
        return make<CustomListener>(std::move(name), std::move(fn));
    }
    CustomListener(std::string name, std::function<void(const CustomEvent&)> fn)
        : EventListener(Kind::Custom), name_(std::move(name)), fn_(std::move(fn)) {}
    const std::string& eventName() const { return name_; }

private:
    friend class EventDispatcher;
    std::string name_;
    std::function<void(const CustomEvent&)> fn_;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener belongs to one dispatcher slot at a time; adding it again is ignored.
    void addListener(RefPtr<EventListener> listener, Node* node);
    void addListener(RefPtr<EventListener> listener, int fixedPriority);
    // Short form for a custom listener with a fixed priority of 1.
    CustomListener* addCustomListener(const std::string& name, std::function<void(const CustomEvent&)> fn);
    void removeListener(EventListener* listener);
    void removeListenersFor(const Node* node);
    void removeCustomListeners(const std::string& name);
    void removeAllListeners();
    size_t listenerCount() const;

    // Everything off: no event reaches anyone (touch state is still tracked).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // --- delivery
    // One phase for several touches at once (id and world location each).
    struct TouchPoint {
        int id;
        Vec2 location;
    };
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchMouse(const MouseEvent& e, bool scroll);
    void dispatchCustom(const std::string& name, void* userData = nullptr);

    // --- injection, the headless input
    void injectTouchBegan(int id, Vec2 at) { dispatchTouches(TouchPhase::Began, {{id, at}}); }
    void injectTouchMoved(int id, Vec2 at) { dispatchTouches(TouchPhase::Moved, {{id, at}}); }
    void injectTouchEnded(int id, Vec2 at) { dispatchTouches(TouchPhase::Ended, {{id, at}}); }
    void injectTouchCancelled(int id, Vec2 at) { dispatchTouches(TouchPhase::Cancelled, {{id, at}}); }
    // Began and ended at one place with touch id 0.
    void injectTap(Vec2 at);
    void injectKeyPressed(KeyCode k) { dispatchKey(k, true); }
    void injectKeyReleased(KeyCode k) { dispatchKey(k, false); }
    // Pressed, then released.
    void injectKey(KeyCode k);
    void injectMouseScroll(Vec2 at, float dx, float dy) { dispatchMouse({at, dx, dy}, true); }
    void injectMouseMove(Vec2 at) { dispatchMouse({at, 0, 0}, false); }

    // Touches currently down.
    const std::unordered_map<int, Touch>& activeTouches() const { return touches_; }

private:
    void add(RefPtr<EventListener> listener);
    bool hears(const EventListener& l) const;
    std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind) const;
    void compact();
    template <class L, class F>
    void deliver(EventListener::Kind kind, F&& call);

    std::vector<RefPtr<EventListener>> listeners_;
    std::unordered_map<int, Touch> touches_;
    uint64_t nextSequence_ = 0;
    int delivering_ = 0;
    bool dirty_ = false;
    bool enabled_ = true;
};

}  // namespace eng
