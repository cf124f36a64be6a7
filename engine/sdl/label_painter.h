#pragma once
// Labels with an outline, which the label's own draw does not show.
//
// - The outline is the glyph grown by the outline width (a round dilation of its coverage),
//   drawn in the outline colour under the text. Bitmap fonts get a grown copy of each page;
//   true-type fonts are rasterised into atlases of their own, with room around every glyph
//   for the growth (the font's own atlas packs glyphs too tightly for that).
// - The shadow is the outline's shape, moved by the shadow offset, in the shadow colour;
//   its blur radius is not drawn (the 2-D renderer cannot blur per draw).
// - Glow is not drawn.
// Passes go shadow, outline, text. A label without an outline is left to its own draw.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/types.h"

namespace eng {

class Label;
class TrueTypeFont;
struct PlacedGlyph;

class LabelPainter {
public:
    LabelPainter();
    ~LabelPainter();

    // Submits the label's quads; false when the label should draw itself.
    bool paint(Renderer& renderer, const Label& label, const AffineTransform& world);

    // Glyph atlases and grown pages made so far.
    size_t atlasCount() const { return atlases_.size(); }

    static constexpr int kAtlasSide = 1024;

private:
    class Atlas;
    struct Face;
    // Where a glyph is drawn from: the texture and its rectangle (pixels, top left).
    struct Source {
        const Texture* texture = nullptr;
        Rect texRect;
    };
    Atlas* atlasFor(const Label& label, const TrueTypeFont& font, int spread);
    Texture* grownPage(Texture* page, int spread);
    void pass(const Label& label, int spread, Vec2 shift, Color4B color, const AffineTransform& world);
    void submitAll(Renderer& renderer, const Label& label);

    std::unordered_map<uint64_t, std::unique_ptr<Face>> faces_;     // by face object number
    std::unordered_map<uint64_t, std::unique_ptr<Atlas>> atlases_;  // by font number and spread
    std::unordered_map<uint64_t, RefPtr<Texture>> grownPages_;      // by page number and spread

    // One frame's quads for one label, grouped by texture when submitted.
    struct Quad {
        const Texture* texture;
        Vertex v[4];
    };
    std::vector<Quad> quads_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace eng
