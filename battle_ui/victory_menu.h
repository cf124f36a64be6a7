#pragma once
// The simple result window after a battle: "ini/gamescene/victory.xml" or "defeat.xml".
//
// Its child "menu" holds "close" and the restart buttons "restart" / "restart_fuel"; the
// child "star" + stars shows the stars won, and "score/value" counts up to the gold won in
// 2 s (or runs the window's action "score_animation"). The back key closes.
#include "battle_ui/currency_bar_holder.h"
#include "battle_ui/restart_price.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class GameScene;

class VictoryMenu : public LayerExt {
public:
    static IntrusivePtr<VictoryMenu> create(GameScene* scene, bool victory, int gold, int stars);
    bool init(GameScene* scene, bool victory, int gold, int stars);
    using LayerExt::init;
    eng::Node* as_node_pointer() override { return this; }

    void cb_close();
    void cb_restart();
    // Back to the map, or the final screen after winning the last normal level.
    void close();
    // Restarts when the price can be paid in its own currency (on the next frame: the
    // restart replaces this window); otherwise nothing happens.
    void restart();

    bool isVictory() const { return victory_; }
    GameScene* getGameScene() const { return scene_; }
    const RestartPrice& getRestartPrice() const { return price_; }
    const CurrencyBarHolder& getCurrencyBar() const { return currencyBar_; }

    MenuCallback get_callback_by_description(const std::string& description) override;
    void onEnter() override;

    // How long "score/value" counts.
    static constexpr float kScoreDuration = 2.0f;

protected:
    void bindButton(const char* name, void (VictoryMenu::*action)());

    GameScene* scene_ = nullptr;
    bool victory_ = false;
    RestartPrice price_;
    CurrencyBarHolder currencyBar_;
    IntrusivePtr<eng::KeyboardListener> backKey_;
};
