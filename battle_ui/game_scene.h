#pragma once
// The battle scene: one battle layer per board, the head-up display, the dialogs.
//
// For now it is an empty scene with an empty main layer, so the loading scene can push it
// and the flow around a battle can run; the scene with its layers and board replaces this.
#include "markup/smart_scene.h"
#include "board/game_mode.h"
#include "markup/node_ext.h"

class GameScene : public SmartScene, public NodeExt {
public:
    static IntrusivePtr<GameScene> create(int levelIndex, GameMode mode, bool botOpponent) {
        IntrusivePtr<GameScene> scene(new GameScene());
        scene->release();
        if (!scene->init(levelIndex, mode, botOpponent)) scene.reset();
        return scene;
    }
    bool init(int levelIndex, GameMode mode, bool botOpponent) {
        if (!SmartScene::init(eng::Layer::create().get()) || !NodeExt::init()) return false;
        setName("gameScene");
        levelIndex_ = levelIndex;
        mode_ = mode;
        botOpponent_ = botOpponent;
        return true;
    }
    using SmartScene::init;

    int getLevelIndex() const { return levelIndex_; }
    GameMode getGameMode() const { return mode_; }
    bool isBotOpponent() const { return botOpponent_; }

private:
    int levelIndex_ = 0;
    GameMode mode_ = kGameModeNormal;
    bool botOpponent_ = false;
};
