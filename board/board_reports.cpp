/*
 * Holds one pointer to the installed reports and falls back to an object whose methods do nothing
 * while it is null, so callers can report without checking first.
 */
#include "board/board_reports.h"

namespace {
class InertReports : public BoardReports {
public:
    void logEvent(unsigned, const ParamCollection&) override {}
    void processAchievement(const std::string&, int) override {}
    void fixLeaderboard(int, int) override {}
    void onStartPlay() override {}
    void onLevelFinish(int, bool) override {}
};

InertReports inertReports;
BoardReports* installed = nullptr;
}  // namespace

BoardReports& boardReports() {
    return installed ? *installed : inertReports;
}

void setBoardReports(BoardReports* reports) {
    installed = reports;
}
