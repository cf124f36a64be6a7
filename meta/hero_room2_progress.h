#pragma once
// What the hero screens compute alike from the hero progress and the player data: the
// span of the current level, the price of the next level, buying it and the experience a
// rewarded video pays. Hero index i counts from 0; its name is "hero" + (i + 1).
#include <string>

namespace heroroom {

std::string heroName(int index);
// The 0-based index a button's number names: `text` must be a plain number from `first`
// to first + count - 1; -1 otherwise.
int parseIndex(const std::string& text, int first, int count);

// The hero's level L, the top level M and the experience span of level L: from the
// threshold below (0 at level 0) to the next one; at the top level both ends meet.
struct HeroLevel {
    float xp = 0;
    int level = 0;
    int maxLevel = 0;
    float lower = 0;
    float upper = 0;
    bool isLast() const { return level >= maxLevel; }
    // Share of the span earned, 0 to 1 (0 when the span is empty).
    float progress() const;
};
HeroLevel heroLevel(int index);

bool isAvailable(int index);
bool isSelected(int index);
int skillPoints(int index);

int gold();

// Free level-ups the player holds ("heropoints_gift").
int levelGifts();
// The next level is for sale below the top level, when it has a price or a gift pays it.
bool isLevelForSale(int index);
// 0 while a gift is held or when the level is not for sale, else the level's price.
int buyLevelCost(int index);

enum class LevelPurchase { Bought, ShortOfGold, NotForSale };
// Raises the hero to the start of its next level for the price (a gift first), reports
// "HeroBuyLevel"; nothing changes unless it answers Bought. The caller saves.
LevelPurchase buyLevel(int index);

// A watched video adds a tenth of the current level's span (nothing at the top level) and
// saves; answers the experience added.
float rewardVideo(int index);

}  // namespace heroroom
