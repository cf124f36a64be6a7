/*
 * Brings the game up and reacts when the platform sends it to the background or back. The
 * constructor hooks the platform handlers; applicationDidFinishLaunching then runs the launch
 * steps in a fixed order and hands the first scene to the director. Going to the background stops
 * the loop and sound and saves the player data, and returning restarts them. The window opener and
 * the static launch settings have to be set before the launch, which reads them once.
 */
#include "app/game_application.h"

#include <algorithm>

#include "app/board_seams.h"
#include "app/first_screen.h"
#include "app/main_thread_func.h"
#include "app/registration.h"
#include "app/splash_scene.h"
#include "board/level_params.h"
#include "board/score_by_time.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/debug_ids.h"
#include "markup/language.h"
#include "markup/launch_macros.h"
#include "markup/macros.h"
#include "markup/param_collection_file.h"
#include "markup/random.h"
#include "markup/resources.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "services/achievements.h"
#include "services/analytics.h"
#include "services/play_servises.h"
#include "units/hero_exp.h"

namespace {

// A function-local static is built on first use, so the opener can be set or cleared whatever
// order the globals of different files are initialised in.
WindowOpener& windowOpener() {
    static WindowOpener opener;
    return opener;
}

// The launch settings a command line or a test gave, and the program's window hook, go
// with a reset process.
const eng::ProcessStateReset resetLaunchSettings([] {
    GameApplication::gamePath.clear();
    GameApplication::isTestDevice = false;
    windowOpener() = nullptr;
});

// The desktop window of builds that open one, in points.
constexpr eng::Size kDesktopWindow{1366, 768};

// The audio settings live in the player data and nowhere else here: each getter reads it when
// called, and each setter writes it. Until something is stored, both channels are on, with sound
// at 1.0 and music at 0.3.
void installAudioPersistence() {
    callback_isSoundEnabled([] { return UserData::shared().get<bool>("sound_enabled", true); });
    callback_setSoundEnabled([](bool on) { UserData::shared().write("sound_enabled", on); });
    callback_isMusicEnabled([] { return UserData::shared().get<bool>("music_enabled", true); });
    callback_setMusicEnabled([](bool on) { UserData::shared().write("music_enabled", on); });
    callback_getSoundVolume([] { return UserData::shared().get<float>("sound_volume", 1.0f); });
    callback_setSoundVolume([](float v) { UserData::shared().write("sound_volume", v); });
    callback_getMusicVolume([] { return UserData::shared().get<float>("music_volume", 0.3f); });
    callback_setMusicVolume([](float v) { UserData::shared().write("music_volume", v); });
}

void sendAppOpened() {
    ParamCollection event;
    event.set("event", "App_Opened");
    facebook::logEvent(event);
    appsflyer::logEvent(event);
    firebase::logEvent(event);
}

}  // namespace

GameApplication::GameApplication() {
    for (const auto& id : builtInTestDevices()) addTestDevice(id);
    auto& platform = eng::Platform::instance();
    platform.setBackgroundHandler([this] { applicationDidEnterBackground(); });
    platform.setForegroundHandler([this] { applicationWillEnterForeground(); });
}

GameApplication::~GameApplication() {
    // The handlers capture this object, so they are cleared before it goes. At shutdown the
    // platform may already be gone, and then there is nothing to clear.
    if (auto* platform = eng::Platform::current()) {
        platform->setBackgroundHandler(nullptr);
        platform->setForegroundHandler(nullptr);
    }
}

bool GameApplication::applicationDidFinishLaunching() {
    seedRandom(uint64_t(eng::activeClock().wallSeconds()));
    installRandomIntoEngine();
    MainThreadFunc::shared();
    configurePath();
    applyConfigurations();

    // Singletons go in reverse order of creation, and the fuel clock writes player data when
    // it goes: the player data is created first so that it outlives the clock.
    UserData::shared().setHeroSelectionLimits({Config::shared().get<int>("heroesCountSelectMin"),
                                               Config::shared().get<int>("heroesCountSelectMax")});
    ScoreByTime::shared();
    LevelParams::shared();
    Achievements::shared();
    Language::shared();

    // isTestDevice only adds this device's own identifier; the built-in ones were registered by
    // the constructor.
    if (isTestDevice) addTestDevice(getDeviceID());
    setTestModeActive(Config::shared().get<bool>("startInTestMode"));
    installAudioPersistence();
    createWindow();
    setDesignResolution();
    loadXmlValues();
    registration();
    installBoardSeams();
    installMetaSeams();
    linkPlugins();

    MetricaEvents::instance().initialize();
    MetricaEvents::instance().checkonDaysPassed();
    if (Config::shared().get<bool>("useLeaderboards")) PlayServises::init(true);
    sendAppOpened();

    // The splash is optional: when its file is absent or its scene cannot be built, the main menu
    // becomes the first scene.
    if (eng::FileService::instance().exists(kSplashFile)) firstScene_ = SplashScene::create();
    if (!firstScene_) firstScene_ = mainMenuScene();
    if (firstScene_) eng::Director::instance().runWithScene(firstScene_);

    HeroExp::shared();
    return true;
}

