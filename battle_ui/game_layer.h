#pragma once
// The battle layer: the visible side of one board.
//
// It holds the scrollable map ("mainlayer") with its background and the objects node
// ("objects"), into which every unit, effect, decoration and tower place goes at a z order
// of minus its y, so lower objects draw in front. It turns the board's notifications into
// pictures, sounds, hints and windows, and the player's taps (recognised by the
// interface's map-touch handler) into selections of places, towers and heroes.
//
// One frame: the board, then the interface's touch mode, then the loot. Everything runs on
// the engine's main thread; delays (the camera flight, a deferred wave, the result window)
// are actions of the same thread.
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "board/auto_player.h"
#include "board/board_layer.h"
#include "board/finish_level_params.h"
#include "board/game_board.h"
#include "board/loot_drop_manager.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"
#include "markup/scroller.h"

class GameScene;
class GameInterface;
class Hero;
class MenuCreateTower;
class MenuDig;
class MenuTower;
class Unit;

class GameLayer : public LayerExt, public LayerBlur, public BoardLayer, public AutoPlayerField {
public:
    // The background lies beneath everything on the map.
    static constexpr int kBackgroundZOrder = -99999;
    // A touch that moved this far or more between start and end is no tap; a unit this
    // close to a tap is hit.
    static constexpr float kTapDistance = 50;

    static IntrusivePtr<GameLayer> create(GameScene* scene, GameBoard* board);
    ~GameLayer() override;

    bool init(GameScene* scene, GameBoard* board);
    using LayerExt::init;
    eng::Node* as_node_pointer() override { return this; }

    GameScene* getGameScene() const { return scene_; }
    void setGameScene(GameScene* scene) { scene_ = scene; }
    GameBoard* getGameBoard() const { return board_.get(); }
    Scroller* getScroller() const { return scroller_.get(); }
    eng::Sprite* getBackground() const { return background_.get(); }
    GameInterface* getInterface() const { return interface_.get(); }
    void setInterface(GameInterface* interface);
    LootDropManager* getLootDropManager() const { return loot_.get(); }
    MenuCreateTower* getMenuCreateTower() const { return menuCreateTower_.get(); }
    MenuTower* getMenuTower() const { return menuTower_.get(); }
    MenuDig* getMenuDig() const { return menuDig_.get(); }

    // --- tower places
    const std::vector<IntrusivePtr<TowerPlace>>& getTowerPlaces() const override { return places_; }
    TowerPlace* getTowerPlace(int index) const;
    TowerPlace* getTowerPlace(const std::string& name) const;
    // The nearest place answering a click at the map point (the earlier on a tie); -1
    // when none.
    int getTowerPlaceIndex(const eng::Vec2& position) const;
    void setSelectedTowerPlaces(TowerPlace* place) { selectedPlace_ = place; }
    void resetSelectedPlace() { selectedPlace_.reset(); }

    // --- units
    // The unit nearest to the map point and closer than 50 (never a bullet); null when none.
    Unit* getObjectInLocation(const eng::Vec2& position) const;
    Unit* getSelectedUnit() const { return selectedUnit_.get(); }
    Hero* getSelectedHero() const { return selectedHero_.get(); }

    // --- selection (what a tap on the map does)
    void onClickByTowerPlace(TowerPlace* place);
    void onClickByObject(Unit* unit);
    // Selects the place at the map point, unmarks the previous one, and opens the build or
    // dig menu on it; a second tap on the marked place (or a tap beside it) unmarks it.
    void markTowerPlaceOnLocation(const eng::Vec2& position);
    void selectUnit(Unit* unit);
    void selectHero(Hero* hero);
    // A bonus item of the box menu was picked: menus close, selections clear.
    void onClickBoxMenu();
    void closeMenuTower();
    void closeMenuCreateTower();
    void closeMenuDig();

    // --- waves
    // The player (or a deferred start) calls the waiting wave: the early-call bonus is
    // paid from the icon's elapsed and total seconds when an icon is given.
    void startWave(eng::Node* icon, float elapsed, float total);
    void startWaveAfter(const WaveInfo& wave, float delay);
    bool isWaveStarted() const { return waveStarted_; }
    unsigned getEarlyCallBonusMaximum() const { return earlyCallBonusMaximum_; }
    // Waves announced while no icon shows them; each starts on the next frame.
    size_t getPendingWaveCalls() const { return pendingCalls_.size(); }

    // --- camera, speed, shake
    void flyCameraAboveMap(const eng::Vec2& point);
    // The start and target scroll positions of the camera flight toward the map point.
    std::pair<eng::Vec2, eng::Vec2> cameraFlight(const eng::Vec2& point) const;
    void setFastMode(bool on);
    bool isFastMode() const { return fastMode_; }
    eng::Vec2 convertToGameSpase(const eng::Vec2& screenPosition) const;

