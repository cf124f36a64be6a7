/*
 * Shows how a battle ended and leads on from there. `init` copies the level and mode from the
 * scene, publishes the numbers as macros and only then loads the layout, which reads them. The
 * buttons reach `restart` and `exit` through their description strings. A restart is decided by
 * the scene, which calls back into `onNotEnought` when the price cannot be paid.
 */
#include "battle_ui/level_statistic_layer.h"

#include "battle_ui/battle_windows.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/restart_price.h"
#include "battle_ui/result_windows.h"
#include "board/game_mode.h"
#include "board/level_params.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/values.h"

namespace {

void setMacro(const std::string& name, int value) {
    macros::set(name, std::to_string(value));
}

}  // namespace

IntrusivePtr<LevelStatisticLayer> LevelStatisticLayer::create(GameScene* scene, int result, int gold,
                                                              int tickets, int restartCost,
                                                              const FinishLevelParams& params) {
    return createAndInit<LevelStatisticLayer>(scene, result, gold, tickets, restartCost, params);
}

bool LevelStatisticLayer::init(GameScene* scene, int result, int gold, int tickets, int restartCost,
                               const FinishLevelParams& params) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    scene_ = scene;
    result_ = result;
    // Without a scene the member defaults stay, level 0 and mode 1, and the window can still be
    // laid out.
    if (scene_) {
        level_ = scene_->getLevelIndex();
        mode_ = scene_->getGameMode();
    }
    // This must come before the load, because the layout takes the macro values while it is read.
    setMacros(gold, tickets, restartCost, params);
    load(layoutFor(mode_, result_));
    return true;
}

std::string LevelStatisticLayer::layoutFor(int mode, int result) {
    // In a duel anything but a defeat gets the victory layout, a neutral result included. In the
    // other modes an unknown result falls through to the defeat layout.
    if (mode == kGameModeMultiplayer)
        return result != kDefeat ? "ini/gamescene/online_victory2.xml" : "ini/gamescene/online_defeat2.xml";
    if (result == kVictory) return "ini/gamescene/victory2.xml";
    if (result == kNeutral) return "ini/gamescene/neutral2.xml";
    return "ini/gamescene/defeat2.xml";
}

void LevelStatisticLayer::setMacros(int gold, int tickets, int restartCost,
                                    const FinishLevelParams& params) const {
    Config& config = Config::shared();
    // A duel asks just for the general hero switch; other modes also need the level to reach the
    // minimum. With `minLevelHero` at 5, level 4 shows no heroes and level 5 does.
    const bool heroes = mode_ == kGameModeMultiplayer
                            ? config.get<bool>("useHero")
                            : level_ >= config.get<int>("minLevelHero") && config.get<bool>("useHero");
    setMacro("awardgold", gold);
    setMacro("awardtickets", tickets);
    setMacro("costfuel", restartCost);
    setMacro("waves_count", params.wavesFinished);
    setMacro("zombies_count", params.kills);
    setMacro("score_count", params.score);
    macros::set("with_heroes", boolToStr(heroes));
    // The slots follow the first level's maximum for the mode.
    const int slots = LevelParams::shared().getMaxStars(0, mode_);
    // With 3 slots and 2 stars, slots 1 and 2 are set to true and slot 3 to false. The unearned
    // slots are written as well, so the layout finds a value for each of them.
    for (int k = 1; k <= slots; ++k)
        macros::set("star" + std::to_string(k) + "_visible", boolToStr(k <= params.stars));
    // Exactly one of these two is true, so the layout shows either the normal or the hard stars.
    macros::set("stars_visible", boolToStr(mode_ != kGameModeHard));
    macros::set("stars_hard_visible", boolToStr(mode_ == kGameModeHard));
}

bool LevelStatisticLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        // Both the layout and the configuration have to agree; the layout alone cannot turn on
        // dialog mode.
        useDialogs_ = strToBool(value) && Config::shared().get<bool>("useDialogs");
        return true;
    }
    return LayerExt::setProperty(name, value);
}

MenuCallback LevelStatisticLayer::get_callback_by_description(const std::string& description) {
    if (description == "restart") return [this](eng::Ref*) { restart(); };
    if (description == "close") return [this](eng::Ref*) { exit(); };
    if (description == "leaderboard_level")
        return [this](eng::Ref*) { ResultWindows::shared().openLeaderboard(level_); };
    return LayerExt::get_callback_by_description(description);
}

void LevelStatisticLayer::onEnter() {
    LayerExt::onEnter();
    currencyBar_.show();
}

void LevelStatisticLayer::restart() {
    // The scheduled key doubles as a guard: a second tap before the callback has run does not
    // queue a second restart.
    if (!scene_ || isScheduled("restart")) return;
    IntrusivePtr<LevelStatisticLayer> keep(this);
    scheduleOnce(
        "restart",
        [keep](float) {
            // The restart drops the scene's references to this window, so the captured pointer is
            // what keeps it alive for `destroySelf`. On false the window stays, and `onNotEnought`
            // has already been called.
            if (keep->scene_->tryRestartLevel(keep.get())) keep->destroySelf();
        },
        0);
}

void LevelStatisticLayer::exit() {
    if (result_ == kVictory && isLastNormalLevel(level_, mode_) && scene_) {
        // Shown once, or without its layout, the final screen cannot be made: the player
        // goes back to the map instead of staying on this window.
        if (IntrusivePtr<eng::Layer> final = ResultWindows::shared().makeFinalLayer(scene_)) {
            // The final screen goes on top of this window, and the level is not closed here.
            scene_->pushLayer(final.get(), true);
            return;
        }
    }
    if (scene_) scene_->closeLevel();
}

void LevelStatisticLayer::destroySelf() {
    // Removal from the parent may release the last other reference, so this one holds the window
    // until the method is done.
    IntrusivePtr<LevelStatisticLayer> keep(this);
    currencyBar_.hide();
    removeFromParent();
}

void LevelStatisticLayer::onNotEnought(int kind) {
    const int tab = shopTabFor(kind);
    // The dialog needs no scene, so this branch comes before the scene check; the shop below is
    // made for the scene and pushed onto it.
    if (useDialogs_) {
        ResultWindows::shared().showShopDialog("ini/dialogs/nofuel.xml", 1, tab);
        return;
    }
    if (!scene_) return;
    if (IntrusivePtr<eng::Layer> shop = BattleWindows::shared().makeShop2(scene_, 1, tab))
        scene_->pushLayer(shop.get(), true);
}
