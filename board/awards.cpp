/*
 * Turns a loot element's attributes into a reward and credits it to the score counters or the
 * stored user data. `load` has to run before `get`, which applies the loaded fields and can credit
 * again if called again. Missing amounts load as 0.
 */
#include "board/awards.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/score_counter.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "units/ml_towers_info.h"

namespace {
struct ScoreName {
    const char* name;
    unsigned key;
};
// Read in both directions: `load` goes from name to key, `getScoreName` from key to name.
constexpr ScoreName kScoreNames[] = {
    {"gears", ScoreCounter::kBattleGold},
    {"gold", ScoreCounter::kGold},
    {"fuel", ScoreCounter::kFuel},
    {"ticket", ScoreCounter::kTickets},
};
constexpr int kTopUpgradeLevel = 5;
}  // namespace

void AwardScore::load(const pugi::xml_node& node) {
    count = node.attribute("count").as_int(0);
    const char* score = node.attribute("score").as_string("");
    key = ScoreCounter::kBattleGold;  // a counter nobody knows credits the battle gold
    for (const ScoreName& entry : kScoreNames)
        if (std::strcmp(score, entry.name) == 0) key = entry.key;
}

void AwardScore::get() {
    ScoreCounter::shared().addMoney(key, count, true);
}

std::string AwardScore::getScoreName() const {
    for (const ScoreName& entry : kScoreNames)
        if (entry.key == key) return entry.name;
    return "";
}

void AwardTowerUpgrade::load(const pugi::xml_node& node) {
    tower = node.attribute("tower").as_string("");
    if (tower != "random") return;
    std::vector<std::string> names;
    mlTowersInfo::shared().fetch(names);
    // The draw happens while loading, so getTowerName() already gives the chosen tower before it
    // is collected. The empty check avoids a modulo by zero, and `get` skips an empty name.
    tower = names.empty() ? "" : names[nextRandom() % names.size()];
}

void AwardTowerUpgrade::get() {
    if (tower.empty()) return;
    UserData& data = UserData::shared();
    // Level 4 becomes 5, and level 5 stays at min(5, 6) = 5.
    data.tower_upgradeLevel(tower, std::min(kTopUpgradeLevel, data.tower_upgradeLevel(tower) + 1));
}

void AwardHeroPoint::load(const pugi::xml_node& node) {
    points = node.attribute("points").as_int(0);
}

void AwardHeroPoint::get() {
    UserData& data = UserData::shared();
    data.write("heropoints_gift", data.get<int>("heropoints_gift", 0) + points);
}

void AwardBonus::load(const pugi::xml_node& node) {
    index = node.attribute("index").as_int(0);
    count = node.attribute("count").as_int(0);
}

void AwardBonus::get() {
    UserData::shared().bonusitem_add(index, count);
}