    // --- the frame
    void update(float dt) override;
    bool isStepScheduled() const { return stepScheduled_; }
    // Game seconds the battle has run since `startGame` (fast mode counts faster).
    double getBattleTime() const { return battleTime_; }
    // What the result window shows: 0 defeat, 1 victory, 2 a survival game; the gold it
    // pays (survival: the one-star award for every wave survived), the tickets and the
    // price of playing again.
    struct StatisticAward {
        int result = 0;
        int gold = 0;
        int tickets = 0;
        int restartCost = 0;
    };
    StatisticAward statisticAward(const FinishLevelParams& params) const;
    void openStatisticWindow(const FinishLevelParams& params);
    // Forgets the map, the places, the menus and the loot (the scene restarts the level).
    void clear();

    // "shake" shakes the map; the rest goes to NodeExt.
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    void onEnter() override;
    void onExit() override;
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentTransform, uint32_t flags) override;

    // The lists kept for the board's use.
    std::vector<IntrusivePtr<eng::Node>>& getNodeList() { return nodeList_; }
    std::vector<std::string>& getStringList() { return stringList_; }
    const std::vector<std::pair<int, int>>& getGiftSchedule() const { return giftSchedule_; }

    // --- BoardLayer
    void excludeTower(const std::string& name) override;
    void loadLevel(int levelIndex, const pugi::xml_node& root) override;
    eng::Size getMapSize() const override { return mapSize_; }
    IntrusivePtr<TowerPlace> addTowerPlace(const TowerPlaseDef& place) override;
    void eraseTowerPlace(TowerPlace* place) override;
    TowerPlace* getSelectedTowerPlaces() const override { return selectedPlace_.get(); }
    TowerPlace* getTowerPlaceInLocation(const eng::Vec2& point) const override;
    void addObject(eng::Node* node, int zOrder) override;
    void removeObject(eng::Node* node) override;
    void createEffect(Unit* target, Unit* source, const std::string& name) override;
    eng::Node* getObjectsNode() const override { return objects_.get(); }
    void moveToInterface(eng::Node* node) override;
    void refreshBonusBox() override;
    void onTutorialEvent(const std::string& name) override;
    void shake(float intensity) override;
    std::vector<eng::Node*> getDecorations(const std::string& name) const override;
    void startGame() override;
    void onFirstWave() override;
    void onStartWave(const WaveInfo& wave) override;
    void onWaveFinished() override;
    void onCreateUnit(Unit* unit) override;
    void onDeathUnit(Unit* unit) override;
    void onDeathCanceled(Unit* unit) override;
    void onFinishGame(FinishLevelParams* params) override;
    void onLevelFinished(const FinishLevelParams& params) override;
    bool hasWaveIcons() const override;
    void createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                           const std::vector<std::string>& texts, float delay) override;
    NodeExt* getEventRunner() override { return this; }

    // --- AutoPlayerField: what a command file or the automatic player acts on
    void selectTowerPlace(TowerPlace* place) override { setSelectedTowerPlaces(place); }
    // Waves wait for no countdown here; an announced one starts on the next frame.
    const WaveIconClock* getWaitingWave() const override { return nullptr; }
    // Starts an announced wave now; false when none waits.
    bool callWave() override;
    const std::vector<std::string>& getExcludedTowers() const override;

    // --- LayerBlur
    bool isBlurActive() override;
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override;

protected:
    GameLayer();

private:
    // "level" + the level index + suffix: the hint events of this level.
    std::string levelEvent(const std::string& suffix) const;
    void createMenus();
    void loadDecorations(const pugi::xml_node& root);
    void readGameParams();
    void readGiftSchedule();
    void checkGift(int waveIndex);
    // Starts the waiting wave; the bonus is paid, and shown at the icon, only when the
    // call came from an icon.
    void startWaveFrom(const eng::Vec2* iconPosition, float elapsed, float total);

    struct PendingCall {
        eng::Vec2 position;  // the first point of the wave's lane
        float total;         // the wave's announcement delay
    };

    GameScene* scene_ = nullptr;
    IntrusivePtr<GameBoard> board_;
    IntrusivePtr<LootDropManager> loot_;
    IntrusivePtr<Scroller> scroller_;
    IntrusivePtr<eng::Sprite> background_;
    IntrusivePtr<eng::Node> objects_;
    IntrusivePtr<GameInterface> interface_;
    std::vector<IntrusivePtr<TowerPlace>> places_;
    IntrusivePtr<TowerPlace> selectedPlace_;
    IntrusivePtr<Unit> selectedUnit_;
    IntrusivePtr<Hero> selectedHero_;
    std::vector<IntrusivePtr<eng::Node>> nodeList_;
    std::vector<std::string> stringList_;
    IntrusivePtr<MenuCreateTower> menuCreateTower_;
    IntrusivePtr<MenuTower> menuTower_;
    IntrusivePtr<MenuDig> menuDig_;
    std::vector<std::pair<int, int>> giftSchedule_;
    std::vector<PendingCall> pendingCalls_;
    eng::Size mapSize_;
    unsigned earlyCallBonusMaximum_ = 0;
    bool fastMode_ = false;
    bool waveStarted_ = false;
    bool stepScheduled_ = false;
    double battleTime_ = 0;
    int levelIndex_ = 0;
};
