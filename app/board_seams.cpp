/*
 * Installs the objects and callbacks through which board code reaches the services and the loading
 * scene.
 */
#include "app/board_seams.h"

#include "app/load_level_scene.h"
#include "board/board_reports.h"
#include "board/in_game_resources.h"
#include "services/board_reports_service.h"
#include "units/hero_exp.h"

void installBoardSeams() {
    setBoardReports(&BoardReportsService::shared());
    HeroExp::setAchievementCounter(
        [](const std::string& name, int count) { boardReports().processAchievement(name, count); });
    setInGameResourceLoader([](const std::string& group) {
        // A request that finds no loading scene is dropped without a message.
        if (LoadLevelScene* scene = LoadLevelScene::getInstance()) scene->loadInGameResources(group);
    });
}
