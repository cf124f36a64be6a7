// redoubt-showcase: runs the game's launch on the demo content, then shows the markup
// showcase screen (ini/showcase/showcase.xml) with the tower sheets it uses; its button
// opens the showcase's dialog over it.
//
//     redoubt-showcase [--data DIR] [--screenshot FILE] [--frames N] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_application.h"
#include "app/scrolling_panel.h"
#include "app/showcase_scene.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/scene.h"
#include "engine/sdl/desktop.h"

namespace {

// The player data of this run stays out of the player's own folder.
std::string temporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "redoubt-showcase-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    eng::DesktopOptions options = eng::parseDesktopOptions(argc, argv);
    std::string data = REDOUBT_CONTENT_DIR;
    for (size_t i = 0; i < options.rest.size(); ++i) {
        if (options.rest[i] == "--data" && i + 1 < options.rest.size()) {
            data = options.rest[++i];
        } else {
            options.error = "unknown argument " + options.rest[i];
        }
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "redoubt-showcase: %s\n", options.error.c_str());
        return 2;
    }
    options.title = "Redoubt showcase";
    std::string writable = temporaryFolder();
    static GameApplication application;
    int status = eng::runDesktop(options, [&] {
        auto& files = eng::FileService::instance();
        files.setResourceRoot(std::filesystem::absolute(data).lexically_normal().string() + "/");
        if (!writable.empty()) files.setWritablePath(writable);
        if (!application.applicationDidFinishLaunching()) return false;
        setShowcaseSetUp(attachScrollingPanel);
        IntrusivePtr<eng::Scene> scene = showcaseScene();
        if (!scene) return false;
        eng::Director::instance().replaceScene(scene);
        return true;
    });
    if (!writable.empty()) std::filesystem::remove_all(writable);
    return status;
}
