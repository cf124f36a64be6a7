#pragma once
// Look-ups in the board's unit lists, which hold each unit at most once.
#include <algorithm>
#include <vector>

#include "markup/intrusive_ptr.h"

class Unit;

inline bool containsUnit(const std::vector<IntrusivePtr<Unit>>& list, const Unit* unit) {
    return std::any_of(list.begin(), list.end(),
                       [unit](const IntrusivePtr<Unit>& u) { return u.get() == unit; });
}

// Removes the unit; false when it was not in the list.
inline bool eraseUnit(std::vector<IntrusivePtr<Unit>>& list, const Unit* unit) {
    auto it = std::find_if(list.begin(), list.end(),
                           [unit](const IntrusivePtr<Unit>& u) { return u.get() == unit; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
