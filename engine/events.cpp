/*
 * Registers listeners and delivers touch, key, mouse and custom events to them before the dispatch
 * call returns. Each dispatch asks ordered() for a sorted snapshot holding its own references,
 * then asks hears() again right before a call, so a callback may change the listener list. Removal
 * clears registered_ and node_; compact() erases the entries once delivering_ is back at zero.
 * Key, mouse and custom events share deliver(), while dispatchTouches() has its own loops because
 * it also keeps touch records, claims and swallowing.
 */
#include "engine/events.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace eng {

bool TouchOneByOneListener::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

EventDispatcher::EventDispatcher() = default;

// Listeners are reference counted and can outlive the dispatcher. With registered_ cleared,
// another dispatcher's addListener() accepts them again.
EventDispatcher::~EventDispatcher() {
    for (auto& l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
}

void EventDispatcher::add(RefPtr<EventListener> listener) {
    listener->registered_ = true;
    // The growing number breaks ties between listeners of one node or one fixed priority.
    listener->sequence_ = nextSequence_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addListener(RefPtr<EventListener> listener, Node* node) {
    if (!listener || listener->registered_ || !node) return;
    // The node is held as a plain pointer that hears() dereferences, so the binding has to be
    // removed before the node dies.
    listener->node_ = node;
    add(std::move(listener));
}

void EventDispatcher::addListener(RefPtr<EventListener> listener, int fixedPriority) {
    if (!listener || listener->registered_) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    add(std::move(listener));
}

CustomListener* EventDispatcher::addCustomListener(const std::string& name,
                                                   std::function<void(const CustomEvent&)> fn) {
    auto l = CustomListener::create(name, std::move(fn));
    addListener(l, 1);
    // The reference in listeners_ keeps this plain pointer valid; after a removal the caller must
    // not use it without a reference of its own.
    return l.get();
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    listener->node_ = nullptr;
    dirty_ = true;
    compact();
}

void EventDispatcher::removeListenersFor(const Node* node) {
    if (!node) return;
    for (auto& l : listeners_) {
        if (l->registered_ && l->node_ == node) {
            l->registered_ = false;
            l->node_ = nullptr;
            dirty_ = true;
        }
    }
    compact();
}

void EventDispatcher::removeCustomListeners(const std::string& name) {
    for (auto& l : listeners_) {
        if (l->registered_ && l->kind() == EventListener::Kind::Custom &&
            static_cast<CustomListener&>(*l).name_ == name) {
            l->registered_ = false;
            l->node_ = nullptr;
            dirty_ = true;
        }
    }
    compact();
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
    dirty_ = true;
    compact();
}

size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l->registered_; }));
}

void EventDispatcher::compact() {
    // delivering_ is a depth, not a flag: a callback that dispatches again raises it from 1 to 2,
    // and the inner end brings it back to 1, so the erase waits for the outermost delivery.
    if (!dirty_ || delivering_ > 0) return;
    std::erase_if(listeners_, [](const auto& l) { return !l->registered_; });
    dirty_ = false;
}

bool EventDispatcher::hears(const EventListener& l) const {
    // Removal also nulls node_, so this test has to come before the null test; otherwise a removed
    // listener would pass as one with a fixed priority.
    if (!l.registered_ || !l.enabled_) return false;
    if (!l.node_) return true;
    return l.node_->isRunning() && !l.node_->isPaused();
}

