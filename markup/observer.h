#pragma once
// A subscription list embedded in an owner object.
//
// Subscribers are keyed by their engine object number (one subscription per object and
// list) and remove themselves when they are destroyed. Deliveries run in ascending key
// order. Adds and removes made during a delivery are held back until the outermost
// delivery ends, so the listener map is never changed while it is walked; when it ends
// they take effect in the order they were made (a key removed and added again stays
// subscribed with its new function, a key added and removed again is gone).
#include <cstdint>
#include <functional>
#include <map>
#include <set>

template <class Owner, class Signature>
class ObServer;

template <class Owner, class R, class... Args>
class ObServer<Owner, R(Args...)> {
public:
    using Function = std::function<R(Args...)>;
    // Usually the subscriber's engine object number.
    using Key = int64_t;

    void add(Key key, Function f) {
        if (depth_ == 0)
            listeners_[key] = std::move(f);
        else
            pendingAdd_[key] = std::move(f);
    }

    void remove(Key key) {
        if (depth_ == 0) {
            listeners_.erase(key);
        } else {
            pendingAdd_.erase(key);
            pendingRemove_.insert(key);
        }
    }

    void pushevent(Args... args) {
        if (mute_ == 0) {
            ++depth_;
            for (auto& [key, f] : listeners_) {
                // A subscriber removed earlier in this delivery may already be destroyed:
                // it is not called again. The listener being called may remove itself and
                // the delivery goes on.
                if (pendingRemove_.count(key)) continue;
                if (f) f(args...);
            }
            --depth_;
        }
        if (depth_ == 0) flushPending();
    }

    bool empty() const { return listeners_.empty() && pendingAdd_.empty(); }
    std::size_t size() const { return listeners_.size(); }

protected:
    friend Owner;
    // While above 0, `pushevent` calls nobody; the owner raises and lowers it.
    int mute_ = 0;

private:
    // A pending addition exists only when no removal of its key followed it, so removals go
    // first and an addition after a removal lands on a free key. An addition to a key that
    // was never removed keeps the key's current function.
    void flushPending() {
        for (Key key : pendingRemove_) listeners_.erase(key);
        for (auto& [key, f] : pendingAdd_) listeners_.try_emplace(key, std::move(f));
        pendingAdd_.clear();
        pendingRemove_.clear();
    }

    int depth_ = 0;
    std::map<Key, Function> listeners_;
    std::map<Key, Function> pendingAdd_;
    std::set<Key> pendingRemove_;
};
