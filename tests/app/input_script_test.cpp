// The scripted input of `redoubt --input FILE`: its lines, and the events they become on
// the frames they name.
#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

#include "app/input_script.h"
#include "engine/director.h"
#include "engine/service.h"
#include "engine/text_field.h"
#include "tests/app/redoubt_run_fixture.h"

namespace {

using Kind = InputScript::Kind;

// The script has eleven lines, of which the comment and the blank one yield nothing, so nine
// events remain. The tap of frame 5 is written first but comes out at index 3, behind the events
// of frames 3 and 4.
TEST(InputScriptTest, EveryEventLineReadsAsItsEvent) {
    std::vector<InputScript::Event> events;
    std::string error;
    ASSERT_TRUE(
        InputScript::parse("# a run\n\n"
                           "5 tap 10 20\n"
                           "3 down 1.5 2   # pressed\n"
                           "3 move 4 5\n"
                           "4 up 6 7\n"
                           "6 wheel 8 9 -2\n"
                           "7 key back\n"
                           "7 key F1\n"
                           "7 key space\n"
                           "8 text open   sesame  # typed\n",
                           events, error))
        << error;
    ASSERT_EQ(events.size(), 9u);
    // In frame order; one frame's events keep their file order.
    EXPECT_EQ(events[0].kind, Kind::Down);
    EXPECT_EQ(events[0].frame, 3u);
    EXPECT_FLOAT_EQ(events[0].pixel.x, 1.5f);
    EXPECT_EQ(events[1].kind, Kind::Move);
    EXPECT_EQ(events[2].kind, Kind::Up);
    EXPECT_EQ(events[3].kind, Kind::Tap);
    EXPECT_FLOAT_EQ(events[3].pixel.y, 20);
    EXPECT_EQ(events[4].kind, Kind::Wheel);
    EXPECT_FLOAT_EQ(events[4].wheel, -2);
    EXPECT_EQ(events[5].key, eng::KeyCode::Back);
    EXPECT_EQ(events[6].key, eng::KeyCode::F1);
    EXPECT_EQ(events[7].key, eng::KeyCode::Space);
    EXPECT_EQ(events[8].kind, Kind::Text);
    // The run of three blanks becomes one, and the trailing blanks and the comment are cut off.
    EXPECT_EQ(events[8].text, "open sesame");
}

TEST(InputScriptTest, ABadLineIsRefusedWithItsNumberAndNothingIsKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 tap 1 2\nx tap 1 2\n", "line 2 wants FRAME EVENT ..."},
        {"-1 tap 1 2\n", "line 1 wants FRAME EVENT ..."},
        {"1 poke 1 2\n", "line 1 has no event \"poke\""},
        {"1 tap 1\n", "line 1 wants FRAME tap X Y"},
        {"1 down 1 y\n", "line 1 wants FRAME down X Y"},
        {"1 wheel 1 2\n", "line 1 wants FRAME wheel X Y DY"},
        {"1 key\n", "line 1 names no key"},
        {"1 key nosuchkey\n", "line 1 names no key"},
        {"1 text   # nothing\n", "line 1 wants FRAME text STRING"},
    };
    for (const auto& [text, message] : cases) {
        // Starts with one event in the list, so a size of 1 afterwards proves that a failed parse
        // neither clears the caller's list nor adds to it.
        std::vector<InputScript::Event> events(1);
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, events, error)) << text;
        EXPECT_EQ(error, message) << text;
        EXPECT_EQ(events.size(), 1u) << text;
    }
}

