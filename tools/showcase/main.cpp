// redoubt-showcase: runs the game's launch on the demo content, then shows the markup
// showcase screen (ini/showcase/showcase.xml) with the tower sheets it uses.
//
//     redoubt-showcase [--data DIR] [--screenshot FILE] [--frames N] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_application.h"
#include "app/scrolling_panel.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/scene.h"
#include "engine/sdl/desktop.h"
#include "markup/image_manager.h"
#include "markup/xml_loader.h"

namespace {

// The sheets the showcase's sprites come from, each under its own name.
constexpr const char* kSheets[] = {"gun", "tesla", "ice"};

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
        for (const char* sheet : kSheets)
            ImageManager::shared().load_plist(std::string("images/towers/") + sheet + ".plist", sheet);
        IntrusivePtr<eng::Node> screen = xmlLoader::load_node("ini/showcase/showcase.xml");
        if (!screen) return false;
        attachScrollingPanel(screen.get());
        auto scene = eng::Scene::create();
        scene->addChild(screen.get());
        eng::Director::instance().replaceScene(scene);
        return true;
    });
    if (!writable.empty()) std::filesystem::remove_all(writable);
    return status;
}
