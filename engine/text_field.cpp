/*
 * Keeps the typed text of a field and links it to the one keyboard target in TextInput. Typed text
 * and deletions go from TextInput to its target field, which asks the delegate, edits text_ and
 * calls refresh to rebuild the label's string. The attachment is not stored in the field: it is
 * attached exactly while TextInput points at it.
 */
#include "engine/text_field.h"

namespace eng {

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. For the bytes C3 A9,
// only A9 matches.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& font, float size,
                                    Size dimensions) {
    RefPtr<TextField> field = make<TextField>();
    field->setSystemFontName(font);
    field->setSystemFontSize(size);
    if (dimensions.width > 0 || dimensions.height > 0)
        field->setDimensions(dimensions.width, dimensions.height);
    field->setAlignment(TextHAlign::Center, TextVAlign::Center);
    field->setPlaceHolder(placeholder);
    return field;
}

TextField::~TextField() {
    // The target is a plain pointer, so it must be cleared before the field goes away. The
    // delegate is not asked here and cannot refuse.
    if (TextInput* input = TextInput::current(); input && input->getTarget() == this)
        input->setTarget(nullptr);
}

bool TextField::attachWithIME() {
    if (isAttachedWithIME()) return true;
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
    TextInput& input = TextInput::instance();
    // Another field loses the keyboard first.
    if (TextField* other = input.getTarget()) other->detachWithIME();
    input.setTarget(this);
    // Has to follow setTarget, because refresh looks at the attachment to choose between
    // placeholder and text.
    refresh();
    return true;
}

bool TextField::detachWithIME() {
    if (!isAttachedWithIME()) return true;
    if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
    TextInput::instance().setTarget(nullptr);
    refresh();
    return true;
}

bool TextField::isAttachedWithIME() const {
    TextInput* input = TextInput::current();
    return input && input->getTarget() == this;
}

void TextField::insertText(const std::string& text) {
    if (text.empty()) return;
    // One line: the text stops at a line break, and the break itself closes the keyboard.
    size_t end = text.find_first_of("\r\n");
    std::string line = text.substr(0, end);
    // The delegate may release the field during its call, and the members are still used
    // afterwards.
    RefPtr<TextField> keep(this);
    if (!line.empty() && !(delegate_ && delegate_->onTextFieldInsertText(this, line))) {
        text_ += line;
        refresh();
    }
    // Typing "ab", a line break and "cd" adds "ab", drops "cd" and detaches, even if the delegate
    // refused the text.
    if (end != std::string::npos) detachWithIME();
}

void TextField::deleteBackward(size_t count) {
    if (text_.empty() || count == 0) return;
    RefPtr<TextField> keep(this);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, count)) return;
    // Read after the delegate call, which may have changed the text. With the bytes 61 C3 A9 and a
    // count of 1, cut steps from 3 over A9 to 1, leaving 61. A count beyond the length empties the
    // text.
    size_t cut = text_.size();
    for (size_t removed = 0; removed < count && cut > 0; ++removed) {
        --cut;
        while (cut > 0 && isContinuation(text_[cut])) --cut;
    }
    text_.erase(cut);
    refresh();
}

void TextField::setText(const std::string& text) {
    text_ = text;
    refresh();
}

size_t TextField::getCharCount() const {
    size_t count = 0;
    for (char c : text_)
        if (!isContinuation(c)) ++count;
    return count;
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setCursorEnabled(bool on) {
    cursor_ = on;
    refresh();
}

void TextField::refresh() {
    // The cursor mark goes only into the label's string, so getText never returns it as part of
    // the text.
    const bool typing = isAttachedWithIME();
    if (text_.empty() && !typing)
        setString(placeholder_);
    else
        setString(typing && cursor_ ? text_ + kCursorMark : text_);
}

void TextInput::insertText(const std::string& text) {
    if (target_) target_->insertText(text);
}

void TextInput::deleteBackward() {
    if (target_) target_->deleteBackward(1);
}

void TextInput::closeKeyboard() {
    if (target_) target_->detachWithIME();
}

void TextInput::setTarget(TextField* field) {
    const bool wasOpen = target_ != nullptr;
    target_ = field;
    // Reports only a change between no target and some target, after target_ is updated; moving
    // straight from one field to another is silent.
    if (handler_ && wasOpen != (field != nullptr)) handler_(field != nullptr);
}

}  // namespace eng
