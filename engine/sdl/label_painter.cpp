/*
 * Draws outlined labels as stacked layers of tinted quads. `paint` turns away labels it need not
 * handle, then runs `pass` once per layer; each pass finds a texture for every glyph and appends
 * quads to `quads_`, which `submitAll` finally cuts into draw commands. True-type glyphs come from
 * an `Atlas` filled on demand, bitmap glyphs from the font's page or a grown copy of it. Faces,
 * atlases and grown pages stay cached between labels, so the costly rasterising and dilation
 * happen on first use.
 */
#include "engine/sdl/label_painter.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/file_service.h"
#include "engine/font.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/sdl/cpu_effects.h"

namespace eng {

// A face's file, read again for rasterising (the font keeps its own copy private).
struct LabelPainter::Face {
    // stb_truetype keeps a pointer into this buffer inside `info`, so the bytes must stay
    // unchanged for as long as `info` is used.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Glyphs of one font at one spread (outline width), packed in rows.
class LabelPainter::Atlas {
public:
    Atlas(const Face& face, float size, int spread)
        : face_(face),
          scale_(stbtt_ScaleForMappingEmToPixels(&face.info, size)),
          spread_(spread),
          pixels_(size_t(kAtlasSide) * kAtlasSide * 4, 0) {
        // White texels with zero alpha: the vertex colour alone decides the tint, and `rasterise`
        // has only alpha to fill in.
        for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
        texture_ = Texture::create(kAtlasSide, kAtlasSide, pixels_);
    }

    Texture* texture() const { return texture_.get(); }

    // The glyph's rectangle in the atlas, rasterised now when it is new; null when the
    // atlas is full.
    const Rect* glyph(char32_t cp) {
        auto it = rects_.find(cp);
        // An empty entry is remembered too, so a blank glyph such as a space, or one that did not
        // fit, gives null without being rasterised again.
        if (it != rects_.end()) return it->second ? &*it->second : nullptr;
        std::optional<Rect> r = rasterise(cp);
        return (rects_[cp] = r) ? &*rects_[cp] : nullptr;
    }

    // Hands new glyphs to the texture, once per label drawn.
    void commit() {
        if (!dirty_) return;
        texture_->setPixels(pixels_);
        dirty_ = false;
    }

private:
    std::optional<Rect> rasterise(char32_t cp) {
        // A character the font lacks gives index 0, the font's missing-glyph shape.
        int index = stbtt_FindGlyphIndex(&face_.info, int(cp));
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&face_.info, index, scale_, scale_, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return std::nullopt;
        // Room for the growth on all four sides: a 10x12 glyph at spread 3 takes 16x18.
        int pw = w + 2 * spread_, ph = h + 2 * spread_;
        // Starts a new row when the glyph and its one-pixel gap would pass the right edge: with
        // the pen at 1010, a width of 16 gives 1027 > 1024, so the pen returns to 1 and drops
        // below the tallest glyph of the row.
        if (penX_ + pw + 1 > kAtlasSide) penX_ = 1, penY_ += rowHeight_ + 1, rowHeight_ = 0;
        if (penY_ + ph + 1 > kAtlasSide) {
            if (!full_) log("LabelPainter: a glyph atlas is full; further glyphs are not drawn");
            // Only keeps the message from repeating; later glyphs are still tried.
            full_ = true;
            return std::nullopt;
        }
        std::vector<uint8_t> alpha(size_t(pw) * ph, 0);
        // Renders into the middle of the padded box, using the padded width as the stride. At
        // spread 3 and width 16 the first byte is 3 * 16 + 3 = 51.
        stbtt_MakeGlyphBitmap(&face_.info, alpha.data() + size_t(spread_) * pw + spread_, w, h, pw, scale_,
                              scale_, index);
        if (spread_ > 0) alpha = dilate(alpha, pw, ph, spread_);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                pixels_[(size_t(penY_ + y) * kAtlasSide + penX_ + x) * 4 + 3] = alpha[size_t(y) * pw + x];
        // The rectangle includes the margin, which is why `pass` widens the glyph's quad by the
        // same spread.
        Rect r{float(penX_), float(penY_), float(pw), float(ph)};
        penX_ += pw + 1;
        rowHeight_ = std::max(rowHeight_, ph);
        dirty_ = true;
        return r;
    }

