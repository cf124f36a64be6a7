#pragma once
// The automatic player's decisions for one battle: it calls the waves, builds towers with the
// battle gold and upgrades them once no place is free. It plays on any battle layer through
// `AutoPlayerField`, so it runs headless as well as on the drawn map.
//
// Every 1.5 s of game time it takes one step: the first step adds half of the battle gold
// (once per battle) and, when immortal, holds the lives high; the first wave is called as
// soon as its icon shows, each later one once 40 % of its icon's countdown has gone; with a free place it
// builds, without one it upgrades. The end of the game is the board's finished flag. Every
// choice draws from the game's one generator (markup/random.h), so a seed replays it.
#include <string>
#include <vector>

#include "board/game_board.h"
#include "board/tower_place.h"
#include "board/wave_call.h"
#include "markup/intrusive_ptr.h"
#include "units/unit.h"

// What the automatic player needs of the battle layer besides the `BoardLayer` seam.
class AutoPlayerField {
public:
    virtual ~AutoPlayerField() = default;
    // The places on the map now (a built-on place is gone).
    virtual const std::vector<IntrusivePtr<TowerPlace>>& getTowerPlaces() const = 0;
    // Selects the place as a tap on it does.
    virtual void selectTowerPlace(TowerPlace* place) = 0;
    // The countdown of the wave waiting to be called; null when none waits.
    virtual const WaveIconClock* getWaitingWave() const = 0;
    // Calls the waiting wave as a tap on its icon does; false when none waits.
    virtual bool callWave() = 0;
    // Towers the level keeps out of its build menus.
    virtual const std::vector<std::string>& getExcludedTowers() const = 0;
};

class AutoPlayer {
public:
    // Seconds of game time between two steps.
    static constexpr float kStepInterval = 1.5f;
    // A later wave is called once its countdown has run this share.
    static constexpr float kWaveCallShare = 0.4f;
    static constexpr int kImmortalHealth = 99999;

    // Marks the board as automatically played.
    AutoPlayer(GameBoard& board, AutoPlayerField& field, bool immortal = false);

    // One frame of game time; the first step comes at once, then every `kStepInterval`;
    // until the first wave is called each frame looks for its icon.
    void update(float dt);
    // One step now.
    void step();
    // The board's game has finished.
    bool isFinished() const { return board_.isGameFinished(); }

    // The towers the level lets the player build: playable, not excluded, laboratory level 1
    // or more; in catalog order.
    std::vector<std::string> buildableTowers() const;
    const std::string& getLastTower() const { return lastTower_; }
    const std::string& getPreviousTower() const { return previousTower_; }
    // Built towers waiting for an upgrade in this pass, and those upgraded in it.
    const std::vector<IntrusivePtr<Unit>>& getTowers() const { return towers_; }
    const std::vector<IntrusivePtr<Unit>>& getUpgraded() const { return upgraded_; }
    bool isUpgrading() const { return upgrading_; }

private:
    void callWave();
    void build();
    void upgrade();
    std::string chooseTower() const;
    TowerPlace* choosePlace(const std::vector<TowerPlace*>& free) const;

    GameBoard& board_;
    AutoPlayerField& field_;
    bool immortal_;
    bool goldAdded_ = false;
    bool firstWaveCalled_ = false;
    bool upgrading_ = false;
    float untilStep_ = 0;
    std::string towerToBuild_, lastTower_, previousTower_;
    std::vector<IntrusivePtr<Unit>> towers_, upgraded_;
};
