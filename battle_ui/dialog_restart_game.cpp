/*
 * Loads the window's layout and gives its "yes" and "no" items their callbacks; descriptions other
 * than these two go on to LayerExt.
 */
#include "battle_ui/dialog_restart_game.h"

#include "battle_ui/application_exit.h"

bool DialogRestartGame::init() {
    if (!LayerExt::init()) return false;
    load(kDialogCloseGameFile);
    return true;
}

MenuCallback DialogRestartGame::get_callback_by_description(const std::string& description) {
    if (description == "yes") return [](eng::Ref*) { ApplicationExit::end(); };
    if (description == "no") return [this](eng::Ref*) { disappearance(); };
    return LayerExt::get_callback_by_description(description);
}
