// redoubt: the game on the desktop.
//
//   redoubt [--data DIR] [--write DIR] [--lang CODE] [--headless] [--frames N]
//           [--screenshot FILE] [--size WxH] [--fullscreen] [--level N] [--device-id ID]
//           [--mode normal|hard|survival] [--seed N] [--commands FILE] [--input FILE]
//           [--date YYYY-MM-DDTHH:MM:SS+HH:MM]
//
// Runs the launch on a content folder (the demo pack by default): the splash, then the
// first screen. With a display it opens a window; `--headless` runs the frames without one
// (600 unless `--frames` says otherwise); `--screenshot FILE` draws off-screen, with or
// without a display, and writes the last frame as a PNG. The player's data goes to
// `--write DIR` (by default the user's data folder, "redoubt" in $XDG_DATA_HOME or
// ~/.local/share). Leaving the game, or the end of a `--frames` run, first runs the
// application's background reaction, as a phone does, so the player's data is saved.
// `--level N` (for content authors) skips the splash and plays level N (0-based) in the
// mode `--mode` names (normal by default), from its loading screen over the level map, so
// that closing the battle returns to the map. The back key on the title screen ends the
// game. `--seed N` seeds the game's generator with N instead of the clock; headless and
// off-screen runs also move the game's clock by their frames (from 0), so two such runs
// with the same seed and frames repeat each other. `--commands FILE` plays the runner's
// command file in the battle: TIME is in battle seconds from the start of the game; lines
// that cannot be carried out are printed. `--input FILE` feeds the scripted mouse and key
// events of the file (app/input_script.h) from the run's first frame on. `--date` starts
// the game's clock at that local time and zone (the daily gifts read it), moving with the
// frames as a seeded run's does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_script.h"
#include "app/first_screen.h"
#include "app/game_application.h"
#include "app/input_script.h"
#include "battle_ui/application_exit.h"
#include "board/game_mode.h"
#include "board/strict_numbers.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "markup/debug_ids.h"
#include "markup/random.h"
#include "meta/main_gs.h"

#ifdef REDOUBT_WITH_SDL
#include <SDL.h>

#include "engine/sdl/desktop.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: redoubt [--data DIR] [--write DIR] [--lang CODE] [--headless] [--frames N]\n"
    "               [--screenshot FILE] [--size WxH] [--fullscreen] [--level N]\n"
    "               [--device-id ID] [--mode normal|hard|survival] [--seed N]\n"
    "               [--commands FILE] [--input FILE] [--date YYYY-MM-DDTHH:MM:SS+HH:MM]\n";
constexpr int kHeadlessFrames = 600;

struct Options {
    std::string data = REDOUBT_CONTENT_DIR;
    std::string writable;
    std::string language;
    bool headless = false;
    int level = -1;
    GameMode mode = kGameModeNormal;
    bool seeded = false;
    uint64_t seed = 0;
    // --date: the game's clock starts at that local time and zone and moves by the frames.
    bool dated = false;
    int64_t dateWall = 0;
    int32_t dateOffset = 0;
    std::string commands;
    std::string input;
    // What the desktop backend reads: frames, screenshot, size, full screen.
    std::vector<std::string> desktop{"redoubt"};
    bool ok = true;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if ((arg == "--data" || arg == "--write" || arg == "--lang" || arg == "--level" ||
             arg == "--device-id" || arg == "--mode" || arg == "--seed" || arg == "--commands" ||
             arg == "--input" || arg == "--date") &&
            !hasValue) {
            o.ok = false;
        } else if (arg == "--mode") {
            std::string mode = argv[++i];
            if (mode == "normal")
                o.mode = kGameModeNormal;
            else if (mode == "hard")
                o.mode = kGameModeHard;
            else if (mode == "survival")
                o.mode = kGameModeSurvival;
            else
                o.ok = false;
        } else if (arg == "--seed") {
            auto seed = readStrictUnsigned(argv[++i]);
            if (!seed) o.ok = false;
            o.seeded = true;
            o.seed = seed.value_or(0);
        } else if (arg == "--date") {
            o.dated = eng::parseLocalDateTime(argv[++i], o.dateWall, o.dateOffset);
            if (!o.dated) o.ok = false;
        } else if (arg == "--commands") {
            o.commands = argv[++i];
        } else if (arg == "--device-id") {
            ++i;  // read by desktopDeviceID below
        } else if (arg == "--level") {
            char* end = nullptr;
            long level = std::strtol(argv[++i], &end, 10);
            if (*end || level < 0 || level > 10000) o.ok = false;
            o.level = int(level);
        } else if (arg == "--input") {
            o.input = argv[++i];
        } else if (arg == "--data") {
            o.data = argv[++i];
        } else if (arg == "--write") {
            o.writable = argv[++i];
        } else if (arg == "--lang") {
            o.language = argv[++i];
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.ok = false;
        } else {
            o.desktop.push_back(arg);
        }
    }
    return o;
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string defaultWritableFolder() {
    namespace fs = std::filesystem;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return (fs::path(data) / "redoubt").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "redoubt").string();
    return (fs::temp_directory_path() / "redoubt").string();
}

