#pragma once
// The result window after a battle: stars, gold, and the buttons to restart or leave.
//
// The layout depends on the result: "ini/gamescene/victory2.xml", "defeat2.xml", or
// "neutral2.xml" after a survival game ("online_victory2.xml" / "online_defeat2.xml" in
// the duel). Before it loads, the window sets the macros the layouts show: "awardgold",
// "awardtickets", "costfuel", "waves_count", "zombies_count", "score_count",
// "with_heroes", "star1_visible" ... for each star slot, "stars_visible" and
// "stars_hard_visible".
#include <string>

#include "battle_ui/currency_bar_holder.h"
#include "board/finish_level_params.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"

class GameScene;

class LevelStatisticLayer : public LayerExt, public LayerBlur {
public:
    enum Result { kDefeat = 0, kVictory = 1, kNeutral = 2 };

    // 0: defeat, 1: victory, 2: a survival game.
    static IntrusivePtr<LevelStatisticLayer> create(GameScene* scene, int result, int gold, int tickets,
                                                    int restartCost, const FinishLevelParams& params);
    bool init(GameScene* scene, int result, int gold, int tickets, int restartCost,
              const FinishLevelParams& params);
    using LayerExt::init;
    eng::Node* as_node_pointer() override { return this; }

    // The layout for the mode and result.
    static std::string layoutFor(int mode, int result);

    // The restart cannot be paid: the shop opens on the page of the currency that fell
    // short (in dialog mode a question comes first).
    virtual void onNotEnought(int kind);
    // Restarts when the price can be paid (on the next frame: the restart replaces this
    // window); the window then takes its currency bar and itself away.
    void restart();
    // Back to the map, or the final screen after winning the last normal level.
    void exit();
    void destroySelf();

    int getResult() const { return result_; }
    GameScene* getGameScene() const { return scene_; }
    bool usesDialogs() const { return useDialogs_; }
    const CurrencyBarHolder& getCurrencyBar() const { return currencyBar_; }

    MenuCallback get_callback_by_description(const std::string& description) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    void onEnter() override;

    bool isBlurActive() override { return false; }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override {}

protected:
    void setMacros(int gold, int tickets, int restartCost, const FinishLevelParams& params) const;

    GameScene* scene_ = nullptr;
    int result_ = kVictory;
    bool useDialogs_ = false;
    int level_ = 0;
    int mode_ = 1;
    CurrencyBarHolder currencyBar_;
};
