#pragma once
// The desktop entry: a window with the frame loop, or frames drawn off-screen into a PNG.
//
//     int main(int argc, char** argv) {
//         eng::DesktopOptions options = eng::parseDesktopOptions(argc, argv);
//         return eng::runDesktop(options, [] { /* set up, run the first scene */ return true; });
//     }
//
// Options: `--frames N` stops after N frames; `--screenshot FILE` draws off-screen with
// SDL's software renderer (no display needed), steps N frames (1 when not given) with the
// fixed frame interval, and writes the last one to FILE as a PNG; `--fullscreen` fills the
// screen; `--size WxH` sets the window (1366x768 by default). Arguments that are not these
// are left in `rest` for the game.
//
// The window's loop: events become input (engine/sdl/sdl_input.h), the real time since the
// last frame (at most a quarter of a second) goes to `Director::step`, the frame is shown,
// and the loop waits out the rest of the frame interval (1/60 s unless the game sets
// another). Minimising the window sends the application's background notification and
// stops the frames; restoring it sends the foreground notification, and the time spent
// minimised is not fed to the director. Resizing the window changes the frame size.
//
// Both ways decode texture pixels, so the start function's images are drawable. The window
// plays sound through SDL2_mixer when there is an audio device; screenshots stay silent
// (the headless recorder) so that they are the same on every machine.
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct DesktopOptions {
    int frames = 0;  // 0: until the window closes (off-screen: 1)
    std::string screenshot;
    bool fullscreen = false;
    int width = 1366, height = 768;
    std::string title = "Redoubt";
    std::vector<std::string> rest;
    std::string error;  // why the arguments were refused; empty when they were fine
};

DesktopOptions parseDesktopOptions(int argc, const char* const* argv);

// Called once SDL and the engine are ready; builds and runs the first scene. False stops.
using DesktopStart = std::function<bool()>;

// The process's exit status: 0 when the loop ended normally (and the screenshot was
// written), 1 otherwise (with a log line).
int runDesktop(const DesktopOptions& options, const DesktopStart& start);
// Off-screen frames into a PNG, as `--screenshot` does.
int runOffscreen(const DesktopOptions& options, const DesktopStart& start);

}  // namespace eng
