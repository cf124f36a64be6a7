/*
 * Answers questions about a tower's level, its next price and the gold from the shared stores, and
 * carries out a purchase against them. buyLevel() tests neither the maximum nor the gold, so its
 * caller must have done both.
 */
#include "meta/laboratory_research.h"

#include "board/board_reports.h"
#include "board/score_counter.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/param_collection.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "units/ml_towers_info.h"

namespace laboratory {

int level(const std::string& tower) {
    return UserData::shared().tower_upgradeLevel(tower);
}

int maxLevel() {
    return Config::shared().get<int>("maxTowersLevel");
}

int gold() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kGold);
}

unsigned nextPrice(const std::string& tower) {
    return mlTowersInfo::shared().getCostLab(tower, unsigned(level(tower) + 1));
}

// The level is tested first, so at the maximum no price is looked up. With a price of 100, 100
// gold is enough and 99 is not.
bool canUpgrade(const std::string& tower) {
    return level(tower) < maxLevel() && int64_t(nextPrice(tower)) <= gold();
}

void buyLevel(const std::string& tower, int newLevel, unsigned price) {
    UserData::shared().tower_upgradeLevel(tower, newLevel);
    ScoreCounter::shared().subMoney(ScoreCounter::kGold, int(price), true, "laboratory:" + tower);
    boardReports().processAchievement("lab_buyupgrade", 1);
    AudioEngine::shared().playEffect(kSoundLabUpgrade);
    UserData::shared().save();
    ParamCollection params;
    params.set("event", "LaboratoryUpgrade");
    params.set("tower", tower);
    params.set("level", intToStr(newLevel));
    boardReports().logEvent(kAnalyticsFlurry, params);
}

}  // namespace laboratory
