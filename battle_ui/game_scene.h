#pragma once
// The battle scene: one battle layer per board, the counters, the head-up display and the
// dialogs over them.
//
// A normal battle has one layer (the player's); the online duel adds the opponent's. The
// scene opens the pause, shop and result windows as modal layers, and while any such
// layer covers the battle the interfaces of all battle layers take no touches. Windows of
// other folders (shops, gifts, the duel) come from the factories in battle_windows.h.
#include <vector>

#include "board/finish_level_params.h"
#include "board/game_mode.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "markup/node_ext.h"
#include "markup/smart_scene.h"

class GameLayer;
class ScoreNode;
class LevelStatisticLayer;

class GameScene : public SmartScene, public NodeExt {
public:
    // The duel's finish actions; kept for the online board.
    enum FinishAction { kFinishRestart = 0, kFinishExit = 1, kFinishNone = 2 };

    static IntrusivePtr<GameScene> create(int levelIndex, GameMode mode, bool botOpponent);
    ~GameScene() override;

    // Stores the level, loads "ini/gamescene/scene.xml" and runs the level (or the duel).
    bool init(int levelIndex, GameMode mode, bool botOpponent);
    using SmartScene::init;
    eng::Node* as_node_pointer() override { return this; }

    // --- the level
    void runLevel();
    void runMultiplayer();
    void createGameLayer();
    void createScoreNode();
    void createInterfaceLocal();
    void createInterfaceOpponent();
    void loadLevel();
    // Drops every layer and dialog and plays the level again.
    void restartLevel();
    // Restarts when the player can pay the level's entry price; otherwise tells the
    // calling window `onNotEnought` and answers false.
    bool tryRestartLevel(eng::Layer* fromLayer);
    // Back to the map.
    void closeLevel();

    // --- dialogs
    void openPause(eng::Ref* sender = nullptr);
    void openShop(eng::Ref* sender, bool fromBattle);
    void openShop2(eng::Ref* sender, bool flag);
    void openLevelStatistic(int result, int gold, int tickets, int restartCost,
                            const FinishLevelParams& params);
    bool isCanOpenPause() const { return !pauseLayer_ && !shopLayer_; }
    bool isCanOpenShop() const { return mode_ != kGameModeMultiplayer && !shopLayer_; }
    eng::Layer* getPauseLayer() const { return pauseLayer_.get(); }
    eng::Layer* getShopLayer() const { return shopLayer_.get(); }
    LevelStatisticLayer* getStatisticLayer() const { return statisticLayer_.get(); }

    // --- board notifications
    // The level's result is recorded (survival: the waves survived).
    void onLevelFinished(const FinishLevelParams& params);
    void onConnectionChanged(bool connected);

    // Interfaces take no touches while a window other than a battle layer is pushed.
    void onLayerPushed(eng::Layer* layer) override;
    void onLayerPoped(eng::Layer* layer) override;
    void clearStack() override;
    void onEnter() override;
    void onExit() override;

    // --- queries
    int getLevelIndex() const { return levelIndex_; }
    GameMode getLevelMode() const { return mode_; }
    GameMode getGameMode() const { return mode_; }
    bool getSessionWithBot() const { return botOpponent_; }
    bool isBotOpponent() const { return botOpponent_; }
    // The player's layer; null before the level runs.
    GameLayer* getGameLayer() const;
    const std::vector<IntrusivePtr<GameLayer>>& getGameLayers() const { return gameLayers_; }
    ScoreNode* getScoreNode() const { return scoreNode_.get(); }
    int getRestartCounter() const { return restartCounter_; }
    FinishAction getOpponentFinishAction() const { return opponentFinish_; }
    FinishAction getOwnFinishAction() const { return ownFinish_; }
    void setOpponentFinishAction(FinishAction action) { opponentFinish_ = action; }
    void setOwnFinishAction(FinishAction action) { ownFinish_ = action; }

protected:
    GameScene();

private:
    bool isGameLayer(eng::Layer* layer) const;
    void setInterfacesEnabled(bool on);

    std::vector<IntrusivePtr<GameLayer>> gameLayers_;
    IntrusivePtr<ScoreNode> scoreNode_;
    int levelIndex_ = 0;
    GameMode mode_ = kGameModeNormal;
    bool botOpponent_ = false;
    IntrusivePtr<eng::Layer> pauseLayer_;
    IntrusivePtr<eng::Layer> shopLayer_;
    IntrusivePtr<LayerExt> waitOpponentLayer_;
    IntrusivePtr<LevelStatisticLayer> statisticLayer_;
    FinishAction opponentFinish_ = kFinishNone;
    FinishAction ownFinish_ = kFinishNone;
    int restartCounter_ = 0;
};
