/*
 * Builds and runs one battle: a board with its layer, a score node, an interface and then the
 * level data, in that order, because each later step finds the layer through `gameLayers_`. Pause,
 * shop and result windows are pushed onto the same layer stack, and the push and pop callbacks
 * turn the battle interfaces off and on. The handles `pauseLayer_` and `shopLayer_` double as the
 * guards against opening a window twice. A restart empties the stack and goes through the same
 * build path again, with the level index and mode kept from `init`.
 */
#include "battle_ui/game_scene.h"

#include "battle_ui/battle_windows.h"
#include "battle_ui/game_interface.h"
#include "battle_ui/game_layer.h"
#include "battle_ui/game_pause_layer.h"
#include "battle_ui/level_statistic_layer.h"
#include "battle_ui/score_node.h"
#include "battle_ui/tutorial_manager.h"
#include "board/level_params.h"
#include "board/score_counter.h"
#include "engine/director.h"
#include "markup/audio_engine.h"
#include "markup/config.h"

namespace {
bool isDuel(GameMode mode) {
    return mode == kGameModeMultiplayer;
}
}  // namespace

IntrusivePtr<GameScene> GameScene::create(int levelIndex, GameMode mode, bool botOpponent) {
    IntrusivePtr<GameScene> scene = IntrusivePtr<GameScene>::adopt(new GameScene());
    // A failed `init` is reported to the caller as a null pointer, so the result has to be checked
    // before use.
    if (!scene->init(levelIndex, mode, botOpponent)) scene.reset();
    return scene;
}

GameScene::GameScene() = default;

// Battle layers are reference-counted and may outlive the scene, so their plain back pointer is
// cleared here; otherwise it would dangle.
GameScene::~GameScene() {
    for (auto& layer : gameLayers_) layer->setGameScene(nullptr);
}

bool GameScene::init(int levelIndex, GameMode mode, bool botOpponent) {
    if (!SmartScene::init(nullptr) || !NodeExt::init()) return false;
    setName("gameScene");
    // The level, mode and opponent kind are stored before anything runs, since the build steps
    // below read them to pick layouts and level data.
    levelIndex_ = levelIndex;
    mode_ = mode;
    botOpponent_ = botOpponent;
    NodeExt::load("ini/gamescene/scene.xml");
    if (isDuel(mode_))
        runMultiplayer();
    else
        runLevel();
    return true;
}

// `createGameLayer` has to come first: with `gameLayers_` empty, the score node and interface
// steps return without doing anything. The level loads after the interface is attached, so the
// "oncreate" event and the board's load callback run with the interface in place.
void GameScene::runLevel() {
    createGameLayer();
    createScoreNode();
    createInterfaceLocal();
    loadLevel();
    LevelParams::shared().onLevelStarted(levelIndex_, mode_);
}

void GameScene::runMultiplayer() {
    // When the duel does not start, the ordinary build path runs instead. `mode_` stays
    // multiplayer, so the online layouts are still chosen.
    if (!BattleWindows::shared().startMultiplayer(this)) runLevel();
}

void GameScene::createGameLayer() {
    IntrusivePtr<GameBoard> board = GameBoard::create();
    IntrusivePtr<GameLayer> layer = GameLayer::create(this, board.get());
    // Without a layer the board is dropped too, and `gameLayers_` stays empty, which the later
    // steps test for.
    if (!layer) return;
    board->setLayer(layer.get());
    gameLayers_.push_back(layer);
    resetMainLayer(layer.get());
}

void GameScene::createScoreNode() {
    if (gameLayers_.empty()) return;
    std::string file = isDuel(mode_) ? "ini/gamescene/online_scorenode.xml" : "ini/gamescene/scorenode.xml";
    scoreNode_ = ScoreNode::create(gameLayers_.front().get(), file);
    if (!scoreNode_) return;
    // Hidden at creation; nothing in this class shows it again, so that is left to other code.
    scoreNode_->setVisible(false);
    scoreNode_->setVisibleSurvivalScore(mode_ == kGameModeSurvival);
    addChild(scoreNode_.get(), 9);
}

