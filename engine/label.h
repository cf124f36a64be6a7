#pragma once
// Labels: text drawn with a bitmap font, a true-type font file, or a system font.
//
// Labels are anchored at their centre. The content size always comes from the font's real metrics (see
// engine/font_layout.h for the layout rules), so it is the same headless and on the desktop, and it is right
// as soon as a setter returns: every change lays the text out again at once.
//
// Fonts: `setBMFontFilePath` (a ".fnt" file; `imageOffset` moves every glyph rectangle,
// for a font whose page sits inside a bigger image), `setTTFConfig` (a ".ttf" file and a
// size), `setSystemFontName`/`setSystemFontSize` (a name mapped to a DejaVu face; the
// default is "Arial" at 12). The last one set is used. A font that cannot be loaded leaves
// the label without a font: it measures 0 x 0, draws nothing and logs why.
//
// Effects (shadow with colour, offset and blur; outline with colour and width; glow colour)
// are kept for the drawing backend and do not change the metrics. Drawing emits one quad
// per visible glyph from the font's pages (a true-type font's atlas), shadow quads first.
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/font_layout.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
};

enum class LabelFontKind : uint8_t { None, Bitmap, TrueType, System };

class Label : public Node {
public:
    static RefPtr<Label> create();
    // Null when the font cannot be loaded.
    static RefPtr<Label> createWithBMFont(const std::string& fntPath, const std::string& text,
                                          TextHAlign align = TextHAlign::Left, float maxLineWidth = 0,
                                          Vec2 imageOffset = {});
    static RefPtr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                       TextHAlign align = TextHAlign::Left, float maxLineWidth = 0);
    // Falls back to the sans face like any unknown name, so this fails only without fonts.
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size,
                                              Size dimensions = {}, TextHAlign h = TextHAlign::Left,
                                              TextVAlign v = TextVAlign::Top);
    Label();

    // --- fonts; each answers whether the font could be loaded
    bool setBMFontFilePath(const std::string& path, Vec2 imageOffset = {});
    bool setTTFConfig(const TTFConfig& config);
    bool setSystemFontName(const std::string& name);
    bool setSystemFontSize(float size);
    LabelFontKind getFontKind() const { return kind_; }
    const std::string& getBMFontFilePath() const { return bmPath_; }
    const TTFConfig& getTTFConfig() const { return ttf_; }
    const std::string& getSystemFontName() const { return systemName_; }
    float getSystemFontSize() const { return systemSize_; }
    Font* getFont() const { return font_.get(); }

    // --- text and its box
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Wrap width; 0 breaks lines only at "\n".
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return options_.maxLineWidth; }
    // A fixed box; a zero side is measured from the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return options_.box; }
    void setAlignment(TextHAlign h) { setAlignment(h, options_.vAlign); }
    void setAlignment(TextHAlign h, TextVAlign v);
    TextHAlign getHorizontalAlignment() const { return options_.hAlign; }
    TextVAlign getVerticalAlignment() const { return options_.vAlign; }
    const TextLayout& getLayout() const { return layout_; }
    size_t getLineCount() const { return layout_.lineCount(); }

    // --- effects
    void enableShadow(Color4B color = {0, 0, 0, 255}, Size offset = {2, -2}, int blurRadius = 0);
    void enableOutline(Color4B color, int width = 1);
    void enableGlow(Color4B color);
    void disableShadow() { shadow_ = false; }
    void disableOutline() { outline_ = false; }
    void disableGlow() { glow_ = false; }
    void disableEffects() { shadow_ = outline_ = glow_ = false; }
    bool isShadowEnabled() const { return shadow_; }
    Color4B getShadowColor() const { return shadowColor_; }
    Size getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }
    bool isOutlineEnabled() const { return outline_; }
    Color4B getOutlineColor() const { return outlineColor_; }
    int getOutlineWidth() const { return outlineWidth_; }
    bool isGlowEnabled() const { return glow_; }
    Color4B getGlowColor() const { return glowColor_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint32_t flags) override;

private:
    void useFont(RefPtr<Font> font, LabelFontKind kind);
    void relayout();
    void appendQuads(const PlacedGlyph& g, const Texture& page, Vec2 shift, Color4B color,
                     const AffineTransform& world);

    RefPtr<Font> font_;
    LabelFontKind kind_ = LabelFontKind::None;
    std::string bmPath_;
    Vec2 imageOffset_;
    TTFConfig ttf_;
    std::string systemName_ = "Arial";
    float systemSize_ = 12;

    std::string text_;
    TextLayoutOptions options_;
    TextLayout layout_;

    bool shadow_ = false, outline_ = false, glow_ = false;
    Color4B shadowColor_{0, 0, 0, 255}, outlineColor_{0, 0, 0, 255}, glowColor_{255, 255, 255, 255};
    Size shadowOffset_{2, -2};
    int shadowBlur_ = 0, outlineWidth_ = 1;

    // Drawing buffers, grown once and reused every frame.
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    struct Batch {
        const Texture* texture;
        size_t firstVertex, firstIndex;
    };
    std::vector<Batch> batches_;
};

}  // namespace eng