// Makes the folder and the folders above it as needed; answers why that failed, or "".
std::string makeFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) return "";
    if (fs::exists(path, error)) return "it is a file, not a folder";
    fs::create_directories(path, error);
    if (error) return error.message();
    return fs::is_directory(path, error) ? "" : "it could not be made";
}

bool prepareFolders(const Options& options) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(options.data, error)) {
        std::fprintf(stderr, "redoubt: no content folder \"%s\"\n", options.data.c_str());
        return false;
    }
    std::string writable = options.writable.empty() ? defaultWritableFolder() : options.writable;
    if (std::string reason = makeFolder(writable); !reason.empty()) {
        std::fprintf(stderr, "redoubt: cannot use \"%s\" for the player's data: %s\n", writable.c_str(),
                     reason.c_str());
        return false;
    }
    auto& files = eng::FileService::instance();
    files.setResourceRoot(withSlash(fs::absolute(options.data).lexically_normal().string()));
    files.setWritablePath(withSlash(fs::absolute(writable).lexically_normal().string()));
    if (!options.language.empty()) eng::Platform::instance().setDeviceLanguage(options.language);
    return true;
}

// The application's background reaction, unless the game is in the background already.
void leaveGame() {
    auto& platform = eng::Platform::instance();
    if (!platform.inBackground()) platform.notifyDidEnterBackground();
}

void reportEnd() {
    auto& director = eng::Director::instance();
    eng::Scene* scene = director.getRunningScene();
    std::printf("redoubt: %llu frames, running scene \"%s\"\n",
                static_cast<unsigned long long>(director.getFrameCount()),
                scene ? scene->getName().c_str() : "");
}

// Frames without a window run much faster than real time, faster than the disk: each such
// frame waits for the background loads handed out so far, so their completions arrive in
// the next frame and a run of N frames shows what N real frames would.
void waitForLoadsEveryFrame() {
    static const int target = 0;
    eng::Director::instance().scheduler().schedule(&target, "redoubt::backgroundLoads", [](float) {
        eng::TextureCache::instance().waitForBackgroundLoads();
    });
}

// A seeded or dated run keeps its own time: the clock moves by the frames, from 0 or the
// --date.
void runClockByFrames(const Options& options) {
    auto clock = std::make_unique<eng::ManualClock>(options.dateWall, options.dateOffset);
    eng::ManualClock* frames = clock.get();
    eng::setClock(std::move(clock));
    static const int target = 0;
    eng::Director::instance().scheduler().schedule(&target, "redoubt::clock",
                                                   [frames](float dt) { frames->advance(dt); });
}

// The scripted input of --input; empty when none.
InputScript inputScript;

