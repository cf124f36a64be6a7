/*
 * Forwards each request to the factory installed for it. Where none is installed it logs once and
 * answers null or false, or simply returns, so callers have to accept that nothing opened.
 */
#include "battle_ui/result_windows.h"

#include "markup/log.h"

IntrusivePtr<eng::Layer> ResultWindows::makeFinalLayer(GameScene* scene) const {
    if (finalLayer) return finalLayer(scene);
    log_once("ResultWindows: no final screen is installed");
    return nullptr;
}

bool ResultWindows::showShopDialog(const std::string& file, int layout, int tab) const {
    if (shopDialog) return shopDialog(file, layout, tab);
    log_once("ResultWindows: no shop question is installed (%s)", file);
    return false;
}

void ResultWindows::openLeaderboard(int level) const {
    if (leaderboard)
        leaderboard(level);
    else
        log_once("ResultWindows: no leaderboard is installed");
}
