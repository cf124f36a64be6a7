// Mouse and keyboard events made by hand, as SDL would deliver them, and what the
// engine's listeners hear.
#include "engine/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/service.h"

namespace {

// Feeds hand-built SDL events to an eng::SdlInput and checks what comes out of the engine's event
// dispatcher. SetUp resets the process, registers a touch, a keyboard and a mouse listener, and
// creates the input last. The helpers fill in an SDL_Event and pass it straight to handle(), so
// nothing goes through SDL's own queue. The listeners turn what they hear into short strings in
// one shared list, which a test then compares whole. The modifier keys are the exception: they are
// set in SDL's global state, which TearDown clears again.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        // SDL keeps modifiers globally. A Ctrl left over from an earlier test would turn a wheel
        // event into a pinch, and a Shift would add a second touch.
        SDL_SetModState(KMOD_NONE);
        // Frame and design size are equal, so the scale is 1 and a point changes by the y flip
        // alone: frame (10, 90) is world (10, 10).
        director().setFrameSize({200, 100});
        director().setDesignResolution({200, 100}, eng::ResolutionPolicy::ShowAll);
        auto all = eng::TouchAllAtOnceListener::create();
        // Builds the callback for one phase. The inner lambda copies the pointer to a string
        // literal, which outlives the listener. Coordinates are cut to whole numbers.
        auto note = [this](const char* phase) {
            return [this, phase](const std::vector<const eng::Touch*>& ts) {
                for (const eng::Touch* t : ts)
                    heard.push_back(std::string(phase) + " " + std::to_string(t->id) + " " +
                                    std::to_string(int(t->location.x)) + "," +
                                    std::to_string(int(t->location.y)));
            };
        };
        all->onBegan = note("began");
        all->onMoved = note("moved");
        all->onEnded = note("ended");
        all->onCancelled = note("cancelled");
        director().eventDispatcher().addListener(all, 1);
        auto keys = eng::KeyboardListener::create();
        keys->onPressed = [this](eng::KeyCode k) { heard.push_back("pressed " + std::to_string(int(k))); };
        keys->onReleased = [this](eng::KeyCode k) { heard.push_back("released " + std::to_string(int(k))); };
        director().eventDispatcher().addListener(keys, 1);
        auto mouse = eng::MouseListener::create();
        mouse->onScroll = [this](const eng::MouseEvent& e) {
            heard.push_back("scroll " + std::to_string(int(e.scrollY)) + " at " +
                            std::to_string(int(e.location.x)));
        };
        director().eventDispatcher().addListener(mouse, 1);
        input.emplace(director(), director().eventDispatcher());
    }
    void TearDown() override {
        // The input was built on the director and its dispatcher, so it goes before the state they
        // belong to is reset.
        input.reset();
        SDL_SetModState(KMOD_NONE);
        eng::resetProcessState();
    }
    eng::Director& director() { return eng::Director::instance(); }

    // Frame pixels: origin top left, y down.
    void button(bool down, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        input->handle(e);
    }
    void move(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        input->handle(e);
    }
    void wheel(float dy, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = dy;
        e.wheel.y = int(dy);
        // The amount keeps its sign and the flag alone says that the system has reversed it, so
        // wheel(1, true) has to arrive as a scroll of -1.
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        input->handle(e);
    }
    void key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        input->handle(e);
    }

    // Made after the reset, so it holds the fresh director.
    std::optional<eng::SdlInput> input;
    // The three listeners append here in order of arrival, so comparing the whole list also
    // catches extra or misplaced events.
    std::vector<std::string> heard;
};

TEST_F(SdlInputTest, MouseButtonsAreOneTouchInWorldPoints) {
    button(true, 10, 90);
    move(20, 80);
    button(true, 20, 80, SDL_BUTTON_RIGHT);  // a second button is the same touch
    // The right button is still down, so the touch goes on and the next move is still heard. It
    // ends with the last button released.
    button(false, 20, 80, SDL_BUTTON_LEFT);
    move(30, 70);
    button(false, 30, 70, SDL_BUTTON_RIGHT);
    move(40, 60);  // no button: a mouse move only
    EXPECT_EQ(heard,
              (std::vector<std::string>{"began 0 10,10", "moved 0 20,20", "moved 0 30,30", "ended 0 30,30"}));
}