// The launch, then (with --level) straight to the level's loading screen.
bool launch(GameApplication& application, const Options& options, bool realTime) {
    // A window paces its frames by the clock, so only runs that step fixed frames (headless
    // or off-screen) can let the frames move the clock; a dated window moves from its date in
    // real time.
    if ((options.seeded || options.dated) && !realTime)
        runClockByFrames(options);
    else if (options.dated)
        eng::setClock(std::make_unique<eng::ShiftedClock>(options.dateWall, options.dateOffset));
    if (!application.applicationDidFinishLaunching()) return false;
    if (options.seeded) seedRandom(options.seed);
    if (!inputScript.events().empty()) inputScript.start();
    if (!realTime) waitForLoadsEveryFrame();
    if (options.level >= 0) {
        if (!openLevelOverMap(options.level, options.mode)) return false;
    }
    return true;
}

int runHeadless(int frames, const Options& options) {
    auto& director = eng::Director::instance();
    GameApplication application;
    if (!launch(application, options, false)) return 1;
    for (int i = 0; i < frames; ++i) director.step(float(director.getFrameInterval()));
    leaveGame();
    reportEnd();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    if (!options.ok) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!prepareFolders(options)) return 1;
    std::unique_ptr<BattleScript> script;
    if (!options.commands.empty()) {
        std::string error;
        script = BattleScript::load(options.commands, error);
        if (!script) {
            std::fprintf(stderr, "redoubt: %s\n", error.c_str());
            return 2;
        }
        script->install();
    }
    if (!options.input.empty() && !inputScript.load(options.input)) return 1;
    // A desktop has no host to pass the device identifier: it comes from --device-id or
    // $REDOUBT_DEVICE_ID, never from a constant.
    setDeviceID(desktopDeviceID(argc, argv));

#ifdef REDOUBT_WITH_SDL
    std::vector<const char*> args;
    for (const auto& a : options.desktop) args.push_back(a.c_str());
    eng::DesktopOptions desktop = eng::parseDesktopOptions(int(args.size()), args.data());
    if (!desktop.error.empty() || !desktop.rest.empty()) {
        std::fprintf(stderr, "redoubt: %s\n%s",
                     desktop.error.empty() ? ("unknown argument \"" + desktop.rest[0] + "\"").c_str()
                                           : desktop.error.c_str(),
                     kUsage);
        return 2;
    }
    if (options.headless && desktop.screenshot.empty())
        return runHeadless(desktop.frames > 0 ? desktop.frames : kHeadlessFrames, options);

    // The window is open before the launch; the launch names it and sets its mode.
    setWindowOpener([](const std::string& title, eng::Size, bool fullscreen) {
        if (SDL_Window* window = SDL_GetWindowFromID(1)) {
            SDL_SetWindowTitle(window, title.c_str());
            if (fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    });
    // Ending the application (the menu's back key, "exit", declining the agreement, the
    // windows that end the game) closes the window, as closing it by hand does; an
    // off-screen run has no window, so its frames stop as well.
    auto closeWindow = [] {
        eng::Director::instance().stopLoop();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    ApplicationExit::setCloser(closeWindow);
    std::unique_ptr<GameApplication> application;
    int status = eng::runDesktop(desktop, [&application, &options, &desktop] {
        application = std::make_unique<GameApplication>();
        return launch(*application, options, desktop.screenshot.empty());
    });
    setWindowOpener(nullptr);
    if (application) {
        leaveGame();
        reportEnd();
    }
    return status;
#else
    int frames = kHeadlessFrames;
    for (size_t i = 1; i < options.desktop.size(); ++i) {
        if (options.desktop[i] == "--frames" && i + 1 < options.desktop.size()) {
            frames = std::atoi(options.desktop[++i].c_str());
        } else {
            std::fprintf(stderr, "redoubt: this build has no desktop backend; \"%s\" needs it\n%s",
                         options.desktop[i].c_str(), kUsage);
            return 2;
        }
    }
    return runHeadless(frames > 0 ? frames : kHeadlessFrames, options);
#endif
}
