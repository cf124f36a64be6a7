/*
 * Parses the command line and runs the game either in a window or off-screen. `runDesktop`
 * chooses: a bad option ends it, a screenshot path hands over to `runOffscreen`, and otherwise it
 * opens a window, hooks up platform services and loops over events and director steps. Both runs
 * call `start` with the renderer already set on the director, and return 0 on success and 1
 * otherwise. Teardown detaches the renderer and the handlers before the SDL objects they use are
 * destroyed.
 */
#include "engine/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_text_input.h"
#include "engine/texture.h"

namespace eng {

namespace {

// In seconds; caps the step after a stall, so a 3 second hang advances the game by 0.25.
constexpr double kLongestFrame = 0.25;

bool parseInt(std::string_view s, int& out) {
    // The whole text has to be a number: "12px" stops at the p and fails. `out` may have been
    // written even then.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parseSize(std::string_view s, int& w, int& h) {
    // "1280x720" splits at the first x into 1280 and 720; without an x nothing is parsed.
    size_t x = s.find('x');
    return x != std::string_view::npos && parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) &&
           w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

// Only web and mail addresses leave the game: a content file must not be able to start
// local programs or open local files through the system's URL handler.
bool openableUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (url.compare(0, std::char_traits<char>::length(scheme), scheme) == 0) return true;
    return false;
}

// SDL is started and stopped around one run.
struct SdlSession {
    bool ok;
    explicit SdlSession(Uint32 flags) : ok(SDL_Init(flags) == 0) {
        if (!ok) log(std::string("SDL cannot start: ") + SDL_GetError());
    }
    ~SdlSession() { SDL_Quit(); }
};

}  // namespace

DesktopOptions parseDesktopOptions(int argc, const char* const* argv) {
    DesktopOptions o;
    for (int i = 1; i < argc; ++i) {
        // Options that take a value step `i` past it. As the last argument they fall through to
        // the "wants a value" branch, and unknown arguments are kept in `rest`.
        std::string_view a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--frames" && hasValue) {
            if (!parseInt(argv[++i], o.frames) || o.frames < 0)
                o.error = "--frames wants a count, not \"" + std::string(argv[i]) + "\"";
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--size" && hasValue) {
            if (!parseSize(argv[++i], o.width, o.height))
                o.error = "--size wants WIDTHxHEIGHT, not \"" + std::string(argv[i]) + "\"";
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--frames" || a == "--screenshot" || a == "--size") {
            o.error = std::string(a) + " wants a value";
        } else {
            o.rest.emplace_back(a);
        }
    }
    return o;
}

int runOffscreen(const DesktopOptions& options, const DesktopStart& start) {
    // No subsystem is asked for, so this works without a display.
    SdlSession sdl(0);
    if (!sdl.ok) return 1;
    std::unique_ptr<OffscreenCanvas> canvas = OffscreenCanvas::create(options.width, options.height);
    if (!canvas) return 1;
    Director& director = Director::instance();
    director.setFrameSize(canvas->size());
    TextureCache::instance().setDecodePixels(true);
    // Stays 1 unless `start` succeeds and the screenshot, if one is wanted, is written.
    int status = 1;
    {
        SdlRenderer renderer(canvas->renderer());
        director.setRenderer(&renderer);
        if (start()) {
            // A count of 0 means no limit in a window, but one frame here.
            int frames = std::max(1, options.frames);
            // Steps by the nominal interval instead of the clock, so the step does not depend on
            // how fast frames are drawn.
            for (int i = 0; i < frames; ++i) director.step(float(director.getFrameInterval()));
            if (options.screenshot.empty() || canvas->writePng(options.screenshot)) status = 0;
        }
        director.setRenderer(nullptr);
    }
    return status;
}

int runDesktop(const DesktopOptions& options, const DesktopStart& start) {
    if (!options.error.empty()) {
        log(options.error);
        return 1;
    }
    if (!options.screenshot.empty()) return runOffscreen(options, start);

    // Declared before the window and renderer, so that `SDL_Quit` runs after both are destroyed
    // below.
    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!sdl.ok) {
        log("There is no display here; --screenshot FILE draws off-screen instead.");
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        log(std::string("Cannot open a window: ") + SDL_GetError());
        return 1;
    }
    SDL_Renderer* target =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!target) target = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!target) {
        log(std::string("Cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }

    Director& director = Director::instance();
    Platform& platform = Platform::instance();
    // Asks the renderer for its real output size, as the window may not have the size asked for;
    // also used after each resize.
    auto frameSize = [&] {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(target, &w, &h);
        director.setFrameSize(Size(float(w), float(h)));
    };
    frameSize();
    TextureCache::instance().setDecodePixels(true);
    if (auto audio = MixerAudioBackend::open()) AudioPlayer::instance().setBackend(std::move(audio));
    platform.setMessageBoxHandler([window](const std::string& title, const std::string& text) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window);
    });
    platform.setUrlHandler([](const std::string& url) {
        if (!openableUrl(url))
            log("Not opening \"" + url + "\": only web and mail addresses are opened");
        else if (SDL_OpenURL(url.c_str()) != 0)
            log("Cannot open \"" + url + "\": " + SDL_GetError());
    });

    int status = 1;
    {
        // The scope ends the renderer wrapper and the input before the SDL renderer and window are
        // destroyed below.
        SdlRenderer renderer(target);
        SdlInput input(director, director.eventDispatcher());
        installSdlTextInput();
        director.setRenderer(&renderer);
        if (start()) {
            status = 0;
            Clock& clock = activeClock();
            double last = clock.monotonicSeconds();
            bool quit = false, minimised = false;
            // `frame` advances only after a step, so time spent minimised uses up none of a
            // `--frames` limit.
            for (int frame = 0; !quit && (options.frames == 0 || frame < options.frames);) {
                SDL_Event e;
                // While minimised, waits up to 100 ms for an event instead of spinning.
                while (!quit && (minimised ? SDL_WaitEventTimeout(&e, 100) : SDL_PollEvent(&e))) {
                    if (e.type == SDL_QUIT) quit = true;
                    if (e.type == SDL_WINDOWEVENT) {
                        // The flag pairs the notifications: repeated events of one kind are
                        // ignored until the other has come.
                        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
                            minimised = true;
                            platform.notifyDidEnterBackground();
                        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                                   minimised) {
                            minimised = false;
                            platform.notifyWillEnterForeground();
                            // Restarts the frame timer so that the time away is not counted.
                            last = clock.monotonicSeconds();
                        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                            frameSize();
                        }
                    }
                    // Text input gets the first look; what it takes does not reach `input`.
                    if (!handleSdlTextInput(e)) input.handle(e);
                }
                if (quit || minimised) continue;
                double now = clock.monotonicSeconds();
                float dt = float(std::clamp(now - last, 0.0, kLongestFrame));
                last = now;
                director.step(dt);
                SDL_RenderPresent(target);
                ++frame;
                double spent = clock.monotonicSeconds() - now;
                // `spent` includes any wait inside present. An interval of 0.0167 with 0.004 spent
                // leaves 0.0127, a sleep of 12 ms; with a millisecond or less left the loop goes
                // straight on.
                double rest = director.getFrameInterval() - spent;
                if (rest > 0.001) SDL_Delay(Uint32(rest * 1000));
            }
        }
        director.setRenderer(nullptr);
        uninstallSdlTextInput();
    }
    AudioPlayer::instance().setBackend(nullptr);
    // This handler holds `window`, so it goes before the window does.
    platform.setMessageBoxHandler(nullptr);
    platform.setUrlHandler(nullptr);
    SDL_DestroyRenderer(target);
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace eng