namespace {
// Numbers the nodes of the tree in drawing order.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next,
                       const std::unordered_map<const Node*, int>& wanted) {
    const auto& children = node->getChildren();
    // Relies on the children being sorted by local z-order, as the first loop stops at the first
    // one that is not negative. For childless children at -1, 0 and 2 the first gets number 0, the
    // node itself 1, and the others 2 and 3.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), order, next, wanted);
    if (wanted.count(node)) order[node] = next;
    ++next;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), order, next, wanted);
}
}  // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) const {
    std::vector<RefPtr<EventListener>> out;
    std::unordered_map<const Node*, int> wanted;
    for (const auto& l : listeners_) {
        if (l->kind() != kind || !hears(*l)) continue;
        out.push_back(l);
        if (l->node_) wanted[l->node_] = 0;
    }
    if (out.empty()) return out;

    std::unordered_map<const Node*, int> drawOrder;
    if (!wanted.empty()) {
        Director* d = Director::current();
        int next = 0;
        if (d && d->getRunningScene()) numberInDrawOrder(d->getRunningScene(), drawOrder, next, wanted);
    }
    // Group 0: fixed < 0; group 1: scene graph (topmost first); group 2: fixed >= 0.
    auto key = [&](const EventListener& l) {
        if (l.node_) {
            // A higher number is drawn later and lies further on top, so it is negated: 5 and 2
            // become -5 and -2, and 5 is served first. A node outside the running scene has no
            // number and gets 1, which sorts after the numbered ones because those are at most 0.
            auto it = drawOrder.find(l.node_);
            return std::make_tuple(1, it == drawOrder.end() ? 1 : -it->second, l.sequence_);
        }
        return std::make_tuple(l.fixedPriority_ < 0 ? 0 : 2, l.fixedPriority_, l.sequence_);
    };
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
    return out;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    // Keep the touch records first, so every listener sees the same start and previous points.
    std::vector<Touch> batch;
    for (const TouchPoint& p : points) {
        auto it = touches_.find(p.id);
        if (phase == TouchPhase::Began) {
            // A touch id that begins again without having ended (a confused host) starts
            // afresh: nobody keeps a claim on the old one.
            if (it != touches_.end())
                for (auto& l : listeners_)
                    if (l->kind() == EventListener::Kind::TouchOneByOne)
                        std::erase(static_cast<TouchOneByOneListener&>(*l).claimed_, p.id);
            Touch t;
            t.id = p.id;
            t.location = t.previousLocation = t.startLocation = p.location;
            touches_[p.id] = t;
            batch.push_back(t);
        } else if (it != touches_.end()) {
            // A touch that began at (10, 10) and moves to (14, 10) now has the previous location
            // (10, 10), so getDelta() gives (4, 0). A phase for an id without a record is dropped.
            it->second.previousLocation = it->second.location;
            it->second.location = p.location;
            batch.push_back(it->second);
        }
    }
    // The records go before the callbacks run, so activeTouches() no longer lists the touch inside
    // onEnded or onCancelled; batch holds copies and is not affected.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        for (const TouchPoint& p : points) touches_.erase(p.id);
    if (batch.empty() || !enabled_) return;

    ++delivering_;
    std::vector<char> swallowed(batch.size(), 0);
    auto oneByOne = ordered(EventListener::Kind::TouchOneByOne);
    for (size_t ti = 0; ti < batch.size(); ++ti) {
        const Touch& touch = batch[ti];
        for (auto& base : oneByOne) {
            auto& l = static_cast<TouchOneByOneListener&>(*base);
            if (!hears(l)) continue;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                auto began = l.onBegan;  // a copy: the callback may replace it
                if (began && began(touch)) {
                    l.claimed_.push_back(touch.id);
                    claimed = true;
                }
            } else if (l.hasClaimed(touch.id)) {
                claimed = true;
                // The claim is given up before the callback, so hasClaimed() is already false
                // inside onEnded and onCancelled.
                if (phase != TouchPhase::Moved) std::erase(l.claimed_, touch.id);
                auto fn = phase == TouchPhase::Moved   ? l.onMoved
                          : phase == TouchPhase::Ended ? l.onEnded
                                                       : l.onCancelled;
                if (fn) fn(touch);
            }
            // Swallowing needs a claim: a listener whose onBegan answered false lets the touch
            // pass even with swallowTouches set. The mark is made anew in each phase, which also
            // keeps later phases from the all-at-once listeners.
            if (claimed && l.swallowTouches) {
                swallowed[ti] = 1;
                break;
            }
        }
        // A claim must not outlive its touch, even for a listener that stopped hearing.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            for (auto& base : oneByOne)
                std::erase(static_cast<TouchOneByOneListener&>(*base).claimed_, touch.id);
    }

    // These pointers lead into batch, a local, so a listener that wants to keep a touch after its
    // callback has to copy it. With touches 7 and 8 down and 7 swallowed, the list holds just 8.
    std::vector<const Touch*> rest;
    for (size_t ti = 0; ti < batch.size(); ++ti)
        if (!swallowed[ti]) rest.push_back(&batch[ti]);
    if (!rest.empty()) {
        for (auto& base : ordered(EventListener::Kind::TouchAllAtOnce)) {
            auto& l = static_cast<TouchAllAtOnceListener&>(*base);
            if (!hears(l)) continue;
            auto fn = phase == TouchPhase::Began   ? l.onBegan
                      : phase == TouchPhase::Moved ? l.onMoved
                      : phase == TouchPhase::Ended ? l.onEnded
                                                   : l.onCancelled;
            if (fn) fn(rest);
        }
    }
    --delivering_;
    compact();
}

void EventDispatcher::injectTap(Vec2 at) {
    injectTouchBegan(0, at);
    injectTouchEnded(0, at);
}

void EventDispatcher::injectKey(KeyCode k) {
    injectKeyPressed(k);
    injectKeyReleased(k);
}

// Calls `call(listener)` for every listener of type L that hears, in delivery order.
template <class L, class F>
void EventDispatcher::deliver(EventListener::Kind kind, F&& call) {
    if (!enabled_) return;
    ++delivering_;
    for (auto& base : ordered(kind)) {
        // The cast is unchecked: L has to be the class whose constructor sets this kind.
        auto& l = static_cast<L&>(*base);
        if (hears(l)) call(l);
    }
    // The count has to drop first, since compact() does nothing while it is above zero.
    --delivering_;
    compact();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    deliver<KeyboardListener>(EventListener::Kind::Keyboard, [&](KeyboardListener& l) {
        auto fn = pressed ? l.onPressed : l.onReleased;  // a copy: the listener may change itself
        if (fn) fn(key);
    });
}

void EventDispatcher::dispatchMouse(const MouseEvent& e, bool scroll) {
    deliver<MouseListener>(EventListener::Kind::Mouse, [&](MouseListener& l) {
        auto fn = scroll ? l.onScroll : l.onMove;
        if (fn) fn(e);
    });
}

void EventDispatcher::dispatchCustom(const std::string& name, void* userData) {
    // Listeners run before this returns, so userData needs to outlive the call only if one of them
    // keeps it.
    CustomEvent e{name, userData};
    deliver<CustomListener>(EventListener::Kind::Custom, [&](CustomListener& l) {
        if (l.name_ != name || !l.fn_) return;
        auto fn = l.fn_;
        fn(e);
    });
}

}  // namespace eng
