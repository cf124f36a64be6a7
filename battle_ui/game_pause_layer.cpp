#include "battle_ui/game_pause_layer.h"

#include "markup/log.h"

IntrusivePtr<GamePauseLayer> GamePauseLayer::create(GameScene* scene, const std::string& file,
                                                    bool showCurrencyBar) {
    return createAndInit<GamePauseLayer>(scene, file, showCurrencyBar);
}

bool GamePauseLayer::init(GameScene* scene, const std::string& file, bool showCurrencyBar) {
    if (!LayerExt::init()) return false;
    scene_ = scene;
    showCurrencyBar_ = showCurrencyBar;
    log_once("GamePauseLayer: the pause window is not built yet (%s)", file);
    return true;
}

void GamePauseLayer::onNotEnought(int kind) {}
