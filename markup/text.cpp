#include "markup/text.h"

#include <cmath>

#include "markup/language.h"
#include "markup/node_path.h"

namespace {
// The face and size a label falls back to when it has no bitmap font.
constexpr const char* kFallbackFont = "Arial";
constexpr float kFallbackFontSize = 27;
}  // namespace

IntrusivePtr<Text> Text::create() {
    return createAndInit<Text>();
}

IntrusivePtr<Text> Text::create(const std::string& font, const std::string& text, float width,
                                eng::TextHAlign align, eng::Vec2 imageOffset) {
    return createAndInit<Text>(font, text, width, align, imageOffset);
}

bool Text::init() {
    return NodeExt::init();
}

bool Text::init(const std::string& font, const std::string& text, float width, eng::TextHAlign align,
                eng::Vec2 imageOffset) {
    if (!init()) return false;
    bool bitmap = !font.empty() && setBMFontFilePath(font, imageOffset);
    if (!bitmap) {
        // A language that draws only with its own system font keeps it; it was chosen by
        // `setBMFontFilePath` above.
        bool languageFont = !font.empty() && Language::shared().useOnlySystemFont();
        eng::Label::setSystemFontSize(kFallbackFontSize);
        if (!languageFont) eng::Label::setSystemFontName(kFallbackFont);
    }
    setWidth(width);
    setString(text);
    setAlignment(align);
    return true;
}

void Text::setString(const std::string& text) {
    if (source_.empty()) source_ = text;
    std::string shown = Language::shared().string(text);
    // The same text again: the layout and the fit stay as they are.
    if (shown == getString() && getLineCount() > 0) return;
    eng::Label::setString(shown);
    if (strechAfterChange_) strechNode(this, strech_);
}

bool Text::setBMFontFilePath(const std::string& path, eng::Vec2 imageOffset, float width) {
    if (width > 0) setWidth(width);
    const Language& language = Language::shared();
    if (language.useOnlySystemFont()) {
        systemFont_ = language.getUsingSystemFontDefault();
        eng::Label::setSystemFontName(systemFont_);
        return false;
    }
    return eng::Label::setBMFontFilePath(path, imageOffset);
}

void Text::setTTFFontName(const std::string& name) {
    ttfFont_ = name;
    if (ttfFont_.empty()) return;
    // The label lays its text out again with the new font.
    eng::Label::setTTFConfig({ttfFont_, float(fontSize_)});
}

void Text::setSystemFontName(const std::string& name) {
    systemFont_ = name;
    eng::Label::setSystemFontSize(float(fontSize_));
    eng::Label::setSystemFontName(systemFont_);
}

void Text::setFontSize(unsigned size) {
    fontSize_ = size;
    if (!ttfFont_.empty()) {
        eng::Label::setTTFConfig({ttfFont_, float(fontSize_)});
    } else if (!systemFont_.empty() && getFontKind() != eng::LabelFontKind::Bitmap) {
        eng::Label::setSystemFontSize(float(fontSize_));
        eng::Label::setSystemFontName(systemFont_);
    }
}

void Text::setWidth(float width) {
    width_ = width;
    applyWrapWidth();
}

void Text::setScale(float sx, float sy) {
    scale_ = eng::Vec2(sx, sy);
    eng::Node::setScale(sx, sy);
    applyWrapWidth();
}

void Text::applyWrapWidth() {
    // A label at scale 0 (hidden by an action, for instance) keeps its unscaled width.
    float scale = std::fabs(scale_.x);
    float wrap = width_ > 0 ? width_ / (scale > 0 ? scale : 1) : 0;
    if (wrap != getMaxLineWidth()) setMaxLineWidth(wrap);
}
