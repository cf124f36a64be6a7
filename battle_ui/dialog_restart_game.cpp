#include "battle_ui/dialog_restart_game.h"

#include "markup/log.h"

bool DialogRestartGame::init() {
    if (!LayerExt::init()) return false;
    log_once("DialogRestartGame: the close-the-application window is not built yet");
    return true;
}
