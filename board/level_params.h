#pragma once
// The per-level economy: what a level costs to enter, what it pays, and the numbers of each
// level file, read once at first use.
//
// "ini/levels.xml": children "level_1", "level_2" ... (read until a number is missing; "level_N"
// is level index N - 1) with "star1".."star3" (gold for 1..3 stars, default 1), "tickets",
// "ticketshard", "starhard" (gold for a hard victory), "starshard" (stars of hard mode),
// "excludetext", "fuel", "fuelhard" (default 1; 0 when "useFuel" is off) and "gold" (the
// entry price when no fuel is asked). Its child "multiplayer_bets" lists the duel's bets
// ("type" gold/fuel/ticket, "cost", "award"). Each level's file adds its start gear, lives,
// excluded towers and wave counts per mode. "ini/realgold.xml" holds the gold given once on
// the first start ("default" "value").
//
// Modes are `GameMode` numbers; a mode without its own numbers answers 0 or "".
#include <map>
#include <string>
#include <vector>

#include "markup/singlton.h"

class LevelParams : public Singlton<LevelParams> {
public:
    struct Level {
        std::vector<int> starAwards;  // gold for 1, 2 and 3 stars
        int fuel = 0, fuelHard = 0;
        int gold = 0, goldHard = 0;
        int waveCount = 0, waveCountHard = 0;
        int lives = 0, livesHard = 0;
        int startGear = 0, startGearHard = 0;
        int tickets = 0, ticketsHard = 0;
        std::string exclude;
        int maxStarsHard = 0;
        int awardHard = 0;
        std::string excludeText;
    };
    // No payment.
    static constexpr int kPayNothing = -1;
    struct MultiplayerBet {
        int type = kPayNothing;  // the counter key paid and won: 1 gold, 3 fuel, 6 tickets
        int cost = 0;
        int award = 0;
    };

    int getStartGear(int level, int mode) const;
    int getWaveCount(int level, int mode) const;
    int getLives(int level, int mode) const;
    std::string getExclude(int level, int mode) const;
    int getMaxStars(int level, int mode) const;
    int getTickets(int level, int mode) const;
    int getAwardGold(int level, int stars, int mode) const;
    // The counter key and amount the level costs to enter; type `kPayNothing` when free.
    void getPayForLevel(int level, int mode, int& type, int& amount) const;
    void onLevelStarted(int level, int mode);
    void onLevelFinished(int level, int stars, int mode);
    void onLevelFinishedSurvival(int level, int waves, int mode);
    // The i-th bet; a bet of type `kPayNothing` past the list.
    MultiplayerBet getMultiplayerBet(int index) const;
    int getMultiplayerCount() const { return int(bets_.size()); }
    void setPayForMultiplayer(int index) { currentBet_ = index; }
    int getStartGold() const { return startGold_; }

protected:
    void onCreate() override;

private:
    void readLevels();
    void readLevelFile(int index, Level& level);
    void readStartGold();
    // The level's entry, or null after the message box naming `what` ("award", "fuel", "gold").
    const Level* find(int level, const char* what) const;
    const Level& at(int level) const;

    std::map<int, Level> levels_;
    std::vector<MultiplayerBet> bets_;
    int currentBet_ = 0;
    int startGold_ = 0;
};
