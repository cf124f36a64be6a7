#pragma once
// The laboratory's rules for one tower, shared by both laboratory screens and the
// description window.
//
// A tower's laboratory level lives in player data and runs from 0 (the tower cannot be
// built) to "maxTowersLevel". Raising it from L to L + 1 costs the catalog's laboratory
// price of level L + 1 in gold. Nothing is kept here: every question reads player data and
// the counters afresh, so a level raised elsewhere shows at the next refresh.
#include <string>

// The sounds of the laboratory screens (macros of "ini/sounds.xml").
inline const std::string kSoundLabUpgrade = "##sound_tower_upgrade##";
inline const std::string kSoundShopShow = "##sound_button##";
inline const std::string kSoundShopHide = "##sound_button##";

namespace laboratory {

int level(const std::string& tower);
// "maxTowersLevel".
int maxLevel();
// The gold the player has (counter 1).
int gold();
// The price of raising the tower from its level to the next one.
unsigned nextPrice(const std::string& tower);
// Whether the next level can be bought now: the tower is below the maximum and the gold
// covers the price.
bool canUpgrade(const std::string& tower);
// A purchase is a commit point: writes `level`, takes `price` from the gold (saved),
// advances the achievement counter "lab_buyupgrade", plays the upgrade sound, saves the
// player data and reports "LaboratoryUpgrade" with the tower and the level written.
void buyLevel(const std::string& tower, int level, unsigned price);

}  // namespace laboratory