void GameScene::createInterfaceLocal() {
    if (gameLayers_.empty()) return;
    GameLayer* layer = gameLayers_.front().get();
    IntrusivePtr<GameInterface> interface = GameInterface::create(layer, this, false);
    if (!interface) return;
    interface->NodeExt::load(isDuel(mode_) ? "ini/gamescene/online_interface.xml"
                                           : "ini/gamescene/interface.xml");
    layer->addChild(interface.get());
    layer->setInterface(interface.get());
}

void GameScene::createInterfaceOpponent() {
    // The opponent's interface belongs to the second battle layer, so that layer must have been
    // added first; with one layer this does nothing.
    if (gameLayers_.size() < 2) return;
    GameLayer* layer = gameLayers_[1].get();
    IntrusivePtr<GameInterface> interface = GameInterface::create(layer, this, true);
    if (!interface) return;
    layer->addChild(interface.get());
    layer->setInterface(interface.get());
}

void GameScene::loadLevel() {
    const char* actions =
        isDuel(mode_) ? "ini/gamescene/online_gamelayer_actions.xml" : "ini/gamescene/gamelayer_actions.xml";
    // The order per layer matters: the board gets its level, then the layer gets its actions, then
    // "oncreate" can use both, and `onLoadFinished` comes last.
    for (auto& layer : gameLayers_) {
        GameBoard* board = layer->getGameBoard();
        board->loadLevel(levelIndex_, mode_);
        layer->NodeExt::load(actions);
        layer->runEvent("oncreate");
        board->onLoadFinished();
    }
}

// Clearing the stack releases the scene's references to its windows, so a window that asks for the
// restart must keep itself alive until this returns. The counter is never reset and so tells how
// often this scene has been restarted.
void GameScene::restartLevel() {
    statisticLayer_.reset();
    clearStack();
    ++restartCounter_;
    if (isDuel(mode_))
        runMultiplayer();
    else
        runLevel();
}

bool GameScene::tryRestartLevel(eng::Layer* fromLayer) {
    int kind = LevelParams::kPayNothing;
    int cost = 0;
    LevelParams::shared().getPayForLevel(levelIndex_, mode_, kind, cost);
    // A negative kind means there is no price, and it is tested first so that it never reaches the
    // unsigned cast. Having exactly the price is enough: with a cost of 5, a balance of 5 restarts
    // and a balance of 4 goes on to the shortfall calls.
    if (kind < 0 || ScoreCounter::shared().getMoney(unsigned(kind)) >= cost) {
        restartLevel();
        return true;
    }
    // The casts find out which window asked. A null or unrelated layer matches neither, and then
    // the caller just gets false.
    if (auto* statistic = dynamic_cast<LevelStatisticLayer*>(fromLayer)) statistic->onNotEnought(kind);
    if (auto* pause = dynamic_cast<GamePauseLayer*>(fromLayer)) pause->onNotEnought(kind);
    return false;
}

void GameScene::closeLevel() {
    eng::Director::instance().popScene();
}

void GameScene::openPause(eng::Ref*) {
    if (!isCanOpenPause()) return;
    AudioEngine::shared().pauseAllEffects();
    auto pause = GamePauseLayer::create(
        this, isDuel(mode_) ? "ini/gamescene/online_pause.xml" : "ini/gamescene/pause.xml", true);
    if (!pause) return;
    // The handle is stored before the push, so `isCanOpenPause` already refuses a second window,
    // and `onLayerPoped` can recognise this one by its pointer.
    pauseLayer_ = pause;
    pushLayer(pause.get(), !isDuel(mode_));
    Config& config = Config::shared();
    if (config.get<bool>("useAds") && config.get<bool>("showAdInPause"))
        BattleWindows::shared().interstitial(0.5f);
}

