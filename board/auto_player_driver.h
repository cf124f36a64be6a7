#pragma once
// The automatic player across levels, as the level map's developer menu starts it: it runs a
// level from the map, lets an `AutoPlayer` play the battle, leaves it at the end and goes on
// with the next level after a victory (a lost level is played again).
//
// The map implements `AutoPlayerHost`; the driver steps with the game's frames. Its speed is
// a number of fixed frames per shown frame that the host runs, never a longer frame.
#include <memory>

#include "board/auto_player.h"
#include "board/game_mode.h"

class AutoPlayerHost {
public:
    virtual ~AutoPlayerHost() = default;
    // The level map is on screen and can start a level.
    virtual bool isMapShown() const = 0;
    virtual void runLevel(int levelIndex, GameMode mode) = 0;
    // The battle now on screen: its board and layer, or nulls when there is none.
    virtual GameBoard* getBattleBoard() = 0;
    virtual AutoPlayerField* getBattleField() = 0;
    // Leaves the battle scene for the map.
    virtual void leaveBattle() = 0;
    // Fixed frames to run per shown frame.
    virtual void setSpeed(float framesPerFrame) = 0;
};

class AutoPlayerDriver {
public:
    enum class State { kSelectLevel, kWaitLoading, kPlay, kVictory, kWaitMap, kLoop, kStopped };

    struct Settings {
        int levelIndex = 0;  // the level to play first
        bool once = false;   // stop after one level
        float speed = 1;
        bool immortal = false;
        GameMode mode = kGameModeNormal;
    };

    AutoPlayerDriver(AutoPlayerHost& host, const Settings& settings);

    // One frame of game time.
    void update(float dt);
    State getState() const { return state_; }
    int getLevelIndex() const { return levelIndex_; }
    bool isStopped() const { return state_ == State::kStopped; }

private:
    void next(State state, float interval);
    void step();

    AutoPlayerHost& host_;
    Settings settings_;
    int levelIndex_;
    State state_ = State::kSelectLevel;
    float interval_ = 1;
    float untilStep_ = 1;
    std::unique_ptr<AutoPlayer> player_;
};
