/*
 * Takes a level run through its states one timed step at a time: start the level from the map,
 * wait for its battle, play it, count the result, return to the map, then repeat or stop. The host
 * changes the scenes and this code only polls it, so a state whose condition is not met yet simply
 * returns and is tried again after the interval. The `AutoPlayer` keeps references to the battle's
 * board and field, so it is made once both exist.
 */
#include "board/auto_player_driver.h"

#include "board/score_counter.h"

namespace {
// Fuel the player is given before each level, not saved.
constexpr int kFuelForLevel = 100;
}  // namespace

AutoPlayerDriver::AutoPlayerDriver(AutoPlayerHost& host, const Settings& settings)
    : host_(host), settings_(settings), levelIndex_(settings.levelIndex) {}

void AutoPlayerDriver::next(State state, float interval) {
    state_ = state;
    interval_ = interval;
    untilStep_ = interval;
}

void AutoPlayerDriver::update(float dt) {
    if (state_ == State::kStopped) return;
    // The battle's own decisions keep their 1.5 s rhythm between the driver's steps.
    if (state_ == State::kPlay && player_) player_->update(dt);
    untilStep_ -= dt;
    if (untilStep_ > 0) return;
    // Adding keeps the overshoot: with an interval of 1, -0.25 becomes 0.75. This comes before
    // step(), because a state change there sets a full interval through next().
    untilStep_ += interval_;
    step();
}

void AutoPlayerDriver::step() {
    host_.setSpeed(state_ == State::kWaitLoading ? 1 : settings_.speed);
    switch (state_) {
        case State::kSelectLevel:
            if (!host_.isMapShown()) return;
            ScoreCounter::shared().setMoney(ScoreCounter::kFuel, kFuelForLevel, false);
            host_.runLevel(levelIndex_, settings_.mode);
            next(State::kWaitLoading, 1);
            return;
        case State::kWaitLoading: {
            GameBoard* board = host_.getBattleBoard();
            AutoPlayerField* field = host_.getBattleField();
            if (!board || !field) return;
            player_ = std::make_unique<AutoPlayer>(*board, *field, settings_.immortal);
            next(State::kPlay, AutoPlayer::kStepInterval);
            return;
        }
        case State::kPlay:
            // The battle went away before its end was seen. No step leaves kStopped, so the driver
            // stays stopped.
            if (!host_.getBattleBoard()) {
                player_.reset();
                next(State::kStopped, 1);
                return;
            }
            if (player_ && player_->isFinished()) next(State::kVictory, 1);
            return;
        case State::kVictory: {
            GameBoard* board = host_.getBattleBoard();
            // Read before leaveBattle(), while the host can still give the board. Without a board
            // or health the index stays.
            if (board && board->getHealth() > 0) ++levelIndex_;
            player_.reset();
            host_.leaveBattle();
            next(State::kWaitMap, 1);
            return;
        }
        case State::kWaitMap:
            if (host_.isMapShown()) next(State::kLoop, 1);
            return;
        case State::kLoop:
            next(settings_.once ? State::kStopped : State::kSelectLevel, 1);
            return;
        case State::kStopped:
            return;
    }
}
