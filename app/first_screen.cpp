/*
 * Builds the root menu scene and wires the map and menu code to the screens they open, by
 * installing factories they call later. Those factories return base-class pointers, so the callers
 * need not know the concrete window or loader types. openLevelOverMap builds the same menu, map
 * and loading stack directly.
 */
#include "app/first_screen.h"

#include "app/layer_loader.h"
#include "app/load_level_scene.h"
#include "engine/director.h"
#include "markup/smart_scene.h"
#include "meta/main_gs.h"
#include "meta/map_layer.h"
#include "meta/map_windows.h"
#include "meta/rate_me_layer.h"
#include "meta/settings_layer.h"
#include "meta/share_layer.h"
#include "meta/storage_layer.h"
#include "meta/survival_layer.h"

IntrusivePtr<eng::Scene> mainMenuScene() {
    return MainGS::scene();
}

void installMetaSeams() {
    MapLayer::setLevelLauncher([](int level, GameMode mode) {
        if (auto loading = LoadLevelScene::create(level, mode, false))
            eng::Director::instance().pushScene(loading);
    });
    MainGS::setLoaderFactory([](const std::vector<std::string>& textures,
                                const std::vector<MainGS::Atlas>& atlases,
                                MainGS::Done done) -> IntrusivePtr<eng::Node> {
        IntrusivePtr<LayerLoader> loader = LayerLoader::create(textures, std::move(done), false);
        if (!loader) return nullptr;
        // Sheets add their textures to the loader's queue, so they go in before the first load
        // starts; with no plain textures, loadCurrentTexture would otherwise find an empty queue.
        loader->addPlists(atlases);
        loader->loadCurrentTexture();
        return IntrusivePtr<eng::Node>(loader.get());
    });
    // Adapts a typed create function to the window factory signature and ignores the string
    // argument. The share window is installed separately below because it needs that string as its
    // network.
    auto layer = [](auto create) {
        return [create](const std::string&) {
            auto window = create();
            return IntrusivePtr<eng::Layer>(window.get());
        };
    };
    MapWindows::install(MapWindows::kSurvival, layer([] { return SurvivalLayer::create(); }));
    MapWindows::install(MapWindows::kStorage, layer([] { return StorageLayer::create(); }));
    MapWindows::install(MapWindows::kSettings, layer([] { return SettingsLayer::create(); }));
    MapWindows::install(MapWindows::kRateMe, layer([] { return RateMeLayer::create(); }));
    MapWindows::install(MapWindows::kShare, [](const std::string& network) {
        IntrusivePtr<ShareLayer> window = ShareLayer::create(network);
        return IntrusivePtr<eng::Layer>(window.get());
    });
}

bool openLevelOverMap(int level, GameMode mode) {
    IntrusivePtr<eng::Scene> menu = mainMenuScene();
    IntrusivePtr<SmartScene> map = MapLayer::scene();
    // Both scenes exist before the director is touched, so a failure leaves the scene stack as it
    // was.
    if (!menu || !map) return false;
    auto& director = eng::Director::instance();
    director.replaceScene(menu);
    director.pushScene(map);
    // If the loading scene cannot be made the result is still true, with the map left on top.
    if (auto loading = LoadLevelScene::create(level, mode, false)) director.pushScene(loading);
    return true;
}
