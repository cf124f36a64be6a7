/*
 * Passes each request from the battle to the matching installed function object. Each one is
 * tested before the call, because calling an empty std::function throws. When it is empty, the
 * request ends in a log line and, where a result is due, null or false, so callers must be ready
 * for that answer.
 */
#include "battle_ui/battle_windows.h"

#include "markup/log.h"

IntrusivePtr<eng::Layer> BattleWindows::makeShop(GameScene* scene, bool a, bool b, bool c, bool d) const {
    if (shop) return shop(scene, a, b, c, d);
    log_once("BattleWindows: no shop is installed; the shop stays closed");
    return nullptr;
}

IntrusivePtr<eng::Layer> BattleWindows::makeShop2(GameScene* scene, int layout, int tab) const {
    if (shop2) return shop2(scene, layout, tab);
    log_once("BattleWindows: no tabbed shop is installed; the shop stays closed");
    return nullptr;
}

IntrusivePtr<eng::Layer> BattleWindows::makeUserGifts(GameScene* scene) const {
    if (userGifts) return userGifts(scene);
    log_once("BattleWindows: no gift window is installed; no gift is offered");
    return nullptr;
}

bool BattleWindows::startMultiplayer(GameScene* scene) const {
    if (runMultiplayer) return runMultiplayer(scene);
    log_once("BattleWindows: the online duel is not installed");
    return false;
}

void BattleWindows::interstitial(float delay) const {
    if (showInterstitial)
        showInterstitial(delay);
    else
        log_once("BattleWindows: no advertising is installed");
}

void BattleWindows::banner(bool visible) const {
    if (showBanner)
        showBanner(visible);
    else
        log_once("BattleWindows: no advertising is installed");
}

// The callback was taken by value, so it is moved on to the service; without a service it is
// dropped and will not be called.
void BattleWindows::subscribe(uint64_t owner, std::function<void(const std::string&)> callback) const {
    if (subscribeAchievements)
        subscribeAchievements(owner, std::move(callback));
    else
        log_once("BattleWindows: no achievements are installed");
}

// Stays silent without a service, as subscribe registered nothing then and has already logged it.
void BattleWindows::unsubscribe(uint64_t owner) const {
    if (unsubscribeAchievements) unsubscribeAchievements(owner);
}
