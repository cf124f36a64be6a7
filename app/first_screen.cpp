#include "app/first_screen.h"

#include "app/load_level_scene.h"
#include "engine/director.h"
#include "markup/smart_scene.h"
#include "meta/main_gs.h"
#include "meta/map_layer.h"

IntrusivePtr<eng::Scene> mainMenuScene() {
    return MainGS::scene();
}

void installMetaSeams() {
    MapLayer::setLevelLauncher([](int level, GameMode mode) {
        if (auto loading = LoadLevelScene::create(level, mode, false))
            eng::Director::instance().pushScene(loading);
    });
}

bool openLevelOverMap(int level, GameMode mode) {
    IntrusivePtr<eng::Scene> menu = mainMenuScene();
    IntrusivePtr<SmartScene> map = MapLayer::scene();
    if (!menu || !map) return false;
    auto& director = eng::Director::instance();
    director.replaceScene(menu);
    director.pushScene(map);
    if (auto loading = LoadLevelScene::create(level, mode, false)) director.pushScene(loading);
    return true;
}
