#pragma once
// The application: the launch sequence and the background and foreground reactions.
//
// The launch order is binding, since later steps read what earlier ones stored: random
// seed, main-thread runner, search paths (which need the language), configuration and its
// macros, player data and the process-wide services, test mode, audio persistence, window,
// design resolution, sound macros, factory types, advertising, analytics, first scene.
#include <functional>
#include <string>

#include "engine/scene.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"

class GameApplication {
public:
    // When non-empty, replaces the game folder in the search paths.
    static inline std::string gamePath;
    // When set, the device's own identifier is registered as a test device at launch.
    static inline bool isTestDevice = false;

    // Registers the built-in test devices and takes the platform's background and
    // foreground notifications.
    GameApplication();
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Runs the launch sequence; the first scene is handed to the director.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    void configurePath();
    void applyConfigurations();
    void loadXmlValues();
    void linkPlugins();

    // The first scene chosen at launch (kept for tools and tests).
    eng::Scene* firstScene() const { return firstScene_.get(); }

private:
    IntrusivePtr<eng::Scene> firstScene_;
};

// Opens the desktop window when the entry point installed a window opener (desktop builds);
// reads the window mode from the player data and sets the frame interval to 1/60 s.
void createWindow();
// The desktop window opener: title, size in points, full screen.
using WindowOpener = std::function<void(const std::string& title, eng::Size size, bool fullscreen)>;
void setWindowOpener(WindowOpener opener);

// Sets the design resolution from the device frame; the design area has the frame's aspect
// ratio and is shown whole.
void setDesignResolution();
// The design size for a frame of W x H pixels in the given "designresolution" mode.
eng::Size designSizeForFrame(eng::Size frame, const std::string& mode);

// The search paths for a language and game folder: each entry P becomes P/game folder,
// P/language, P.
std::string joinPath(const std::string& base, const std::string& part);
