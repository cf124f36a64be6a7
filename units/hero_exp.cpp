/*
 * Keeps hero progress by combining the level table read from XML with the player's saved data.
 * Loading fills the thresholds first, because raising a hero's experience to its listed minimum
 * already needs them to work out levels. Experience and bought flags are read from the player data
 * on each request, while slot levels are also held in memory and written to both places. Levels
 * are not stored: they are derived from experience, and the free skill points from the level.
 */
#include "units/hero_exp.h"

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "markup/config.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

namespace {
// A static inside the function is built on first use, so the counter can be installed before the
// hero table has been loaded.
HeroExp::AchievementCounter& achievementCounter() {
    static HeroExp::AchievementCounter counter;
    return counter;
}

void countAchievement(const std::string& name) {
    // Calling an empty `std::function` throws, so the count is dropped while no counter is
    // installed.
    if (auto& counter = achievementCounter()) counter(name, 1);
}

// An entry without the attribute still adds a 0, which keeps later entries at their index. A
// missing list gives an empty result.
std::vector<float> readExpList(const pugi::xml_node& list) {
    std::vector<float> values;
    for (auto entry : list.children())
        if (entry.type() == pugi::node_element) values.push_back(entry.attribute("exp").as_float(0));
    return values;
}

template <class T>
T at(const std::vector<T>& list, unsigned index) {
    return index < list.size() ? list[index] : T();
}

constexpr unsigned kDefaultSkillSlots = 5;
}  // namespace

void HeroExp::setAchievementCounter(AchievementCounter counter) {
    achievementCounter() = std::move(counter);
}

void HeroExp::onCreate() {
    load();
}

void HeroExp::load() {
    pugi::xml_document doc;
    xmlLoader::parseNodeFile(kHeroLevelsFile, doc);
    // The first child may be a comment, so the loop moves on to the first element. If there is
    // none, the null node reads as defaults: cost 0 and empty lists.
    pugi::xml_node params = doc.document_element().first_child();
    while (params && params.type() != pugi::node_element) params = params.next_sibling();
    resurrectionCost_ = params.attribute("resurrectioncost").as_int(0);
    thresholds_ = readExpList(params.child("exp"));
    rewards_ = readExpList(params.child("levels"));
    // Negative costs become 0 first, since converting a negative float to unsigned is undefined.
    for (float cost : readExpList(params.child("upgradecost")))
        levelupCosts_.push_back(static_cast<unsigned>(std::max(cost, 0.0f)));

    std::vector<unsigned> slotCounts;
    for (auto entry : params.child("heroesparams").children()) {
        if (entry.type() != pugi::node_element) continue;
        std::string name = entry.attribute("name").value();
        // Added before the name is checked, because slot counts are matched by position: the
        // second entry counts for "hero2" even when it has no name.
        slotCounts.push_back(entry.attribute("skillscount").as_uint(kDefaultSkillSlots));
        if (name.empty()) continue;
        // The listed experience is a minimum: a stored 50 with 100 listed becomes 100, while a
        // stored 400 stays.
        setEXP(name, std::max(getEXP(name), entry.attribute("exp").as_float(0)), true);
        if (auto unlock = entry.attribute("availabledafterlevel")) unlockLevels_[name] = unlock.as_uint();
    }

    const int heroesCount = Config::shared().get<int>("heroesCount");
    const auto& user = UserData::shared();
    for (int i = 0; i < heroesCount; ++i) {
        // A hero the file does not list keeps the usual five slots.
        unsigned slots = static_cast<unsigned>(i) < slotCounts.size() ? slotCounts[i] : kDefaultSkillSlots;
        std::string name = "hero" + std::to_string(i + 1);
        auto& levels = skillLevels_[name];
        levels.clear();
        // Slot 0 of "hero1" is read from "hero_pointshero10"; a missing or negative value gives 0.
        for (unsigned slot = 0; slot < slots; ++slot)
            levels.push_back(static_cast<unsigned>(
                std::max(0, user.get_int("hero_points" + name + std::to_string(slot), 0))));
    }
    // Comes last, as it needs the unlock levels gathered above.
    checkUnlockedHeroes();
}

float HeroExp::getEXP(const std::string& name) const {
    return UserData::shared().get<float>("hero_exp" + name, 0.0f);
}

