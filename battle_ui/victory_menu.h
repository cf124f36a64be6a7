#pragma once
// The simple result window after a battle.
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class GameScene;

class VictoryMenu : public LayerExt {
public:
    static IntrusivePtr<VictoryMenu> create(GameScene* scene, bool victory, int gold, int stars);
    bool init(GameScene* scene, bool victory, int gold, int stars);
    using LayerExt::init;
    eng::Node* as_node_pointer() override { return this; }

    bool isVictory() const { return victory_; }
    GameScene* getGameScene() const { return scene_; }

protected:
    GameScene* scene_ = nullptr;
    bool victory_ = false;
};