void GameScene::openShop(eng::Ref*, bool fromBattle) {
    // This refuses in a duel and while a shop is open, but not while the pause window is open, so
    // a shop can be opened on top of the pause.
    if (!isCanOpenShop()) return;
    auto shop = fromBattle ? BattleWindows::shared().makeShop(this, false, false, true, true)
                           : BattleWindows::shared().makeShop(this, false, true, false, true);
    if (!shop) return;
    shopLayer_ = shop;
    AudioEngine::shared().pauseAllEffects();
    pushLayer(shop.get(), !isDuel(mode_));
    TutorialManager::shared().dispatch("level_openshop");
}

void GameScene::openShop2(eng::Ref*, bool flag) {
    if (!isCanOpenShop()) return;
    // The flag picks the shop's last argument, 2 when set and 3 otherwise; the result window
    // passes its tab in the same position.
    auto shop = BattleWindows::shared().makeShop2(this, 2, flag ? 2 : 3);
    if (!shop) return;
    shopLayer_ = shop;
    AudioEngine::shared().pauseAllEffects();
    pushLayer(shop.get(), !isDuel(mode_));
    TutorialManager::shared().dispatch("level_openshop");
}

void GameScene::openLevelStatistic(int result, int gold, int tickets, int restartCost,
                                   const FinishLevelParams& params) {
    statisticLayer_ = LevelStatisticLayer::create(this, result, gold, tickets, restartCost, params);
    if (statisticLayer_) pushLayer(statisticLayer_.get(), true);
}

// Survival is recorded by the waves finished, the other modes by the stars earned.
void GameScene::onLevelFinished(const FinishLevelParams& params) {
    if (mode_ == kGameModeSurvival)
        LevelParams::shared().onLevelFinishedSurvival(levelIndex_, params.wavesFinished, mode_);
    else
        LevelParams::shared().onLevelFinished(levelIndex_, params.stars, mode_);
}

void GameScene::onConnectionChanged(bool connected) {
    runEvent(connected ? "on_connected" : "on_disconnected");
    for (auto& layer : gameLayers_) {
        // A layer may have no interface, for example when its creation failed, but its board is
        // told about the connection either way.
        if (layer->getInterface()) layer->getInterface()->setEnabled(connected);
        layer->getGameBoard()->onConnectionChanged(connected);
    }
}

bool GameScene::isGameLayer(eng::Layer* layer) const {
    for (auto& own : gameLayers_)
        if (own.get() == layer) return true;
    return false;
}

void GameScene::setInterfacesEnabled(bool on) {
    for (auto& layer : gameLayers_)
        if (layer->getInterface()) layer->getInterface()->setEnabled(on);
}

void GameScene::onLayerPushed(eng::Layer* layer) {
    // Battle layers go through the same stack, so they are told apart by pointer; pushing one must
    // not turn off the interfaces.
    if (!isGameLayer(layer)) setInterfacesEnabled(false);
}

void GameScene::onLayerPoped(eng::Layer* layer) {
    setInterfacesEnabled(true);
    // Dropping the handle is what allows the window to be opened again, since the guards test
    // these pointers.
    if (layer == pauseLayer_.get()) pauseLayer_.reset();
    if (layer == shopLayer_.get()) shopLayer_.reset();
}

void GameScene::clearStack() {
    // Each layer is cleared and cut off from the scene before its reference is dropped, because
    // something else may still hold it. Afterwards `getGameLayer` answers null until a new layer
    // is created.
    for (auto& layer : gameLayers_) {
        layer->clear();
        layer->setGameScene(nullptr);
    }
    gameLayers_.clear();
    pauseLayer_.reset();
    shopLayer_.reset();
    statisticLayer_.reset();
    scoreNode_.reset();
    SmartScene::clearStack();
}

void GameScene::onEnter() {
    // Tutorials are off while a duel is on stage; `onExit` turns them on again, undoing the steps
    // in reverse order.
    SmartScene::onEnter();
    if (isDuel(mode_)) TutorialManager::shared().setEnabled(false);
}

void GameScene::onExit() {
    if (isDuel(mode_)) TutorialManager::shared().setEnabled(true);
    SmartScene::onExit();
}

GameLayer* GameScene::getGameLayer() const {
    return gameLayers_.empty() ? nullptr : gameLayers_.front().get();
}
