/*
 * Builds labels, keeps their text layout current and turns that layout into textured quads. The
 * font setters load through the font cache and hand the result to `useFont`; these and the text
 * and box setters end in `relayout`, which refreshes `layout_` and the content size. `draw` reads
 * that stored layout without measuring anything again. The effect setters only store values, and
 * of these the drawing code here uses the shadow's switch, colour and offset.
 */
#include "engine/label.h"

#include <limits>

namespace eng {

RefPtr<Label> Label::create() {
    return make<Label>();
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The font comes first, so a failed load returns null before any text is set. The options are then
// written straight into `options_`, without the setters and their extra layouts; `setString` lays
// a non-empty text out with them.
RefPtr<Label> Label::createWithBMFont(const std::string& fntPath, const std::string& text, TextHAlign align,
                                      float maxLineWidth, Vec2 imageOffset) {
    auto label = make<Label>();
    if (!label->setBMFontFilePath(fntPath, imageOffset)) return nullptr;
    label->options_.hAlign = align;
    label->options_.maxLineWidth = maxLineWidth;
    label->setString(text);
    return label;
}

RefPtr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlign align,
                                   float maxLineWidth) {
    auto label = make<Label>();
    if (!label->setTTFConfig(config)) return nullptr;
    label->options_.hAlign = align;
    label->options_.maxLineWidth = maxLineWidth;
    label->setString(text);
    return label;
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                          Size dimensions, TextHAlign h, TextVAlign v) {
    auto label = make<Label>();
    // Must precede `setSystemFontName`, which loads the face at `systemSize_`; otherwise the font
    // would be loaded at the default 12.
    label->systemSize_ = size;
    if (!label->setSystemFontName(font)) return nullptr;
    label->options_.box = dimensions;
    label->options_.hAlign = h;
    label->options_.vAlign = v;
    label->setString(text);
    return label;
}

// Common end of the font setters. A null font makes the kind `None` whatever was asked for, and
// the layout still runs, so the size measured with the previous font does not linger.
void Label::useFont(RefPtr<Font> font, LabelFontKind kind) {
    font_ = std::move(font);
    kind_ = font_ ? kind : LabelFontKind::None;
    relayout();
}

// Path and offset are kept even when the load fails, so the getters report what was asked for. The
// offset is read only while drawing and does not affect the layout.
bool Label::setBMFontFilePath(const std::string& path, Vec2 imageOffset) {
    bmPath_ = path;
    imageOffset_ = imageOffset;
    useFont(FontCache::instance().bitmapFont(path), LabelFontKind::Bitmap);
    return font_ != nullptr;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    ttf_ = config;
    useFont(FontCache::instance().trueTypeFont(config.fontFilePath, config.fontSize),
            LabelFontKind::TrueType);
    return font_ != nullptr;
}

bool Label::setSystemFontName(const std::string& name) {
    systemName_ = name;
    useFont(FontCache::instance().systemFont(name, systemSize_), LabelFontKind::System);
    return font_ != nullptr;
}

// Also switches a label that used a bitmap or true-type font over to the system font, under the
// last system name set.
bool Label::setSystemFontSize(float size) {
    systemSize_ = size;
    useFont(FontCache::instance().systemFont(systemName_, size), LabelFontKind::System);
    return font_ != nullptr;
}

void Label::setString(const std::string& text) {
    // Equal text is skipped only if a layout with lines exists. Without a font the layout is
    // empty, so the call goes on to `relayout`.
    if (text == text_ && !layout_.lineWidths.empty()) return;
    text_ = text;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // Written as `width > 0` so that a NaN, like a negative width, becomes 0, which means no
    // wrapping.
    options_.maxLineWidth = width > 0 ? width : 0;
    relayout();
}

void Label::setDimensions(float width, float height) {
    options_.box = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    options_.hAlign = h;
    options_.vAlign = v;
    relayout();
}

void Label::relayout() {
    if (!font_) {
        // Clears the old glyphs as well as the size, so nothing measured with an earlier font can
        // be drawn or reported.
        layout_ = TextLayout{};
        setContentSize(Size());
        return;
    }
    layoutText(*font_, text_, options_, layout_);
    setContentSize(layout_.contentSize);
}

void Label::enableShadow(Color4B color, Size offset, int blurRadius) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius > 0 ? blurRadius : 0;
}

void Label::enableOutline(Color4B color, int width) {
    outline_ = true;
    outlineColor_ = color;
    outlineWidth_ = width > 0 ? width : 0;
}

void Label::enableGlow(Color4B color) {
    glow_ = true;
    glowColor_ = color;
}

