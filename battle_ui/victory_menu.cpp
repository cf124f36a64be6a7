/*
 * Shows the result of a battle and leads the player on, either out of the level or into a restart.
 * init computes the restart price, loads the layout for victory or defeat, binds the buttons and
 * starts the gold counter. The menu buttons, the callbacks named in the layout and the back key
 * all arrive at close() or restart(). The currency bar is shown on entering and hidden again by
 * whichever of the two goes ahead.
 */
#include "battle_ui/victory_menu.h"

#include <algorithm>

#include "battle_ui/battle_windows.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/result_windows.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "markup/action_text.h"
#include "markup/node_path.h"
#include "markup/text.h"

IntrusivePtr<VictoryMenu> VictoryMenu::create(GameScene* scene, bool victory, int gold, int stars) {
    return createAndInit<VictoryMenu>(scene, victory, gold, stars);
}

bool VictoryMenu::init(GameScene* scene, bool victory, int gold, int stars) {
    if (!LayerExt::init()) return false;
    scene_ = scene;
    victory_ = victory;
    backKey_ = eng::KeyboardListener::create();
    backKey_->onReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) cb_close();
    };
    addEventListener(backKey_);
    if (scene_) price_ = RestartPrice::forLevel(scene_->getLevelIndex(), scene_->getGameMode());
    // Set ahead of load(), so the macros already hold this level's price while the layout is read.
    // Without a scene the price keeps its default.
    price_.setMacros();
    load("ini/gamescene", victory ? "victory.xml" : "defeat.xml");

    bindButton("close", &VictoryMenu::cb_close);
    bindButton("restart", &VictoryMenu::cb_restart);
    bindButton("restart_fuel", &VictoryMenu::cb_restart);
    eng::Node* restartButton = getChildByPath("menu/restart");
    eng::Node* restartFuel = getChildByPath("menu/restart_fuel");
    showRestartPrice(restartButton, restartFuel, price_.amount);

    if (eng::Node* star = getChildByName("star" + std::to_string(stars))) star->setVisible(true);
    if (auto* score = getNodeByPath<Text>(this, "score/value")) {
        score->setString("0");
        if (eng::Action* animation = getAction("score_animation"))
            score->runAction(animation->clone());
        else
            score->runAction(ActionText::create(kScoreDuration, float(gold), true, "", ""));
    }

    const eng::Size visible = eng::Director::instance().getVisibleSize();
    const eng::Size size = getContentSize();
    // The window is shrunk to fit but never enlarged: 1200 by 800 on a 960 by 640 screen gives
    // 0.8, and a smaller window stays at 1. A size of zero is skipped, as it cannot be divided by.
    if (size.width > 0 && size.height > 0)
        setScale(std::min({visible.width / size.width, visible.height / size.height, 1.0f}));
    runEvent("run");
    arrangeRestartButtons(restartButton, restartFuel);
    return true;
}

void VictoryMenu::bindButton(const char* name, void (VictoryMenu::*action)()) {
    // A button that the layout lacks, or that is no menu item, gives null and is left unbound.
    auto* item = dynamic_cast<eng::MenuItem*>(getChildByPath(std::string("menu/") + name));
    if (item) item->setCallback([this, action](eng::MenuItem*) { (this->*action)(); });
}

MenuCallback VictoryMenu::get_callback_by_description(const std::string& description) {
    if (description == "close") return [this](eng::Ref*) { cb_close(); };
    if (description == "restart") return [this](eng::Ref*) { cb_restart(); };
    return LayerExt::get_callback_by_description(description);
}

void VictoryMenu::onEnter() {
    LayerExt::onEnter();
    currencyBar_.show();
}

void VictoryMenu::cb_close() {
    close();
}

void VictoryMenu::cb_restart() {
    restart();
}

void VictoryMenu::close() {
    currencyBar_.hide();
    if (!scene_) return;
    if (victory_ && isLastNormalLevel(scene_->getLevelIndex(), scene_->getGameMode())) {
        // When no final layer can be made, the level closes in the ordinary way below.
        if (IntrusivePtr<eng::Layer> final = ResultWindows::shared().makeFinalLayer(scene_)) {
            scene_->pushLayer(final.get(), true);
            return;
        }
    }
    scene_->closeLevel();
}

void VictoryMenu::restart() {
    // A restart already waiting for its frame blocks further presses, so the level is not
    // restarted twice.
    if (!scene_ || isScheduled("restart") || !price_.isAffordable()) return;
    currencyBar_.hide();
    // The callback holds this reference, so the window and its scene_ can still be used when the
    // timer fires, even while restartLevel replaces the window.
    IntrusivePtr<VictoryMenu> keep(this);
    scheduleOnce(
        "restart", [keep](float) { keep->scene_->restartLevel(); }, 0);
}
