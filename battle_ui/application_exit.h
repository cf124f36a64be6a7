#pragma once
// Ending the application from a window ("quit_game", the close question).
//
// The background reaction runs first, so the player data is saved as when the player
// leaves the game; then the installed closer ends the run (the desktop closes its window).
// Without a closer the game loop stops, which ends a headless run.
#include <functional>

class ApplicationExit {
public:
    using Closer = std::function<void()>;
    static void setCloser(Closer closer);
    static void end();
    // How often `end` ran (tests read it).
    static int endCount();
};