    // Owned by the painter's `faces_`, which is declared before `atlases_` and so is destroyed
    // after it.
    const Face& face_;
    float scale_;
    int spread_;
    std::vector<uint8_t> pixels_;
    RefPtr<Texture> texture_;
    std::unordered_map<char32_t, std::optional<Rect>> rects_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = false, full_ = false;
};

// Defined here because the maps' unique pointers need the complete `Face` and `Atlas` types.
LabelPainter::LabelPainter() = default;
LabelPainter::~LabelPainter() = default;

LabelPainter::Atlas* LabelPainter::atlasFor(const Label& label, const TrueTypeFont& font, int spread) {
    // The low six bits' worth of the key hold the spread: font 5 at spread 3 gives 323. The cap at
    // 63 keeps a wide outline out of the next font's keys.
    uint64_t key = font.objectId() * 64 + uint64_t(std::min(spread, 63));
    if (auto it = atlases_.find(key); it != atlases_.end()) return it->second.get();
    std::unique_ptr<Face>& face = faces_[font.face()->objectId()];
    if (!face) {
        // The entry is stored before the file is read, so a font that fails is logged once and not
        // read again for each label.
        face = std::make_unique<Face>();
        std::string file =
            label.getFontKind() == LabelFontKind::TrueType
                ? label.getTTFConfig().fontFilePath
                : systemFontFile(label.getSystemFontName(), FontCache::instance().systemFontFolder());
        if (FileService::instance().readBytes(file, face->bytes) && !face->bytes.empty()) {
            int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
            face->ok = offset >= 0 && stbtt_InitFont(&face->info, face->bytes.data(), offset);
        }
        if (!face->ok) log("LabelPainter: cannot read the font \"" + file + "\" for drawing");
    }
    if (!face->ok) return nullptr;
    return (atlases_[key] = std::make_unique<Atlas>(*face, font.size(), spread)).get();
}

Texture* LabelPainter::grownPage(Texture* page, int spread) {
    // Same key scheme as in `atlasFor`, with the page's number in place of the font's.
    uint64_t key = page->objectId() * 64 + uint64_t(std::min(spread, 63));
    RefPtr<Texture>& grown = grownPages_[key];
    // A page without pixels leaves the entry null, so it is checked again on the next call.
    if (!grown && page->hasPixels()) {
        int w = page->pixelsWide(), h = page->pixelsHigh();
        std::vector<uint8_t> alpha(size_t(w) * h);
        for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = page->pixels()[i * 4 + 3];
        alpha = dilate(alpha, w, h, spread);
        // The copy keeps the page's size and texel positions, so the glyph rectangles still apply;
        // its colour becomes white to take the outline's tint.
        std::vector<uint8_t> rgba(alpha.size() * 4, 255);
        for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
        grown = Texture::create(w, h, std::move(rgba));
    }
    return grown.get();
}

// Appends one layer's quads without submitting them. The casts below rely on `paint` having
// refused labels with no font.
void LabelPainter::pass(const Label& label, int spread, Vec2 shift, Color4B color,
                        const AffineTransform& world) {
    const Font* font = label.getFont();
    auto* bitmap =
        label.getFontKind() == LabelFontKind::Bitmap ? static_cast<const BitmapFont*>(font) : nullptr;
    Atlas* atlas = bitmap ? nullptr : atlasFor(label, static_cast<const TrueTypeFont&>(*font), spread);
    if (!bitmap && !atlas) return;
    const float grow = float(spread);
    for (const PlacedGlyph& g : label.getLayout().glyphs) {
        Source src;
        if (atlas) {
            const Rect* r = atlas->glyph(g.codePoint);
            if (!r) continue;
            src = {atlas->texture(), *r};
        } else {
            Texture* page = bitmap->page(g.page);
            if (!page) continue;
            Texture* grown = spread > 0 ? grownPage(page, spread) : page;
            if (!grown) continue;
            Rect r = g.texRect;
            // Widens the source rectangle as much as the quad below, so the glyph keeps its scale:
            // a 20x30 cell at (40, 60) with spread 3 becomes 26x36 at (37, 57).
            src = {grown,
                   Rect(r.minX() - grow, r.minY() - grow, r.size.width + 2 * grow, r.size.height + 2 * grow)};
        }
        const float tw = float(src.texture->pixelsWide()), th = float(src.texture->pixelsHigh());
        const float l = src.texRect.minX() / tw, r = src.texRect.maxX() / tw;
        const float t = src.texRect.minY() / th, b = src.texRect.maxY() / th;
        // The shift is added before the world transform, so a shadow turns and scales with its
        // label.
        const float x0 = g.quad.minX() - grow + shift.x, x1 = g.quad.maxX() + grow + shift.x;
        const float y0 = g.quad.minY() - grow + shift.y, y1 = g.quad.maxY() + grow + shift.y;
        // Corners go low-left, low-right, high-left, high-right, the order `submitAll`'s indices
        // expect. The low y takes the texture's bottom edge because texture rows run downwards.
        quads_.push_back({src.texture,
                          {{world.apply({x0, y0}), color, {l, b}},
                           {world.apply({x1, y0}), color, {r, b}},
                           {world.apply({x0, y1}), color, {l, t}},
                           {world.apply({x1, y1}), color, {r, t}}}});
    }
    // Uploading after the loop covers all new glyphs at once, and still comes before `submitAll`
    // uses the texture.
    if (atlas) atlas->commit();
}

// True means there is nothing left for the label to draw, which includes labels with no font or no
// glyphs.
bool LabelPainter::paint(Renderer& renderer, const Label& label, const AffineTransform& world) {
    const LabelFontKind kind = label.getFontKind();
    if (kind == LabelFontKind::None || !label.getFont()) return true;
    if (!label.isOutlineEnabled() || label.getOutlineWidth() <= 0) return false;
    if (label.getLayout().glyphs.empty()) return true;

    const Color3B& c = label.getDisplayedColor();
    const unsigned opacity = label.getDisplayedOpacity();
    auto faded = [opacity](Color4B col) {
        // Scales alpha by the label's opacity: alpha 200 at opacity 128 gives 25600 / 255 = 100.
        return Color4B{col.r, col.g, col.b, uint8_t(col.a * opacity / 255)};
    };
    const int outline = label.isOutlineEnabled() ? label.getOutlineWidth() : 0;

    // The order of the passes is the paint order, so later ones cover earlier ones.
    quads_.clear();
    if (label.isShadowEnabled()) {
        Size off = label.getShadowOffset();
        pass(label, outline, Vec2(off.width, off.height), faded(label.getShadowColor()), world);
    }
    if (outline > 0) pass(label, outline, Vec2(), faded(label.getOutlineColor()), world);
    pass(label, 0, Vec2(), Color4B{c.r, c.g, c.b, uint8_t(opacity)}, world);
    submitAll(renderer, label);
    return true;
}

// Runs of quads on one texture go out as one command each, in pass order.
void LabelPainter::submitAll(Renderer& renderer, const Label& label) {
    // Indices are 16-bit: 16383 quads use 65532 vertices, so the highest index is 65531.
    constexpr size_t kMaxQuads = 65535 / 4;
    size_t i = 0;
    while (i < quads_.size()) {
        // Runs are cut, not sorted, to keep the layers in order. Ten true-type glyphs with a
        // shadow give 20 quads on the outline atlas, then 10 on the text atlas: two commands.
        size_t end = i;
        while (end < quads_.size() && end - i < kMaxQuads && quads_[end].texture == quads_[i].texture) ++end;
        vertices_.clear();
        indices_.clear();
        for (size_t q = i; q < end; ++q) {
            auto base = uint16_t(vertices_.size());
            vertices_.insert(vertices_.end(), quads_[q].v, quads_[q].v + 4);
            // Two triangles sharing the edge 1-2; the second quad, at base 4, gives 4, 5, 6, 6, 5,
            // 7.
            for (uint16_t k : {0, 1, 2, 2, 1, 3}) indices_.push_back(uint16_t(base + k));
        }
        DrawCommand cmd;
        cmd.texture = quads_[i].texture;
        cmd.vertices = vertices_.data();
        cmd.vertexCount = uint32_t(vertices_.size());
        cmd.indices = indices_.data();
        cmd.indexCount = uint32_t(indices_.size());
        cmd.blend = BlendFunc::alphaNonPremultiplied();
        cmd.globalZ = label.getGlobalZOrder();
        cmd.node = &label;
        renderer.submit(cmd);  // the SDL renderer copies the vertices at once
        i = end;
    }
}

}  // namespace eng
