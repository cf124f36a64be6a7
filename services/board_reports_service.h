#pragma once
// The services' side of the board's reports: analytics events go to the analytics sinks
// they name; achievements, the leaderboard and the app metrics take their reports once
// those services exist.
#include "board/board_reports.h"

class BoardReportsService : public BoardReports {
public:
    static BoardReportsService& shared();

    void logEvent(unsigned sinks, const ParamCollection& params) override;
    void processAchievement(const std::string& name, int count) override {}
    void fixLeaderboard(int levelIndex, int value) override {}
    void onStartPlay() override {}
    void onLevelFinish(int level, bool first) override {}
};
