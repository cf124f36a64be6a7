/*
 * Turns a text script of input events into calls on the engine's event dispatcher and text input.
 * load reads a file and passes it through parse, which checks every line and sorts the events by
 * frame; setEvents stores the result and rewinds. start schedules a callback that hands feed the
 * number of frames since the start, and feed plays the events that have come due. next_ marks the
 * first event not yet fed, which is why the list has to stay sorted by frame.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/director.h"
#include "engine/text_field.h"
#include "markup/key_codes.h"
#include "markup/log.h"

namespace {

// The whole word has to be consumed, so "12px" is refused and not read as 12.
bool parseNumber(const std::string& word, float& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// The target is unsigned, so a frame with a minus sign is refused, as is one too large for 64
// bits.
bool parseFrame(const std::string& word, uint64_t& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// "back" is the phone's back key (escape on a keyboard); the other names are those of the
// data files, in any case.
eng::KeyCode keyNamed(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (name == "BACK") return eng::KeyCode::Back;
    return strToKeyCode(name);
}

// The words of a line without its comment.
std::vector<std::string> words(const std::string& line) {
    // Without a # find returns npos, and substr then keeps the whole line. A # cuts the line
    // anywhere, even inside the words of a text event.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Expects problem to be empty on entry, since the key and text branches judge success by it. On
// failure the event may be partly filled and has to be discarded.
bool parseLine(const std::vector<std::string>& w, InputScript::Event& e, std::string& problem) {
    using Kind = InputScript::Kind;
    if (w.size() < 2 || !parseFrame(w[0], e.frame)) {
        problem = "wants FRAME EVENT ...";
        return false;
    }
    const std::string& verb = w[1];
    if (verb == "key") {
        e.kind = Kind::Key;
        // A missing or extra word leaves the key at None and so fails like an unknown name.
        e.key = w.size() == 3 ? keyNamed(w[2]) : eng::KeyCode::None;
        if (e.key == eng::KeyCode::None) problem = "names no key";
        return problem.empty();
    }
    if (verb == "text") {
        // The words typed into the open text field, joined by single spaces.
        e.kind = Kind::Text;
        // Spacing in the script is not kept: "210 text 12   34" types "12 34".
        for (size_t i = 2; i < w.size(); ++i) e.text += (i > 2 ? " " : "") + w[i];
        if (e.text.empty()) problem = "wants FRAME text STRING";
        return problem.empty();
    }
    static const std::pair<const char*, Kind> pointed[] = {{"tap", Kind::Tap},
                                                           {"down", Kind::Down},
                                                           {"move", Kind::Move},
                                                           {"up", Kind::Up},
                                                           {"wheel", Kind::Wheel}};
    auto kind =
        std::find_if(std::begin(pointed), std::end(pointed), [&](const auto& p) { return verb == p.first; });
    if (kind == std::end(pointed)) {
        problem = "has no event \"" + verb + "\"";
        return false;
    }
    e.kind = kind->second;
    // The count includes the frame and the verb, so a tap has 4 words and a wheel event 5 with its
    // DY.
    size_t wanted = e.kind == Kind::Wheel ? 5 : 4;
    float x = 0, y = 0;
    if (w.size() != wanted || !parseNumber(w[2], x) || !parseNumber(w[3], y) ||
        (e.kind == Kind::Wheel && !parseNumber(w[4], e.wheel))) {
        problem = e.kind == Kind::Wheel ? "wants FRAME wheel X Y DY" : "wants FRAME " + verb + " X Y";
        return false;
    }
    e.pixel = eng::Vec2(x, y);
    return true;
}

}  // namespace

// Stops at the first bad line. The events are collected in a local list, so out is replaced only
// when the whole script is good.
bool InputScript::parse(const std::string& text, std::vector<Event>& out, std::string& error) {
    std::istringstream in(text);
    std::vector<Event> events;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in an error matches the line in an
        // editor.
        ++number;
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        Event e;
        std::string problem;
        if (!parseLine(w, e, problem)) {
            error = "line " + std::to_string(number) + " " + problem;
            return false;
        }
        events.push_back(e);
    }
    // Events of one frame keep their file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    out = std::move(events);
    return true;
}

bool InputScript::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log_once("input script \"%s\": cannot be read", path);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<Event> events;
    std::string error;
    // A script that fails to parse leaves the events from an earlier load in place.
    if (!parse(text.str(), events, error)) {
        log_once("input script \"%s\": %s", path, error);
        return false;
    }
    setEvents(std::move(events));
    return true;
}

void InputScript::setEvents(std::vector<Event> events) {
    events_ = std::move(events);
    next_ = 0;
}

void InputScript::feed(uint64_t frame) {
    // Events of frames already gone (a frame skipped) are fed late rather than lost.
    while (next_ < events_.size() && events_[next_].frame <= frame) feedOne(events_[next_++]);
}

void InputScript::feedOne(const Event& e) {
    eng::Director& director = eng::Director::instance();
    eng::EventDispatcher& events = director.eventDispatcher();
    // Pixels are converted when the event is fed, not when it is parsed, so the director's view at
    // that moment decides the world point.
    eng::Vec2 at = director.frameToWorld(e.pixel);
    switch (e.kind) {
        // Press and release happen within one call, so no frame passes between them; a press that
        // has to last needs separate down and up events.
        case Kind::Tap:
            events.injectMouseMove(at);
            events.injectTouchBegan(0, at);
            events.injectTouchEnded(0, at);
            break;
        case Kind::Down:
            events.injectTouchBegan(0, at);
            events.injectMouseMove(at);
            break;
        case Kind::Move:
            events.injectTouchMoved(0, at);
            events.injectMouseMove(at);
            break;
        case Kind::Up:
            events.injectTouchEnded(0, at);
            events.injectMouseMove(at);
            break;
        case Kind::Wheel:
            events.injectMouseScroll(at, 0, e.wheel);
            break;
        case Kind::Key:
            events.injectKeyPressed(e.key);
            events.injectKeyReleased(e.key);
            break;
        // Typed text goes straight to the text input and not through the dispatcher.
        case Kind::Text:
            eng::TextInput::instance().insertText(e.text);
            break;
    }
}

void InputScript::start() {
    eng::Director& director = eng::Director::instance();
    // Script frames are relative to this count: if it is 500, an event for frame 120 comes due
    // when the director reaches 620.
    startFrame_ = director.getFrameCount();
    next_ = 0;
    director.scheduler().schedule(this, "redoubt::inputScript", [this](float) {
        feed(eng::Director::instance().getFrameCount() - startFrame_);
    });
}

void InputScript::stop() {
    // The target and key must match those given in start, or the callback, which captures this
    // object, would stay scheduled.
    eng::Director::instance().scheduler().unschedule(this, "redoubt::inputScript");
}
