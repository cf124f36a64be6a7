#pragma once
// The windows and services of other folders that a battle opens: shops, the gift window,
// advertising, achievements and the online duel.
//
// Their folders sit above or beside this one, so the battle only names what it needs
// here; the owning folder installs its factory at launch (`BattleWindows::shared()`). A
// factory left unset opens nothing and logs once, so a battle runs without them.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene.h"
#include "markup/intrusive_ptr.h"
#include "markup/singlton.h"

class GameScene;

class BattleWindows : public Singlton<BattleWindows> {
public:
    // The shop opened from a battle, with its four display flags.
    using ShopFactory =
        std::function<IntrusivePtr<eng::Layer>(GameScene* scene, bool a, bool b, bool c, bool d)>;
    // The tabbed shop, with its layout and tab numbers.
    using Shop2Factory = std::function<IntrusivePtr<eng::Layer>(GameScene* scene, int layout, int tab)>;
    // The gift window at the start of a wave.
    using GiftsFactory = std::function<IntrusivePtr<eng::Layer>(GameScene* scene)>;
    // Sets up the online duel on the scene; false when it cannot run.
    using MultiplayerRunner = std::function<bool(GameScene* scene)>;
    // Advertising: an interstitial is cached, then shown after `delay` seconds; the banner
    // is shown or hidden.
    using InterstitialShower = std::function<void(float delay)>;
    using BannerSwitch = std::function<void(bool visible)>;
    // Achievements: the callback hears the name of every achievement obtained until
    // `unsubscribe` with the same owner number.
    using AchievementSubscriber =
        std::function<void(uint64_t owner, std::function<void(const std::string&)>)>;
    using AchievementUnsubscriber = std::function<void(uint64_t owner)>;

    ShopFactory shop;
    Shop2Factory shop2;
    GiftsFactory userGifts;
    MultiplayerRunner runMultiplayer;
    InterstitialShower showInterstitial;
    BannerSwitch showBanner;
    AchievementSubscriber subscribeAchievements;
    AchievementUnsubscriber unsubscribeAchievements;

    // Each call uses the installed factory, or logs once and answers null (false).
    IntrusivePtr<eng::Layer> makeShop(GameScene* scene, bool a, bool b, bool c, bool d) const;
    IntrusivePtr<eng::Layer> makeShop2(GameScene* scene, int layout, int tab) const;
    IntrusivePtr<eng::Layer> makeUserGifts(GameScene* scene) const;
    bool startMultiplayer(GameScene* scene) const;
    void interstitial(float delay) const;
    void banner(bool visible) const;
    void subscribe(uint64_t owner, std::function<void(const std::string&)> callback) const;
    void unsubscribe(uint64_t owner) const;
};
