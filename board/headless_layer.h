#pragma once
// A battle layer that draws nothing: tests, the automatic player and replays run a board
// on it.
//
// It keeps tower places with the battle layer's hit rule (a click within the ellipse of
// radius 50, squeezed by "isometricValue", finds a place), names and positions of
// decorations, the units in an objects node ordered by y, and the map size taken from the
// background image's header (else the configuration's "levelMapSize"). Its event runner is
// a plain node extension holding the objects node. At the end of `loadLevel` it starts the
// board's game, as the battle layer does.
//
// Wave icons are called as the head-up display would (`kTimer`: each icon's countdown runs
// and calls the wave when full; an icon without countdown, the first wave's, is called at
// once, as a player does), at once (`kNow`), or only by `callWave` (`kManual`). Every call
// pays the early-call bonus the display would pay, as battle gold; the layer also adds it up.
#include <string>
#include <vector>

#include "board/auto_player.h"
#include "board/board_layer.h"
#include "board/loot_drop_manager.h"
#include "board/wave_call.h"
#include "markup/node_ext.h"

class GameBoard;

class HeadlessLayer : public BoardLayer, public AutoPlayerField {
public:
    enum class WaveCall { kTimer, kNow, kManual };

    explicit HeadlessLayer(GameBoard* board, WaveCall mode = WaveCall::kTimer);
    ~HeadlessLayer() override;

    // One frame as the battle layer runs it: the board, the loot, then the engine's
    // scheduler and actions, then the wave icons.
    void update(float dt);
    // Null when the level has no loot table.
    LootDropManager* getLootDropManager() const { return loot_.get(); }
    eng::Node* getInterfaceNode() const { return interface_.get(); }
    // Calls the waiting wave from its first icon; false when no icon waits.
    bool callWave() override;
    // The first waiting icon's countdown; null when no wave waits.
    const WaveIconClock* getWaitingWave() const override {
        return icons_.empty() ? nullptr : &icons_.front().clock;
    }
    unsigned getEarlyCallGold() const { return earlyCallGold_; }
    unsigned getEarlyCallBonusMaximum() const { return earlyCallBonusMaximum_; }
    float getWaveCooldown() const { return waveCooldown_; }
    size_t getWaveIconCount() const { return icons_.size(); }

    // The places on the map now, in the order they were added (a built-on place is gone).
    const std::vector<IntrusivePtr<TowerPlace>>& getTowerPlaces() const override { return places_; }
    // The nearest place that answers a click at the position; -1 when none.
    int getTowerPlaceIndex(const eng::Vec2& position) const;
    // Selects the place as a tap on it does (null clears the selection).
    void selectTowerPlace(TowerPlace* place) override { selected_ = place; }
    // The place with that number in the level file; null when it is not on the map.
    TowerPlace* findTowerPlace(int levelIndex) const;
    const std::vector<std::string>& getExcludedTowers() const override { return excluded_; }
    // What the board told the layer, one line per notification ("startGame",
    // "onStartWave 2", "onCreateUnit name", ...).
    const std::vector<std::string>& notes() const { return notes_; }

    // --- BoardLayer
    void excludeTower(const std::string& name) override { excluded_.push_back(name); }
    void loadLevel(int levelIndex, const pugi::xml_node& root) override;
    eng::Size getMapSize() const override { return mapSize_; }
    IntrusivePtr<TowerPlace> addTowerPlace(const TowerPlaseDef& place) override;
    void eraseTowerPlace(TowerPlace* place) override;
    TowerPlace* getSelectedTowerPlaces() const override { return selected_.get(); }
    TowerPlace* getTowerPlaceInLocation(const eng::Vec2& point) const override;
    void addObject(eng::Node* node, int zOrder) override;
    void removeObject(eng::Node* node) override;
    void createEffect(Unit* target, Unit* source, const std::string& name) override {
        notes_.push_back("createEffect " + name);
    }
    eng::Node* getObjectsNode() const override { return objects_.get(); }
    // The interface is a plain node beside the map, at the same place on the screen.
    void moveToInterface(eng::Node* node) override;
    void refreshBonusBox() override { notes_.push_back("refreshBonusBox"); }
    void onTutorialEvent(const std::string& name) override { notes_.push_back("tutorial " + name); }
    void shake(float intensity) override {}
    std::vector<eng::Node*> getDecorations(const std::string& name) const override;
    void startGame() override { notes_.push_back("startGame"); }
    void onFirstWave() override { notes_.push_back("onFirstWave"); }
    void onStartWave(const WaveInfo& wave) override;
    // The icons shown again after a wave hold their countdown at the show threshold while the
    // map has no creeps, as the display's icons do.
    void onWaveFinished() override;
    void onCreateUnit(Unit* unit) override;
    // A dying creep may leave loot.
    void onDeathUnit(Unit* unit) override;
    void onDeathCanceled(Unit* unit) override {}
    void onFinishGame(FinishLevelParams* params) override { notes_.push_back("onFinishGame"); }
    void onLevelFinished(const FinishLevelParams& params) override {}
    bool hasWaveIcons() const override { return true; }
    void createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                           const std::vector<std::string>& texts, float delay) override;
    NodeExt* getEventRunner() override { return runner_.get(); }

private:
    struct Icon {
        WaveIconClock clock;
        eng::Vec2 position;
    };
    void readMapSize(int levelIndex, const pugi::xml_node& root);
    void readGameParams();
    void startWave(const Icon& icon);

    GameBoard* board_;
    WaveCall mode_;
    IntrusivePtr<NodeExt_> runner_;
    IntrusivePtr<eng::Node> objects_;
    IntrusivePtr<eng::Node> interface_;
    IntrusivePtr<LootDropManager> loot_;
    std::vector<IntrusivePtr<TowerPlace>> places_;
    IntrusivePtr<TowerPlace> selected_;
    std::vector<IntrusivePtr<eng::Node>> decorations_;
    std::vector<std::string> excluded_;
    std::vector<Icon> icons_;
    std::vector<std::string> notes_;
    eng::Size mapSize_;
    float waveCooldown_ = 20;
    unsigned earlyCallBonusMaximum_ = 0;
    unsigned earlyCallGold_ = 0;
};