TEST_F(SdlInputTest, WheelScrollsAtTheMouseAwayFromTheUserWhateverTheSystemSetting) {
    // The wheel helper sets no position, so the x of 50 in the result comes from this move.
    move(50, 50);
    wheel(1);
    wheel(1, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"scroll 1 at 50", "scroll -1 at 50"}));
}

// The touches start 100 to either side of the mouse at x 100, at 0 and 200. One notch up spreads
// them to 110, at -10 and 210, and one down brings them back. They use ids 1 and 2, not the mouse
// touch's 0.
TEST_F(SdlInputTest, CtrlWheelPinchesTwoTouchesAroundTheMouseUntilCtrlIsReleased) {
    move(100, 50);
    SDL_SetModState(KMOD_LCTRL);
    wheel(1);
    wheel(-1);
    EXPECT_TRUE(input->pinching());
    // An event handed directly to handle() does not change SDL's modifier state, so the state is
    // cleared by hand before the key release is sent.
    SDL_SetModState(KMOD_NONE);
    key(SDLK_LCTRL, false);
    EXPECT_FALSE(input->pinching());
    std::vector<std::string> touches(heard.begin(), heard.end());
    // Drops key releases, matched by their prefix. A scroll line would stay in and fail the
    // comparison, so Ctrl with the wheel must not scroll as well.
    std::erase_if(touches, [](const std::string& s) { return s.rfind("released", 0) == 0; });
    EXPECT_EQ(touches,
              (std::vector<std::string>{"began 1 0,50", "began 2 200,50", "moved 1 -10,50", "moved 2 210,50",
                                        "moved 1 0,50", "moved 2 200,50", "ended 1 0,50", "ended 2 200,50"}));
}

// The middle of the 200 x 100 view is (100, 50), so a touch at x 80 is mirrored to 200 - 80 = 120,
// and one at 70 to 130.
TEST_F(SdlInputTest, ShiftDragMirrorsASecondTouchThroughTheMiddle) {
    SDL_SetModState(KMOD_LSHIFT);
    button(true, 80, 50);
    move(70, 50);
    button(false, 70, 50);
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 80,50", "began 1 120,50", "moved 0 70,50",
                                               "moved 1 130,50", "ended 0 70,50", "ended 1 130,50"}));
}

TEST_F(SdlInputTest, LosingFocusCancelsTheTouchDown) {
    button(true, 10, 90);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input->handle(e);
    button(false, 10, 90);  // the release after the cancel is nobody's
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 10,10", "cancelled 0 10,10"}));
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyAndHeldKeysDoNotRepeat) {
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, true, true);
    key(SDLK_ESCAPE, false);
    key(SDLK_CAPSLOCK, true);  // not an engine key
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed " + std::to_string(int(eng::KeyCode::Back)),
                                               "released " + std::to_string(int(eng::KeyCode::Back))}));
}

// Letters, digits and function keys are checked at both ends of their ranges. Escape and the Back
// key share one code, and a key without an engine code gives None.
TEST(SdlKeyCodes, KeysMapToTheEngineCodes) {
    struct Case {
        SDL_Keycode sdl;
        eng::KeyCode engine;
    } cases[] = {
        {SDLK_ESCAPE, eng::KeyCode::Back},  {SDLK_AC_BACK, eng::KeyCode::Back},
        {SDLK_a, eng::KeyCode::A},          {SDLK_z, eng::KeyCode::Z},
        {SDLK_0, eng::KeyCode::Digit0},     {SDLK_9, eng::KeyCode::Digit9},
        {SDLK_F1, eng::KeyCode::F1},        {SDLK_F12, eng::KeyCode::F12},
        {SDLK_RETURN, eng::KeyCode::Enter}, {SDLK_LEFT, eng::KeyCode::Left},
        {SDLK_RSHIFT, eng::KeyCode::Shift}, {SDLK_LCTRL, eng::KeyCode::Ctrl},
        {SDLK_MENU, eng::KeyCode::Menu},    {SDLK_CAPSLOCK, eng::KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::keyCodeOf(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);
}

}  // namespace
