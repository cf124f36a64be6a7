#include "battle_ui/level_statistic_layer.h"

#include "markup/log.h"

IntrusivePtr<LevelStatisticLayer> LevelStatisticLayer::create(GameScene* scene, int result, int gold,
                                                              int tickets, int restartCost,
                                                              const FinishLevelParams& params) {
    return createAndInit<LevelStatisticLayer>(scene, result, gold, tickets, restartCost, params);
}

bool LevelStatisticLayer::init(GameScene* scene, int result, int gold, int tickets, int restartCost,
                               const FinishLevelParams& params) {
    if (!LayerExt::init()) return false;
    scene_ = scene;
    result_ = result;
    log_once("LevelStatisticLayer: the statistics window is not built yet");
    return true;
}

void LevelStatisticLayer::onNotEnought(int kind) {}