// Appends one glyph as four vertices and six indices to the newest batch, so `draw` must have
// opened a batch first. Texture coordinates are pixels divided by the page size: a rectangle from
// x 32 to 48 on a page 256 wide gives 0.125 to 0.1875, and an image offset of 64 moves that to
// 0.375 to 0.4375.
void Label::appendQuads(const PlacedGlyph& g, const Texture& page, Vec2 shift, Color4B color,
                        const AffineTransform& world) {
    const float tw = float(page.pixelsWide()), th = float(page.pixelsHigh());
    const Vec2 o = kind_ == LabelFontKind::Bitmap ? imageOffset_ : Vec2();
    const float l = (g.texRect.minX() + o.x) / tw, r = (g.texRect.maxX() + o.x) / tw;
    const float t = (g.texRect.minY() + o.y) / th, b = (g.texRect.maxY() + o.y) / th;
    const float x0 = g.quad.minX() + shift.x, x1 = g.quad.maxX() + shift.x;
    const float y0 = g.quad.minY() + shift.y, y1 = g.quad.maxY() + shift.y;
    // Indices count from the start of the batch, whose vertices the command points at.
    auto base = uint16_t(vertices_.size() - batches_.back().firstVertex);
    // The lower corners take `b`, the larger texture coordinate, because texture rows run down
    // while the quad's y runs up.
    vertices_.push_back({world.apply({x0, y0}), color, {l, b}});
    vertices_.push_back({world.apply({x1, y0}), color, {r, b}});
    vertices_.push_back({world.apply({x0, y1}), color, {l, t}});
    vertices_.push_back({world.apply({x1, y1}), color, {r, t}});
    // Two triangles with the same winding share the edge between corners 1 and 2. The second glyph
    // of a batch has base 4 and yields 4, 5, 6, 6, 5, 7.
    for (uint16_t i : {0, 1, 2, 2, 1, 3}) indices_.push_back(uint16_t(base + i));
}

void Label::draw(Renderer& renderer, const AffineTransform& world, uint32_t flags) {
    // A renderer that answers true has dealt with the label itself, so no quads are built.
    if (renderer.drawLabel(*this, world)) return;
    if (!font_ || layout_.glyphs.empty()) return;

    const Color3B& c = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const Color4B textColor{c.r, c.g, c.b, opacity};
    // The shadow keeps its own colour and takes only the node's opacity: alpha 128 at opacity 128
    // gives 128 * 128 / 255 = 64.
    const Color4B shadowColor{shadowColor_.r, shadowColor_.g, shadowColor_.b,
                              uint8_t(unsigned(shadowColor_.a) * opacity / 255)};
    // 16-bit indices bound one batch to 16383 glyphs.
    constexpr size_t kMaxGlyphsPerBatch = std::numeric_limits<uint16_t>::max() / 4;

    // Every batch is built before the first is submitted, so a backend that keeps commands
    // until the end of the frame still finds each one's vertices intact.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    const int pages = font_->pageCount();
    // Pass 0 lays down the shadows of all pages before pass 1 adds the text, so no shadow covers a
    // neighbouring glyph. Without a shadow the loop starts at 1.
    for (int pass = shadow_ ? 0 : 1; pass < 2; ++pass) {
        const Vec2 shift = pass == 0 ? Vec2(shadowOffset_.width, shadowOffset_.height) : Vec2();
        for (int page = 0; page < pages; ++page) {
            Texture* texture = font_->page(page);
            if (!texture) continue;
            // Starting at the full count makes the first glyph found on a page open a batch, so a
            // page without glyphs leaves no empty one.
            size_t inBatch = kMaxGlyphsPerBatch;
            for (const PlacedGlyph& g : layout_.glyphs) {
                if (g.page != page) continue;
                if (inBatch == kMaxGlyphsPerBatch) {
                    // A command carries one texture, hence at least one batch per used page. With
                    // 20000 glyphs on a page, the second batch starts at vertex 65532 and index
                    // 98298 and holds the remaining 3617.
                    batches_.push_back({texture, vertices_.size(), indices_.size()});
                    inBatch = 0;
                }
                appendQuads(g, *texture, shift, pass == 0 ? shadowColor : textColor, world);
                ++inBatch;
            }
        }
    }
    // A batch ends where the next begins, the last at the end of the buffers. Pointers are taken
    // only now because growing the vectors could move their storage; they hold until this label's
    // next draw refills them.
    for (size_t b = 0; b < batches_.size(); ++b) {
        const Batch& batch = batches_[b];
        const size_t vertexEnd = b + 1 < batches_.size() ? batches_[b + 1].firstVertex : vertices_.size();
        const size_t indexEnd = b + 1 < batches_.size() ? batches_[b + 1].firstIndex : indices_.size();
        DrawCommand cmd;
        cmd.texture = batch.texture;
        cmd.vertices = vertices_.data() + batch.firstVertex;
        cmd.vertexCount = uint32_t(vertexEnd - batch.firstVertex);
        cmd.indices = indices_.data() + batch.firstIndex;
        cmd.indexCount = uint32_t(indexEnd - batch.firstIndex);
        cmd.blend = BlendFunc::alphaNonPremultiplied();
        cmd.globalZ = getGlobalZOrder();
        cmd.node = this;
        renderer.submit(cmd);
    }
}

}  // namespace eng
