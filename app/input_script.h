#pragma once
// Scripted input: a file of events, one a line, fed into the game as the mouse and the
// keyboard are, so a run can be repeated exactly (screenshots, flow tests).
//
//     # a comment; blank lines are skipped
//     120 tap 640 360        # press and release at window pixel (640, 360)
//     130 down 100 200       # press, then moves while held, then release
//     131 move 120 200
//     132 up 140 200
//     150 wheel 640 360 -1   # wheel steps at a point, positive away from the user
//     200 key back           # press and release a key: back, space, enter, f1, a, 0 ...
//     210 text 1234          # type into the open text field (words joined by one space)
//
// FRAME counts from the first frame the script sees (0 is that frame). X and Y are window
// pixels from the top left; they are turned into world points as the mouse's are. The
// mouse is touch 0, and every press, move and release is also a mouse move, as on the
// desktop. Events of one frame are fed in file order at the start of that frame's timers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/types.h"

class InputScript {
public:
    enum class Kind { Tap, Down, Move, Up, Wheel, Key, Text };
    struct Event {
        uint64_t frame = 0;
        Kind kind = Kind::Tap;
        eng::Vec2 pixel;  // window pixels, top left origin
        float wheel = 0;  // wheel steps
        eng::KeyCode key = eng::KeyCode::None;
        std::string text;  // typed text
    };

    // Reads a script's text; false with `error` naming the line and the problem.
    static bool parse(const std::string& text, std::vector<Event>& out, std::string& error);
    // Reads the file; false, with one log line naming the file and the problem, when it
    // cannot be read or a line is bad (nothing is fed then).
    bool load(const std::string& path);
    void setEvents(std::vector<Event> events);
    const std::vector<Event>& events() const { return events_; }

    // Feeds the events of `frame` (counted from the script's start) to the director's
    // event dispatcher.
    void feed(uint64_t frame);
    // Feeds the script from the director's next frame on, one frame at a time, through a
    // timer of the director's scheduler; the script must outlive the run.
    void start();
    void stop();

private:
    void feedOne(const Event& e);

    std::vector<Event> events_;
    size_t next_ = 0;
    uint64_t startFrame_ = 0;
};
