#include "units/unit_homebase.h"

#include <algorithm>
#include <cmath>

bool UnitHomebase::init(UnitBoard* board, const std::string& folder, const std::string& file) {
    if (!Unit::init(board, folder, file)) return false;
    if (board) setGameBoard(board);
    return true;
}

void UnitHomebase::setGameBoard(UnitBoard* board) {
    Unit::setGameBoard(board);
    if (!board) return;
    board->setWaitAfterLose(true);
    livesAtStart_ = livesShown_ = board->getStartHealth();
    autoPlay_ = board->isAutoPlayerRunning();
}

void UnitHomebase::setCurrentHealth(float value) {
    if (dead_ || autoPlay_) return;
    Unit::setCurrentHealth(value);
    // A base without health has no share of lives to show.
    if (getHealth() <= 0) return;
    int lives = std::max(0, static_cast<int>(std::ceil(value / getHealth() * livesAtStart_)));
    if (lives == livesShown_) return;
    livesShown_ = lives;
    if (gameBoard_) gameBoard_->setHealth(lives);
}

void UnitHomebase::on_die() {
    Unit::on_die();
    // Dead first: the placeholder health below must not reach the lives.
    dead_ = true;
    Unit::setCurrentHealth(99999);
    livesShown_ = 0;
    if (gameBoard_) gameBoard_->setHealth(0);
}

void UnitHomebase::on_die_finish() {
    // The base stays on the map; with no lives and no waiting the board ends the game.
    if (gameBoard_) gameBoard_->setWaitAfterLose(false);
    runUnitEvent("on_die_finish");
}
