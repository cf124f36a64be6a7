/*
 * Builds a window around a map of named answers and runs at most one of them. Button callbacks and
 * the back key go through press, while onExit gives the fallback itself; both check and set
 * answered_. The answers must be in place before load, and pushOnRunningScene then shows the
 * finished window.
 */
#include "services/answer_window.h"

#include "engine/director.h"
#include "markup/smart_scene.h"

IntrusivePtr<AnswerWindow> AnswerWindow::create(const std::string& file,
                                                std::map<std::string, Answer> answers,
                                                const std::string& fallback) {
    IntrusivePtr<AnswerWindow> window = createAndInit<AnswerWindow>();
    if (!window) return nullptr;
    window->answers_ = std::move(answers);
    window->fallback_ = fallback;
    // A plain pointer, because the window holds the listener: an owning pointer in its callback
    // would form a cycle and keep both alive.
    AnswerWindow* raw = window.get();
    window->backKey_ = eng::KeyboardListener::create();
    window->backKey_->onReleased = [raw](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) raw->press(raw->fallback_);
    };
    window->addEventListener(window->backKey_);
    window->load(file);
    if (window->getChildren().empty()) return nullptr;
    return window;
}

MenuCallback AnswerWindow::get_callback_by_description(const std::string& description) {
    if (answers_.count(description)) return [this, description](eng::Ref*) { press(description); };
    return LayerExt::get_callback_by_description(description);
}

bool AnswerWindow::press(const std::string& description) {
    auto it = answers_.find(description);
    if (it == answers_.end()) return false;
    if (answered_) return true;
    // Set before the answer runs, so if the answer itself takes the window off the scene, onExit
    // does not give the fallback as well.
    answered_ = true;
    IntrusivePtr<AnswerWindow> keep(this);  // the answer may drop the last other holder
    if (it->second) it->second();
    disappearance();
    return true;
}

void AnswerWindow::onExit() {
    if (!answered_) {
        answered_ = true;
        auto it = answers_.find(fallback_);
        if (it != answers_.end() && it->second) it->second();
    }
    LayerExt::onExit();
}

bool pushOnRunningScene(eng::Layer* window) {
    auto* scene = dynamic_cast<SmartScene*>(eng::Director::instance().getRunningScene());
    if (!scene || !window) return false;
    scene->pushLayer(window, true);
    return true;
}
