#include "app/board_seams.h"

#include "app/load_level_scene.h"
#include "board/board_reports.h"
#include "board/in_game_resources.h"
#include "services/board_reports_service.h"

void installBoardSeams() {
    setBoardReports(&BoardReportsService::shared());
    setInGameResourceLoader([](const std::string& group) {
        if (LoadLevelScene* scene = LoadLevelScene::getInstance()) scene->loadInGameResources(group);
    });
}
