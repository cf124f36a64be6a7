#pragma once
// One wave of creeps: six parallel lists, entry i of each belonging to the wave's i-th
// creep, consumed from the front.
#include <string>
#include <vector>

#include "units/triple_route.h"

struct WaveInfo {
    std::vector<std::string> names;  // creep definition names
    std::vector<float> delays;       // wait before each creep (from the wave start or the previous creep)
    std::vector<unsigned> scores;    // gold paid for the kill (the creep's cost)
    std::vector<RouteSubType> routeSubTypes;
    std::vector<unsigned> routeIndices;  // positions in the board's route list
    std::vector<float> healthRates;      // multipliers of the creep's health
    int index = 0;                       // position among the loaded waves, from 0
    float delayOneWave = 0;              // the announcement delay handed to the wave icons

    size_t size() const { return names.size(); }
    bool empty() const { return names.empty(); }
    void pushBack(const std::string& name, float delay, unsigned score, RouteSubType subType,
                  unsigned routeIndex, float healthRate);
    // Inserts a copy of creep `from` before position `at`.
    void duplicate(size_t from, size_t at);
    void popFront();
};
