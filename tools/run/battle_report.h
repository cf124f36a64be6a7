#pragma once
// What redoubt-run prints at the end of a battle: one JSON object whose fields are, in this
// order, level, mode, seed, result, stars, health, startHealth, gold, score, kills, waves,
// wavesFinished, time, frames, creepsSpawned, creepsArrived, lootDropped, lootCollected,
// towers (place, name, level) and stateHash.
#include <cstdint>
#include <string>
#include <vector>

#include "board/state_hash.h"

struct BattleReport {
    struct Tower {
        int place = 0;  // the tower place's index in the level file; -1 when it stands on none
        std::string name;
        int level = 0;
    };
    enum class Result { kVictory, kDefeat, kTimeout };

    int level = 0;
    std::string mode;
    uint64_t seed = 0;
    Result result = Result::kTimeout;
    int stars = 0;
    int health = 0;
    int startHealth = 0;
    int gold = 0;
    int score = 0;
    int kills = 0;
    int waves = 0;
    int wavesFinished = 0;
    double time = 0;  // game seconds
    uint64_t frames = 0;
    int creepsSpawned = 0;
    int creepsArrived = 0;
    int lootDropped = 0;    // pieces of loot left by dying creeps
    int lootCollected = 0;  // awards the picker collected and credited
    std::vector<Tower> towers;
    uint64_t stateHash = 0;
};

const char* resultName(BattleReport::Result result);

// Feeds every figure of the report except the hash itself into `hash`.
void hashReportFigures(StateHash& hash, const BattleReport& report);

// The report as one line of JSON, without a line break.
std::string reportJson(const BattleReport& report);
