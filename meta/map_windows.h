#pragma once
// The windows the map opens that other screens own (laboratory, shops, hero screens, gifts,
// survival, storage, sharing, rating, settings, the duel lobby, the yes/no dialog), and the
// host services the map asks (leaderboards, rewarded videos). Whether today's gift was
// collected is `DailyReward::isGiftedToday` (meta/daily_reward.h).
//
// Each window is made by a builder its owner installs at launch under the window's name;
// the argument carries what the map passes along (the shop's page "1,2", a network name).
// A window nobody installed opens nothing and says so once, so the map stays usable.
#include <functional>
#include <string>

#include "engine/scene.h"
#include "markup/intrusive_ptr.h"

class MapWindows {
public:
    using Builder = std::function<IntrusivePtr<eng::Layer>(const std::string& argument)>;

    // Names the map uses.
    static constexpr const char* kLaboratory = "laboratory";
    static constexpr const char* kLaboratory2 = "laboratory2";
    static constexpr const char* kItemShop = "itemshop";
    static constexpr const char* kShop = "shop";  // argument: "a,b" of `createShop`
    static constexpr const char* kSelectHero = "heroes";
    static constexpr const char* kHeroRoom2 = "heroes2";
    static constexpr const char* kRoulette = "roulete";
    static constexpr const char* kDailyRewardRoulette = "daily_reward";
    static constexpr const char* kDailyRewardInstant = "daily_reward_instant";
    static constexpr const char* kSlotMachine = "slotmachine";
    static constexpr const char* kSurvival = "survival";
    static constexpr const char* kSettings = "settings";
    static constexpr const char* kStorage = "storage";
    static constexpr const char* kShare = "share";  // argument: the network
    static constexpr const char* kRateMe = "rateme";
    static constexpr const char* kLogin = "login";
    static constexpr const char* kNoFuelDialog = "nofuel_dialog";  // argument: the dialog's file

    static void install(const std::string& name, Builder builder);
    // The window, or null (said once per name) when nobody builds it.
    static IntrusivePtr<eng::Layer> build(const std::string& name, const std::string& argument = "");
    static bool isInstalled(const std::string& name);
};

// Host services as the map sees them; they answer "nothing there" until the host bridge
// answers for real.
namespace Leaderboard {
void openGLobal();
void openLevel(int level);
int getScoreGlobal();
// The stored best score of a level.
int getScoreLevel(int level);
}  // namespace Leaderboard
