#pragma once
// Hero progress for the whole process: experience, levels, skill levels per slot and which
// heroes the player has.
//
// The table comes from "ini/herolevels.xml" on first use. Its root's first element carries
// "resurrectioncost" and these lists, one child element per entry:
//
//   <herolevels><params resurrectioncost="50">
//       <exp><l exp="0"/><l exp="100"/><l exp="300"/></exp>           level thresholds
//       <levels><l exp="40"/>...</levels>                               reward per game level
//       <upgradecost><l exp="10"/>...</upgradecost>                     cost per hero level
//       <heroesparams><h name="hero1" availabledafterlevel="2" exp="0" skillscount="5"/>
//       </heroesparams>
//   </params></herolevels>
//
// Player data: "hero_exp" + name (experience), "hero_bought" + name (available),
// "hero_points" + name + slot (skill level of a slot), "herolevel_" + L + name (read only:
// true means reaching level L counts no achievement). Hero names are "hero1", "hero2", ...
//
// Every index read from data or asked by callers is checked: outside its list it reads as 0.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "markup/singlton.h"

inline constexpr const char* kHeroLevelsFile = "ini/herolevels.xml";

class HeroExp : public Singlton<HeroExp> {
public:
    // Where achievement counts go (name, count); the application installs the services'
    // counter at launch, until then counts go nowhere.
    using AchievementCounter = std::function<void(const std::string& name, int count)>;
    static void setAchievementCounter(AchievementCounter counter);

    float getEXP(const std::string& name) const;
    // Stores the experience; with achievements, each hero level newly reached up to the top
    // level counts "herolevel_" + L once, unless the player data marks it as counted.
    void setEXP(const std::string& name, float exp, bool withAchievements);
    // Level k plus the share of level k's span already earned; k counts the thresholds at
    // or below `exp` from the start of the list.
    float getLevel(float exp) const;
    unsigned getMaxLevel() const { return static_cast<unsigned>(thresholds_.size()); }
    float getHeroLevelExtValue(unsigned index) const;
    float getExpOnLevelFinished(unsigned levelIndex) const;
    float getCostLevelup(unsigned level) const;
    // How many hero levels have a level-up cost.
    unsigned getCostLevelupCount() const { return static_cast<unsigned>(levelupCosts_.size()); }
    int getCostResurrection() const { return resurrectionCost_; }

    // The hero's skill level per slot; a hero without a stored list has five slots at 0.
    void skills(const std::string& name, std::vector<unsigned>& out);
    std::vector<unsigned> skills(const std::string& name);
    // Stores the list and writes each slot to the player data.
    void setSkills(const std::string& name, const std::vector<unsigned>& levels);
    // Level points still free to spend: the integer level minus the skill levels.
    int skillPoints(const std::string& name);

    bool isHeroAvailabled(const std::string& name) const;
    // Makes the hero available; the first time counts the achievement "heroes_open".
    void heroBought(const std::string& name);
    // Every hero whose unlock level the passed game levels reach becomes available.
    void checkUnlockedHeroes();
    // The passed game levels that make the hero available; 0 when it has none.
    unsigned getLevelForUnlockHero(const std::string& name) const;

protected:
    void onCreate() override;

private:
    void load();

    std::vector<float> thresholds_;
    std::vector<float> rewards_;
    std::vector<unsigned> levelupCosts_;
    std::map<std::string, unsigned> unlockLevels_;
    std::map<std::string, std::vector<unsigned>> skillLevels_;
    int resurrectionCost_ = 0;
};
