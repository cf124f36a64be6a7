/*
 * Checks which object receives the board's reports after a launch, and again once it is cleared.
 */
#include <gtest/gtest.h>

#include "board/board_reports.h"
#include "board/in_game_resources.h"
#include "launch_fixture.h"
#include "services/board_reports_service.h"

namespace {

using BoardSeams = LaunchTest;

TEST_F(BoardSeams, TheLaunchConnectsTheBoardToTheServicesAndTheLoadingScene) {
    launch();
    EXPECT_EQ(&boardReports(), &BoardReportsService::shared());
    // Without a loading scene an in-battle request does nothing.
    loadInGameResources("tower_fire");
    // Null must bring back some other object, since boardReports returns a reference.
    setBoardReports(nullptr);
    EXPECT_NE(&boardReports(), &BoardReportsService::shared());
}

}  // namespace
