#pragma once
// The pause window of a battle (resume, restart, quit, sound settings); also the level
// map's settings window, then without a battle scene.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"

class GameScene;

class GamePauseLayer : public LayerExt, public LayerBlur {
public:
    static IntrusivePtr<GamePauseLayer> create(GameScene* scene, const std::string& file,
                                               bool showCurrencyBar);
    bool init(GameScene* scene, const std::string& file, bool showCurrencyBar);
    using LayerExt::init;
    eng::Node* as_node_pointer() override { return this; }

    // The restart cannot be paid: `kind` is the counter key that fell short.
    virtual void onNotEnought(int kind);
    GameScene* getGameScene() const { return scene_; }

    bool isBlurActive() override { return false; }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override {}

protected:
    GameScene* scene_ = nullptr;
    bool showCurrencyBar_ = false;
};
