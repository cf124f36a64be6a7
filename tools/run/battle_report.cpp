/*
 * Turns a battle report into figures for a state hash and into one line of JSON. Both take the
 * result's word from resultName, so the hash covers the same word that is printed.
 * BattleRun::report hashes the figures first, then the units on the board, and stores the value in
 * the report, from where reportJson prints it.
 */
#include "tools/run/battle_report.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

const char* resultName(BattleReport::Result result) {
    switch (result) {
        case BattleReport::Result::kVictory:
            return "victory";
        case BattleReport::Result::kDefeat:
            return "defeat";
        case BattleReport::Result::kTimeout:
            return "timeout";
    }
    // Reached only by a value outside the enumerators.
    return "timeout";
}

// The order of the calls is part of the hash, so moving, adding or dropping one makes it differ
// from hashes recorded earlier.
void hashReportFigures(StateHash& hash, const BattleReport& r) {
    hash.add(r.level);
    hash.add(r.mode);
    hash.add(r.seed);
    hash.add(resultName(r.result));
    for (int figure : {r.stars, r.health, r.startHealth, r.gold, r.score, r.kills, r.waves, r.wavesFinished})
        hash.add(figure);
    hash.add(r.time);
    hash.add(r.frames);
    hash.add(r.creepsSpawned);
    hash.add(r.creepsArrived);
    hash.add(r.lootDropped);
    hash.add(r.lootCollected);
    // The count marks where the tower list ends, since the caller feeds more into the same hash
    // afterwards.
    hash.add(uint64_t(r.towers.size()));
    for (const auto& tower : r.towers) {
        hash.add(tower.place);
        hash.add(tower.name);
        hash.add(tower.level);
    }
}

std::string reportJson(const BattleReport& r) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    auto key = [&](const char* name) { json.Key(name); };
    json.StartObject();
    key("level"), json.Int(r.level);
    key("mode"), json.String(r.mode.c_str(), rapidjson::SizeType(r.mode.size()));
    key("seed"), json.Uint64(r.seed);
    key("result"), json.String(resultName(r.result));
    key("stars"), json.Int(r.stars);
    key("health"), json.Int(r.health);
    key("startHealth"), json.Int(r.startHealth);
    key("gold"), json.Int(r.gold);
    key("score"), json.Int(r.score);
    key("kills"), json.Int(r.kills);
    key("waves"), json.Int(r.waves);
    key("wavesFinished"), json.Int(r.wavesFinished);
    key("time"), json.Double(r.time);
    key("frames"), json.Uint64(r.frames);
    key("creepsSpawned"), json.Int(r.creepsSpawned);
    key("creepsArrived"), json.Int(r.creepsArrived);
    key("lootDropped"), json.Int(r.lootDropped);
    key("lootCollected"), json.Int(r.lootCollected);
    key("towers"), json.StartArray();
    for (const auto& tower : r.towers) {
        json.StartObject();
        key("place"), json.Int(tower.place);
        key("name"), json.String(tower.name.c_str(), rapidjson::SizeType(tower.name.size()));
        key("level"), json.Int(tower.level);
        json.EndObject();
    }
    json.EndArray();
    // Written as a hex string because many JSON readers hold numbers as doubles, which are exact
    // only up to 2^53.
    const std::string hash = StateHash::hex(r.stateHash);
    key("stateHash"), json.String(hash.c_str(), rapidjson::SizeType(hash.size()));
    json.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
