#pragma once
// Every amount the player has, in battle and between battles, under one numbered key.
//
// Screens subscribe to one key and redraw when it changes; every change notifies, even one
// that leaves the amount as it was (a restart sets the same health again and the display
// must still redraw). A key never set reads 0. The persistent currencies are kept in player
// data under "scores_" + key and come back on first use; the battle amounts start at 0.
#include <map>
#include <string>

#include "markup/observer.h"
#include "markup/singlton.h"

class ScoreCounter : public Singlton<ScoreCounter> {
public:
    // The key numbers are stored in player data and used across the program.
    enum Key : unsigned {
        kBattleGold = 0,
        kGold = 1,
        kBattleLives = 2,
        kFuel = 3,
        kFuelCountdown = 4,
        kStars = 5,
        kTickets = 6,
        kBattleScore = 7,
        kOpponentGold = 10,
        kOpponentLives = 11,
        kOpponentScore = 12,
    };
    using Observer = ObServer<ScoreCounter, void(int amount)>;

    int getMoney(unsigned key) const;
    void addMoney(unsigned key, int amount, bool save);
    // Observers see the new amount even when it equals the old one.
    void setMoney(unsigned key, int amount, bool save);
    // A non-empty reason reports the spending of battle gold, gold and tickets to analytics.
    void subMoney(unsigned key, int amount, bool save, const std::string& reason);
    Observer& observer(unsigned key) { return observers_[key]; }

    static std::string saveKey(unsigned key) { return "scores_" + std::to_string(key); }

protected:
    void onCreate() override;

private:
    void change(unsigned key, int delta, bool save);

    std::map<unsigned, int> amounts_;
    std::map<unsigned, Observer> observers_;
};
