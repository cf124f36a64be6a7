/*
 * Brings the engine to the state a battle needs and lends a run a folder that deletes itself. The
 * steps of the launch lean on each other: the device language is set before the search paths,
 * which ask for the current language, and the configuration defaults come before the hero limits
 * read from the configuration.
 */
#include "tools/run/headless_launch.h"

#include <stdlib.h>

#include <filesystem>

#include "board/board_registration.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "markup/config.h"
#include "markup/factory.h"
#include "markup/language.h"
#include "markup/launch_macros.h"
#include "markup/random.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "units/unit.h"
#include "units/unit_registration.h"

namespace {

std::string withSlash(std::string path) {
    // An empty path stays empty; a slash alone would name the root of the file system.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The game folder, the language folder, then the root itself: the game's search order, so
// a level reads the same files here as in the game.
void setSearchPaths() {
    auto& files = eng::FileService::instance();
    // The final list contains the language, so the root alone serves while that is looked up.
    files.setSearchPaths({""});
    const std::string& language = Language::shared().currentLanguage();
    files.setSearchPaths({kGameFolder, language, ""});
}

}  // namespace

void launchHeadless(const LaunchSettings& s) {
    auto& files = eng::FileService::instance();
    files.setResourceRoot(withSlash(std::filesystem::absolute(s.data).lexically_normal().string()));
    files.setWritablePath(withSlash(s.writable));
    if (!s.language.empty()) eng::Platform::instance().setDeviceLanguage(s.language);
    seedRandom(s.seed);
    installRandomIntoEngine();
    setSearchPaths();
    applyConfigurationDefaults();
    auto& user = UserData::shared();
    user.setHeroSelectionLimits({Config::shared().get<int>("heroesCountSelectMin"),
                                 Config::shared().get<int>("heroesCountSelectMax")});
    for (const auto& [key, value] : s.user) user.write_string(key, value);
    if (!s.user.empty()) user.save();
    defineContentMacros();
    // The battle's unit types: preset units ("unit"), heroes, paratroopers and the rest.
    registerUnitTypes();
    registerBoardEvents();
}

TemporaryFolder::TemporaryFolder() {
    // `mkdtemp` replaces the six X in place, so it needs a string it may write to; on failure
    // `path_` stays empty, which `main` tests.
    std::string pattern = (std::filesystem::temp_directory_path() / "redoubt-run-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
