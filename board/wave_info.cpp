/*
 * Keeps the six parallel lists of a wave in step: each change here is made to all of them, so one
 * index keeps meaning the same creep.
 */
#include "board/wave_info.h"

void WaveInfo::pushBack(const std::string& name, float delay, unsigned score, RouteSubType subType,
                        unsigned routeIndex, float healthRate) {
    names.push_back(name);
    delays.push_back(delay);
    scores.push_back(score);
    routeSubTypes.push_back(subType);
    routeIndices.push_back(routeIndex);
    healthRates.push_back(healthRate);
}

namespace {
template <class T>
void duplicateEntry(std::vector<T>& list, size_t from, size_t at) {
    // `from` counts positions before the insertion: {a, b, c} with from 0 and at 2 becomes {a, b,
    // a, c}. It must be below the size; `at` may equal it, which appends.
    T value = list[from];
    list.insert(list.begin() + std::ptrdiff_t(at), value);
}
}  // namespace

void WaveInfo::duplicate(size_t from, size_t at) {
    duplicateEntry(names, from, at);
    duplicateEntry(delays, from, at);
    duplicateEntry(scores, from, at);
    duplicateEntry(routeSubTypes, from, at);
    duplicateEntry(routeIndices, from, at);
    duplicateEntry(healthRates, from, at);
}

void WaveInfo::popFront() {
    // Erasing at begin() of an empty vector is undefined; names answers for all six, their lengths
    // being equal.
    if (names.empty()) return;
    names.erase(names.begin());
    delays.erase(delays.begin());
    scores.erase(scores.begin());
    routeSubTypes.erase(routeSubTypes.begin());
    routeIndices.erase(routeIndices.begin());
    healthRates.erase(healthRates.begin());
}
