#pragma once
// The one client of the duel server.
//
// For now it only keeps the two players' names and scores and counts the loading reports
// it is asked to send; the connector with its requests, answers and observer lists
// replaces this.
#include <string>
#include <vector>

#include "markup/singlton.h"

class OnlineConnector : public Singlton<OnlineConnector> {
public:
    struct PlayerInfo {
        std::string nickname;
        int score = 0;
        int id = -1;
    };

    PlayerInfo& getPlayer() { return player_; }
    PlayerInfo& getOpponent() { return opponent_; }

    // Tells the server how far the level has loaded (whole percent; 101: loaded and waiting).
    void loadingReport(int percent) { loadingReports_.push_back(percent); }
    // Every report asked for so far, oldest first.
    const std::vector<int>& loadingReports() const { return loadingReports_; }

private:
    PlayerInfo opponent_;
    PlayerInfo player_;
    std::vector<int> loadingReports_;
};
