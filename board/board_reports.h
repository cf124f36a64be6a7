#pragma once
// Where the board reports to the services: analytics events, achievement counters, the
// leaderboard and the app metrics.
//
// The board sits below the services, so it declares this interface and the application
// installs the services' implementation at launch. Until then (and in tests that install
// nothing) an inert one swallows every report.
#include <string>

#include "markup/param_collection.h"

// The analytics services an event goes to; an event names several as a bit set.
enum AnalyticsSink : unsigned {
    kAnalyticsFlurry = 1,
    kAnalyticsFacebook = 2,
    kAnalyticsFirebase = 4,
    kAnalyticsAppsflyer = 8,
};

class BoardReports {
public:
    virtual ~BoardReports() = default;
    // `params` holds the event name under "event" and its parameters.
    virtual void logEvent(unsigned sinks, const ParamCollection& params) = 0;
    // Adds `count` to an achievement counter.
    virtual void processAchievement(const std::string& name, int count) = 0;
    // The level's result; the leaderboard keeps the best value per level.
    virtual void fixLeaderboard(int levelIndex, int value) = 0;
    // App metrics: a battle starts; a level was finished (1-based level number).
    virtual void onStartPlay() = 0;
    virtual void onLevelFinish(int level, bool first) = 0;
};

// The installed reports (an inert one when none is).
BoardReports& boardReports();
// Installs `reports` (not owned; null restores the inert one).
void setBoardReports(BoardReports* reports);
