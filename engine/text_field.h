#pragma once
// A one-line text field and the keyboard that types into it.
//
// The field shows its text (with a cursor mark while typing, when the cursor is on) or,
// while empty and idle, its placeholder. `attachWithIME` opens the keyboard for the field;
// from then on the process-wide `TextInput` sends typed text and deletions to it, until
// `detachWithIME` closes the keyboard. The delegate hears each step first and may refuse
// it by answering true.
#include <functional>
#include <string>

#include "engine/label.h"
#include "engine/service.h"

namespace eng {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // True refuses the step.
    virtual bool onTextFieldAttachWithIME(TextField*) { return false; }
    virtual bool onTextFieldDetachWithIME(TextField*) { return false; }
    virtual bool onTextFieldInsertText(TextField*, const std::string& text) { return false; }
    // `count` is how many characters the deletion removes.
    virtual bool onTextFieldDeleteBackward(TextField*, size_t count) { return false; }
};

class TextField : public Label {
public:
    static RefPtr<TextField> create(const std::string& placeholder, const std::string& font, float size,
                                    Size dimensions = {});
    ~TextField() override;

    // The delegate is not owned; it must outlive the field or be cleared first.
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }

    bool attachWithIME();
    bool detachWithIME();
    bool isAttachedWithIME() const;

    void insertText(const std::string& text);
    // Removes the last `count` characters (UTF-8 aware).
    void deleteBackward(size_t count = 1);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    // Characters, not bytes.
    size_t getCharCount() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setCursorEnabled(bool on);
    bool isCursorEnabled() const { return cursor_; }

    static constexpr const char* kCursorMark = "|";

private:
    void refresh();

    std::string text_, placeholder_;
    TextFieldDelegate* delegate_ = nullptr;
    bool cursor_ = false;
};

// Where typed text goes: the field the keyboard is open for, if any. The desktop feeds it
// from its text events, scripted runs from their "text" lines.
class TextInput : public Service<TextInput> {
public:
    TextField* getTarget() const { return target_; }
    void insertText(const std::string& text);
    void deleteBackward();
    // Closes the keyboard of the field that has it (the enter key).
    void closeKeyboard();

    // Told when the keyboard opens (true) and closes (false); the desktop starts and stops
    // its text events with it.
    void setKeyboardHandler(std::function<void(bool)> handler) { handler_ = std::move(handler); }

private:
    friend class TextField;
    void setTarget(TextField* field);

    TextField* target_ = nullptr;
    std::function<void(bool)> handler_;
};

}  // namespace eng
