/*
 * Checks how a finished battle is written as JSON and how its figures are folded into a hash. The
 * report tests start from one sample report: one compares its JSON field by field, another changes
 * a single figure at a time and expects another hash. The last test works on StateHash directly,
 * since telling two reports apart depends on how it separates texts and treats real numbers.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <functional>

#include "tools/run/battle_report.h"

namespace {

// The fields hold distinct values where possible, so that a mix-up of two fields shows. The quotes
// in the second tower's name test the escaping, and the short state hash tests the padding with
// zeros.
BattleReport sample() {
    BattleReport r;
    r.level = 2;
    r.mode = "hard";
    r.seed = 7;
    r.result = BattleReport::Result::kVictory;
    r.stars = 3;
    r.health = 18;
    r.startHealth = 20;
    r.gold = 340;
    r.score = 1200;
    r.kills = 31;
    r.waves = 5;
    r.wavesFinished = 5;
    r.time = 95.5;
    r.frames = 5730;
    r.creepsSpawned = 33;
    r.creepsArrived = 2;
    r.lootDropped = 6;
    r.lootCollected = 4;
    r.towers = {{0, "arrow", 2}, {3, "frost \"blue\"", 1}};
    r.stateHash = 0x00ab;
    return r;
}

// A fresh hash is used for each call, so the result depends on the report alone.
uint64_t figuresHash(const BattleReport& r) {
    StateHash hash;
    hashReportFigures(hash, r);
    return hash.value();
}

}  // namespace

TEST(BattleReport, TheJsonHoldsEveryFieldInOrder) {
    std::string json = reportJson(sample());
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json;
    std::vector<std::string> keys;
    // Members are walked in document order, so the comparison fixes the order of the keys as well
    // as their presence.
    for (auto& member : doc.GetObject()) keys.push_back(member.name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "level",         "mode",          "seed",          "result", "stars",
                        "health",        "startHealth",   "gold",          "score",  "kills",
                        "waves",         "wavesFinished", "time",          "frames", "creepsSpawned",
                        "creepsArrived", "lootDropped",   "lootCollected", "towers", "stateHash"}));
    EXPECT_STREQ(doc["result"].GetString(), "victory");
    EXPECT_DOUBLE_EQ(doc["time"].GetDouble(), 95.5);
    // The hash is a string of 16 hex digits: a JSON number read as a double could not hold all 64
    // bits.
    EXPECT_STREQ(doc["stateHash"].GetString(), "00000000000000ab");
    ASSERT_EQ(doc["towers"].Size(), 2u);
    EXPECT_EQ(doc["towers"][1]["place"].GetInt(), 3);
    EXPECT_STREQ(doc["towers"][1]["name"].GetString(), "frost \"blue\"");
    EXPECT_EQ(doc["towers"][0]["level"].GetInt(), 2);
    // The JSON itself is a single line without a newline at the end.
    EXPECT_EQ(json.find('\n'), std::string::npos);
}

TEST(BattleReport, ResultsHaveTheirNames) {
    EXPECT_STREQ(resultName(BattleReport::Result::kVictory), "victory");
    EXPECT_STREQ(resultName(BattleReport::Result::kDefeat), "defeat");
    EXPECT_STREQ(resultName(BattleReport::Result::kTimeout), "timeout");
}

// Two ends that differ in any one figure never share a hash.
TEST(BattleReport, EveryFigureChangesTheHash) {
    // Each entry names one change, and the name is printed when that change goes unnoticed. The
    // time moves by only 0.00000001, so a hash of rounded time would fail. Swapping gold and score
    // keeps the same set of values, so the order in which they are hashed has to count.
    const std::vector<std::pair<const char*, std::function<void(BattleReport&)>>> changes = {
        {"level", [](BattleReport& r) { r.level = 3; }},
        {"mode", [](BattleReport& r) { r.mode = "normal"; }},
        {"seed", [](BattleReport& r) { r.seed = 8; }},
        {"result", [](BattleReport& r) { r.result = BattleReport::Result::kDefeat; }},
        {"stars", [](BattleReport& r) { r.stars = 2; }},
        {"health", [](BattleReport& r) { r.health = 17; }},
        {"startHealth", [](BattleReport& r) { r.startHealth = 21; }},
        {"gold", [](BattleReport& r) { r.gold = 341; }},
        {"score", [](BattleReport& r) { r.score = 1201; }},
        {"kills", [](BattleReport& r) { r.kills = 30; }},
        {"waves", [](BattleReport& r) { r.waves = 6; }},
        {"wavesFinished", [](BattleReport& r) { r.wavesFinished = 4; }},
        {"time", [](BattleReport& r) { r.time = 95.50000001; }},
        {"frames", [](BattleReport& r) { r.frames = 5731; }},
        {"creepsSpawned", [](BattleReport& r) { r.creepsSpawned = 34; }},
        {"creepsArrived", [](BattleReport& r) { r.creepsArrived = 3; }},
        {"lootDropped", [](BattleReport& r) { r.lootDropped = 7; }},
        {"lootCollected", [](BattleReport& r) { r.lootCollected = 5; }},
        {"tower place", [](BattleReport& r) { r.towers[0].place = 1; }},
        {"tower name", [](BattleReport& r) { r.towers[0].name = "arrows"; }},
        {"tower level", [](BattleReport& r) { r.towers[0].level = 3; }},
        {"tower gone", [](BattleReport& r) { r.towers.pop_back(); }},
        {"figures swapped", [](BattleReport& r) { std::swap(r.gold, r.score); }},
    };
    const uint64_t base = figuresHash(sample());
    // Equal reports must hash alike; without this check a hash that varied on every call would
    // pass the loop below.
    EXPECT_EQ(figuresHash(sample()), base);
    for (const auto& [name, change] : changes) {
        // Every change starts from a new sample, so changes never add up or cancel out.
        BattleReport r = sample();
        change(r);
        EXPECT_NE(figuresHash(r), base) << name;
    }
}

TEST(StateHash, TextsKeepTheirBoundariesAndRealsTheirBits) {
    // Adds the parts from left to right to one hash. The type of each part selects how it is
    // added, which is why 1.0f and 1.0 are told apart below.
    auto of = [](auto... parts) {
        StateHash hash;
        (hash.add(parts), ...);
        return hash.value();
    };
    // Both sides join to "abc", so the hash has to take in where each text ends.
    EXPECT_NE(of("ab", "c"), of("a", "bc"));
    // The two zeros compare equal but differ in the sign bit.
    EXPECT_NE(of(0.0f), of(-0.0f));
    EXPECT_NE(of(1.0f), of(1.0));
    EXPECT_EQ(of(1.5f, "x"), of(1.5f, "x"));
    EXPECT_EQ(StateHash::hex(0xfedcba9876543210ull), "fedcba9876543210");
    EXPECT_EQ(StateHash::hex(StateHash().value()), "cbf29ce484222325");  // FNV-1a 64 offset basis
}