// Listens for touches, the wheel and keys and logs them as text that starts with the director's
// frame number, such as "3 moved 30,10". One comparison of the log then checks kind, frame,
// position and order together.
class InputScriptFeed : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        auto& director = eng::Director::instance();
        // Frame and design area have the same size, so the scale is 1 and positions differ in the
        // direction of y alone: a window y of 90 becomes 100 - 90 = 10.
        director.setFrameSize({200, 100});
        director.setDesignResolution({200, 100}, eng::ResolutionPolicy::ShowAll);
        auto touches = eng::TouchOneByOneListener::create();
        touches->onBegan = [this](const eng::Touch& t) {
            record("began", t.location);
            return true;
        };
        touches->onMoved = [this](const eng::Touch& t) { record("moved", t.location); };
        touches->onEnded = [this](const eng::Touch& t) { record("ended", t.location); };
        auto mouse = eng::MouseListener::create();
        mouse->onScroll = [this](const eng::MouseEvent& e) {
            // The amount goes into the name, so a wheel event of 1 is logged as "scroll1".
            record("scroll" + std::to_string(int(e.scrollY)), e.location);
        };
        auto keys = eng::KeyboardListener::create();
        keys->onPressed = [this](eng::KeyCode k) {
            log.push_back(frame() + " press " + std::to_string(int(k)));
        };
        director.eventDispatcher().addListener(touches, 1);
        director.eventDispatcher().addListener(mouse, 1);
        director.eventDispatcher().addListener(keys, 1);
    }
    void TearDown() override { eng::resetProcessState(); }

    // Read at the moment of delivery, so the log shows the frame on which an event really arrived.
    std::string frame() { return std::to_string(eng::Director::instance().getFrameCount()); }
    void record(const std::string& what, eng::Vec2 at) {
        log.push_back(frame() + " " + what + " " + std::to_string(int(at.x)) + "," +
                      std::to_string(int(at.y)));
    }

    std::vector<std::string> log;
};

TEST_F(InputScriptFeed, EventsArriveOnTheirFrameAsTheMouseWithWindowPixelsFromTheTopLeft) {
    auto& director = eng::Director::instance();
    // Moves the director's count to 1 before the script starts. Script frame 0 is therefore logged
    // as frame 1, and script frame 4 as frame 5.
    director.step(0.1f);  // the script counts from the frame it starts on
    InputScript script;
    std::vector<InputScript::Event> events;
    std::string error;
    ASSERT_TRUE(
        InputScript::parse("0 tap 10 10\n2 down 20 90\n2 move 30 90\n3 up 40 90\n3 wheel 50 50 1\n"
                           "4 key enter\n5 text 42\n",
                           events, error));
    eng::RefPtr<eng::TextField> field = eng::TextField::create("", "Arial", 20);
    // Gives the field the keyboard; the text event needs a field that takes it.
    field->attachWithIME();
    script.setEvents(events);
    script.start();
    // Seven steps cover script frames 0 to 6, one more than the last event needs.
    for (int i = 0; i < 7; ++i) director.step(0.1f);
    script.stop();
    // Typed text goes to the field with the keyboard.
    EXPECT_EQ(field->getText(), "42");
    // The frame of 200 x 100 shows the world as it is, y up.
    const int enter = int(eng::KeyCode::Enter);
    // The tap gives a began and an ended entry on the same frame. Its window point 10,10 lies at
    // 10,90 in the world. The typed text has no entry, because no listener here records it.
    EXPECT_EQ(log, (std::vector<std::string>{"1 began 10,90", "1 ended 10,90", "3 began 20,10",
                                             "3 moved 30,10", "4 ended 40,10", "4 scroll1 50,50",
                                             "5 press " + std::to_string(enter)}));
}

// The game refuses a script it cannot read whole, naming the file and the line.
TEST_F(RedoubtRun, AnInputScriptThatCannotBeReadStopsTheGameWithOneLine) {
    std::ofstream(folder_ / "bad.txt") << "10 tap 1 2\n11 poke 1 2\n";
    const std::pair<std::string, std::string> cases[] = {
        {(folder_ / "bad.txt").string(), "line 2 has no event \"poke\""},
        {(folder_ / "missing.txt").string(), "cannot be read"},
    };
    for (const auto& [file, problem] : cases) {
        RunResult run = redoubt("--headless --frames 2 --input " + file);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("input script \"" + file + "\": " + problem), std::string::npos) << run.out;
        // The closing report about frames and the running scene must be absent, so the refusal
        // ends the run before that point.
        EXPECT_EQ(run.out.find("frames, running scene"), std::string::npos) << run.out;
    }
}

}  // namespace
