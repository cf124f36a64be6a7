/*
 * Derives a hero's level span, price and rewards from the experience store, the gold counter and
 * the saved gifts. Nothing is cached: each function reads the stores again, so a value taken
 * before a purchase or reward is out of date after it. buyLevel and rewardVideo are the two that
 * change progress, and both start from the span heroLevel computes.
 */
#include "meta/hero_room2_progress.h"

#include <algorithm>
#include <vector>

#include "board/board_reports.h"
#include "board/score_counter.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "units/hero_exp.h"

namespace heroroom {

std::string heroName(int index) {
    return "hero" + intToStr(index + 1);
}

int parseIndex(const std::string& text, int first, int count) {
    // At most six digits pass, so the conversion below cannot overflow. With first 1 and count 10,
    // "3" gives 2, while "0", "11" and "3a" give -1.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    int value = std::stoi(text) - first;
    return value >= 0 && value < count ? value : -1;
}

float HeroLevel::progress() const {
    // The test for an empty span also prevents a division by zero at the top level, where both
    // ends are equal.
    return upper > lower ? std::clamp((xp - lower) / (upper - lower), 0.0f, 1.0f) : 0.0f;
}

HeroLevel heroLevel(int index) {
    HeroExp& exp = HeroExp::shared();
    HeroLevel out;
    out.xp = exp.getEXP(heroName(index));
    out.level = int(exp.getLevel(out.xp));
    out.maxLevel = int(exp.getMaxLevel());
    // The threshold list counts from 0 while levels count from 1: if it starts 100, 250, level 1
    // runs from entry 0 (100) to entry 1 (250).
    out.lower = out.level >= 1 ? exp.getHeroLevelExtValue(unsigned(out.level - 1)) : 0.0f;
    // isLast reads level and maxLevel, so both must be filled in before this line.
    out.upper = out.isLast() ? out.lower : exp.getHeroLevelExtValue(unsigned(out.level));
    return out;
}

bool isAvailable(int index) {
    return HeroExp::shared().isHeroAvailabled(heroName(index));
}

bool isSelected(int index) {
    std::vector<int> selected = UserData::shared().hero_getSelected();
    return std::find(selected.begin(), selected.end(), index) != selected.end();
}

int skillPoints(int index) {
    return HeroExp::shared().skillPoints(heroName(index));
}

int gold() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kGold);
}

int levelGifts() {
    return UserData::shared().get_int("heropoints_gift", 0);
}

bool isLevelForSale(int index) {
    HeroLevel level = heroLevel(index);
    if (level.isLast()) return false;
    // A level past the cost list has no price: only a gift buys it.
    return levelGifts() >= 1 || unsigned(level.level) < HeroExp::shared().getCostLevelupCount();
}

int buyLevelCost(int index) {
    // 0 can mean a gift or no sale, so a caller has to ask isLevelForSale to tell them apart.
    if (levelGifts() >= 1 || !isLevelForSale(index)) return 0;
    return int(HeroExp::shared().getCostLevelup(unsigned(heroLevel(index).level)));
}

LevelPurchase buyLevel(int index) {
    // The price is fixed before the experience changes, because afterwards the hero stands a level
    // higher and the same call would give the next price.
    int cost = buyLevelCost(index);
    if (gold() < cost) return LevelPurchase::ShortOfGold;
    // The top level is checked before the experience is set: the threshold past the list
    // reads 0 and would wipe the hero's experience.
    if (!isLevelForSale(index)) return LevelPurchase::NotForSale;
    std::string name = heroName(index);
    HeroLevel level = heroLevel(index);
    // Experience is set to the threshold, not raised by the span: a hero at 160 in a span from 100
    // to 250 ends at 250.
    HeroExp::shared().setEXP(name, HeroExp::shared().getHeroLevelExtValue(unsigned(level.level)), true);
    ScoreCounter::shared().subMoney(ScoreCounter::kGold, cost, true, "heroroom:" + name);
    // Past the sale check a cost of 0 with gifts in hand means a gift paid, so one is used up.
    if (cost == 0 && levelGifts() > 0) UserData::shared().write("heropoints_gift", levelGifts() - 1);
    ParamCollection event;
    event.set("event", "HeroBuyLevel");
    event.set("hero", intToStr(index));
    // This is the level the hero had before the purchase.
    event.set("level", intToStr(level.level));
    boardReports().logEvent(kAnalyticsFlurry, event);
    return LevelPurchase::Bought;
}

float rewardVideo(int index) {
    HeroLevel level = heroLevel(index);
    // For a span from 100 to 250 this adds 15, and from 245 that carries the hero past the
    // threshold.
    float added = 0.1f * (level.upper - level.lower);
    if (added <= 0) return 0;
    HeroExp::shared().setEXP(heroName(index), level.xp + added, true);
    UserData::shared().save();
    return added;
}

}  // namespace heroroom
