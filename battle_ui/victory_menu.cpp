#include "battle_ui/victory_menu.h"

#include "markup/log.h"

IntrusivePtr<VictoryMenu> VictoryMenu::create(GameScene* scene, bool victory, int gold, int stars) {
    return createAndInit<VictoryMenu>(scene, victory, gold, stars);
}

bool VictoryMenu::init(GameScene* scene, bool victory, int gold, int stars) {
    if (!LayerExt::init()) return false;
    scene_ = scene;
    victory_ = victory;
    log_once("VictoryMenu: the result window is not built yet");
    return true;
}
