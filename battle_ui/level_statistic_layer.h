#pragma once
// The result window after a battle: stars, gold, and the buttons to restart or leave.
#include "board/finish_level_params.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"

class GameScene;

class LevelStatisticLayer : public LayerExt, public LayerBlur {
public:
    // 0: defeat, 1: victory, 2: a survival game.
    static IntrusivePtr<LevelStatisticLayer> create(GameScene* scene, int result, int gold, int tickets,
                                                    int restartCost, const FinishLevelParams& params);
    bool init(GameScene* scene, int result, int gold, int tickets, int restartCost,
              const FinishLevelParams& params);
    using LayerExt::init;
    eng::Node* as_node_pointer() override { return this; }

    virtual void onNotEnought(int kind);
    int getResult() const { return result_; }
    GameScene* getGameScene() const { return scene_; }

    bool isBlurActive() override { return false; }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override {}

protected:
    GameScene* scene_ = nullptr;
    int result_ = 1;
};
