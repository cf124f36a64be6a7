#pragma once
// A window whose buttons give one answer: the stand-in store's buy or cancel, the stand-in
// video's watched or skip. The answers are named before the layout is read, since buttons
// find their callbacks while it is read; the first button pressed answers and closes the
// window, later presses (during its disappearance) do nothing. A window that leaves the
// scene unanswered (the back key, a scene change) gives its fallback answer, so whoever
// waits for it is never left waiting.
#include <functional>
#include <map>
#include <string>

#include "engine/events.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class AnswerWindow : public LayerExt {
public:
    using Answer = std::function<void()>;
    // Reads `file` with the answers installed; null when the file has nothing to show.
    // `fallback` names the answer given when the window leaves unanswered.
    static IntrusivePtr<AnswerWindow> create(const std::string& file, std::map<std::string, Answer> answers,
                                             const std::string& fallback);

    MenuCallback get_callback_by_description(const std::string& description) override;
    // Answers as if the button named `description` was pressed; false when none is named so.
    bool press(const std::string& description);
    bool isAnswered() const { return answered_; }
    void onExit() override;

private:
    std::map<std::string, Answer> answers_;
    std::string fallback_;
    IntrusivePtr<eng::KeyboardListener> backKey_;
    bool answered_ = false;
};

// Pushes the window as a modal layer on the running scene; false when the scene cannot hold one.
bool pushOnRunningScene(eng::Layer* window);
