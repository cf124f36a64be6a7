#pragma once
// The game's text label: every text a screen shows goes through `Language` first.
//
// Data files may give a label an identifier ("play") or a literal text ("120"); the label
// shows `Language::shared().string(text)`. The first text a label is ever given is kept as
// its source text, so a screen can still tell which identifier a label came from after
// code has put a literal text on it.
//
// A label may carry a stretch (see `strechNode`): it is applied again after each change of
// text, so a label never outgrows its box. Setting the text it already shows changes
// nothing and lays nothing out again.
//
// Fonts: a bitmap font (unless the current language draws only with its system font), a
// true-type font by file name and size, or a system font by name and size.
#include <string>

#include "engine/label.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "markup/values.h"

class Text : public eng::Label, public NodeExt {
public:
    // A label without a bitmap font, drawing with the system font.
    static IntrusivePtr<Text> create();
    // A label with the bitmap font `font` (the system font "Arial" at 27 when `font` is empty
    // or cannot be loaded), wrapped at `width` (0: only at line breaks), aligned `align`.
    static IntrusivePtr<Text> create(const std::string& font, const std::string& text, float width = 0,
                                     eng::TextHAlign align = eng::TextHAlign::Left,
                                     eng::Vec2 imageOffset = {});

    bool init() override;
    bool init(const std::string& font, const std::string& text, float width, eng::TextHAlign align,
              eng::Vec2 imageOffset);
    eng::Node* as_node_pointer() override { return this; }

    // Shows the localised `text`; remembers it as the source text when there is none yet.
    void setString(const std::string& text);
    void setSourceString(const std::string& text) { source_ = text; }
    const std::string& getSourceString() const { return source_; }

    // Loads a bitmap font, unless the current language draws only with its system font: then
    // the language's system font is used and the answer is false (no bitmap font). A `width`
    // above 0 also sets the wrap width.
    bool setBMFontFilePath(const std::string& path, eng::Vec2 imageOffset = {}, float width = 0);
    // A true-type font file at the label's font size; "" leaves the font as it is.
    void setTTFFontName(const std::string& name);
    const std::string& getTTFFontName() const { return ttfFont_; }
    // Draws with the system font of that name at the label's font size.
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return systemFont_; }
    // Applies to the true-type font when one is set, else to the system font when one is
    // named and no bitmap font is in use.
    void setFontSize(unsigned size);
    unsigned getFontSize() const { return fontSize_; }

    // Wrap width in the parent's coordinates: the label's own wrap width is `width` divided
    // by its horizontal scale, and follows later scale changes.
    void setWidth(float width);
    float getWidth() const { return width_; }
    using eng::Node::setScale;
    void setScale(float sx, float sy) override;

    // Kept to refit the label after each change of text; applying it is `strechNode`'s job.
    void setStretch(const Strech& strech) { strech_ = strech; }
    const Strech& getStretch() const { return strech_; }
    void setStretchAfterChange(bool on) { strechAfterChange_ = on; }

private:
    void applyWrapWidth();

    bool strechAfterChange_ = true;
    Strech strech_;
    eng::Vec2 scale_{1, 1};
    float width_ = 0;
    std::string source_;
    std::string ttfFont_;
    std::string systemFont_ = "Tahoma";
    unsigned fontSize_ = 40;
};