void GameApplication::configurePath() {
    auto& files = eng::FileService::instance();
    // Starting over from one empty entry keeps a repeated call from expanding paths that were
    // already expanded.
    files.setSearchPaths({""});
    const std::string& language = Language::shared().currentLanguage();
    const std::string& gameFolder = gamePath.empty() ? kGameFolder : gamePath;
    std::vector<std::string> paths;
    // With gamePath "mods" and language "en", the single empty entry becomes "mods", "en" and the
    // empty entry, in that order.
    for (const auto& p : files.getSearchPaths()) {
        paths.push_back(joinPath(p, gameFolder));
        paths.push_back(joinPath(p, language));
        paths.push_back(p);
    }
    files.setSearchPaths(paths);
}

void GameApplication::applyConfigurations() {
    // The defaults go in first because the next line already reads a configuration value.
    applyConfigurationDefaults();
    SmartScene::setOpacityBackLayer(Config::shared().get<int>("SmartSceneOpacityBackLayer"));
}

void GameApplication::loadXmlValues() {
    defineContentMacros();
}

// The advertising networks are chosen by the advertising facade once it exists.
void GameApplication::linkPlugins() {}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::instance().stopLoop();
    AudioEngine::shared().pauseAllEffects();
    AudioEngine::shared().pauseBackgroundMusic();
    // Comes before the save below, so that anything it puts into the player data is part of that
    // save.
    ScoreByTime::shared().savetime();
    // Progress is otherwise saved only at commit points; a process killed in the background
    // must not lose what was played since the last one.
    UserData::shared().save();
    // Listeners are told last; player data they change in response is not covered by the save
    // above.
    eng::Director::instance().eventDispatcher().dispatchCustom("appDidEnterBackground");
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::instance().startLoop();
    AudioEngine::shared().resumeAllEffects();
    AudioEngine::shared().resumeBackgroundMusic();
    // The counterpart of the savetime call made on the way to the background.
    ScoreByTime::shared().checktime();
    eng::Director::instance().eventDispatcher().dispatchCustom("appWillEnterForeground");
}

void setWindowOpener(WindowOpener opener) {
    windowOpener() = std::move(opener);
}

void createWindow() {
    std::string title = Language::shared().string("window_title");
    // The current global serves as the default, so a player without a stored choice keeps the mode
    // set before launch.
    g_isFullscreenMode = UserData::shared().get<bool>("fullscreen", g_isFullscreenMode);
    // Without an opener no window is opened here, but the frame interval is still set.
    if (windowOpener()) windowOpener()(title, kDesktopWindow, g_isFullscreenMode);
    eng::Director::instance().setFrameInterval(1.0 / 60);
}

// Mode "byheight" fixes the height at 768 and derives the width: a 1920 x 1080 frame gives about
// 1365 x 768. Any other mode clamps the frame's width to 1024..1136 and derives the height: the
// same frame gives 1136 x 639, and 800 x 600 gives 1024 x 768.
eng::Size designSizeForFrame(eng::Size frame, const std::string& mode) {
    // A frame without height (or width) has no aspect ratio; laying out for the desktop
    // window's shape keeps every later division finite.
    float aspect = frame.width > 0 && frame.height > 0 ? frame.width / frame.height
                                                       : kDesktopWindow.width / kDesktopWindow.height;
    if (mode == "byheight") return eng::Size(aspect * 768, 768);
    float width = std::clamp(frame.width, 1024.0f, 1136.0f);
    return eng::Size(width, width / aspect);
}

// Reads the director's frame size, so the launch calls it after createWindow.
void setDesignResolution() {
    auto& director = eng::Director::instance();
    eng::Size design = designSizeForFrame(director.getFrameSize(), Config::shared().get("designresolution"));
    director.setDesignResolution(design, eng::ResolutionPolicy::ShowAll);
}

std::string joinPath(const std::string& base, const std::string& part) {
    // An empty base must not add the slash, or "en" would turn into the absolute path "/en".
    if (base.empty()) return part;
    return base + "/" + part;
}