void HeroExp::setEXP(const std::string& name, float exp, bool withAchievements) {
    if (withAchievements) {
        auto& user = UserData::shared();
        // The old level has to be read before the new experience is written below. With thresholds
        // 0, 100 and 300, going from 50 to 350 means from level 1 to 3 and counts levels 2 and 3.
        // Equal or lower experience counts nothing.
        const unsigned from = static_cast<unsigned>(getLevel(getEXP(name)));
        const unsigned to = std::min(static_cast<unsigned>(getLevel(exp)), getMaxLevel());
        for (unsigned level = from + 1; level <= to; ++level) {
            std::string achievement = "herolevel_" + std::to_string(level);
            if (!user.get<bool>(achievement + name, false)) countAchievement(achievement);
        }
    }
    UserData::shared().write("hero_exp" + name, exp);
}

float HeroExp::getLevel(float exp) const {
    // Stops at the first threshold above `exp`, so the list must be in ascending order. With 0,
    // 100 and 300, an `exp` of 200 passes two thresholds and gives 2 + 100 / 200 = 2.5; at 300 or
    // more the result is 3 with no fraction.
    std::size_t k = 0;
    while (k < thresholds_.size() && thresholds_[k] <= exp) ++k;
    float level = static_cast<float>(k);
    if (k < thresholds_.size()) {
        float prev = k > 0 ? thresholds_[k - 1] : 0.0f;
        float next = thresholds_[k];
        // The two can be equal only below the first threshold, when that threshold is 0 and `exp`
        // is negative; the check avoids dividing by zero.
        if (next != prev) level += (exp - prev) / (next - prev);
    }
    return level;
}

float HeroExp::getHeroLevelExtValue(unsigned index) const {
    // The index counts from 0, so with thresholds 0, 100 and 300 index 1 gives 100, the experience
    // at which level 2 begins.
    return at(thresholds_, index);
}

float HeroExp::getExpOnLevelFinished(unsigned levelIndex) const {
    return at(rewards_, levelIndex);
}

float HeroExp::getCostLevelup(unsigned level) const {
    return static_cast<float>(at(levelupCosts_, level));
}

void HeroExp::skills(const std::string& name, std::vector<unsigned>& out) {
    // Looking up an unknown name adds an empty list for it, which is why this method is not const.
    // An empty list reads as five zeros.
    const auto& levels = skillLevels_[name];
    out = levels.empty() ? std::vector<unsigned>(kDefaultSkillSlots, 0) : levels;
}

std::vector<unsigned> HeroExp::skills(const std::string& name) {
    std::vector<unsigned> out;
    skills(name, out);
    return out;
}

void HeroExp::setSkills(const std::string& name, const std::vector<unsigned>& levels) {
    skillLevels_[name] = levels;
    auto& user = UserData::shared();
    for (std::size_t i = 0; i < levels.size(); ++i)
        user.write("hero_points" + name + std::to_string(i), static_cast<int>(levels[i]));
}

int HeroExp::skillPoints(const std::string& name) {
    // Experience for level 3.4 with slots at 1, 1, 0, 0, 0 leaves 1 point. The result is negative
    // when the slots add up to more than the level.
    int points = static_cast<int>(getLevel(getEXP(name)));
    for (unsigned level : skills(name)) points -= static_cast<int>(level);
    return points;
}

bool HeroExp::isHeroAvailabled(const std::string& name) const {
    return UserData::shared().get<bool>("hero_bought" + name, false);
}

void HeroExp::heroBought(const std::string& name) {
    // Returning early keeps a repeated call from counting the achievement again.
    if (isHeroAvailabled(name)) return;
    UserData::shared().write("hero_bought" + name, true);
    countAchievement("heroes_open");
}

void HeroExp::checkUnlockedHeroes() {
    const int passed = UserData::shared().level_getCountPassed();
    // Compared as signed 64-bit values, so that neither a large unlock level nor the signed count
    // changes its value in the conversion. An unlock level of 0 is reached with no game level
    // passed.
    for (const auto& [name, level] : unlockLevels_)
        if (static_cast<int64_t>(level) <= passed && !isHeroAvailabled(name)) heroBought(name);
}

unsigned HeroExp::getLevelForUnlockHero(const std::string& name) const {
    auto it = unlockLevels_.find(name);
    return it == unlockLevels_.end() ? 0 : it->second;
}
