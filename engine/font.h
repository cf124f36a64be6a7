#pragma once
// Fonts with real metrics: bitmap fonts (the text ".fnt" format with page images) and
// true-type fonts (through stb_truetype), both seen by text layout as one `Font`.
//
// Metrics are in pixels (one pixel is one design point), measured the same on every
// machine, so label sizes are deterministic without a display. A glyph's `offset` is
// measured from the pen position on the top of its line, y down: the bitmap font format's
// own convention, which true-type glyphs are converted to.
//
// Bitmap font files are lines of `tag key=value ...`: `common lineHeight base scaleW
// scaleH pages`, `page id file`, `char id x y width height xoffset yoffset xadvance page`,
// `kerning first second amount`. Page files are relative to the font file.
//
// System fonts are asked for by name ("Arial", "Tahoma", "Courier New bold" ...) and mapped
// to a DejaVu face: names with "mono", "courier" or "console" to the mono face, names with
// "serif" (but not "sans"), "times" or "georgia" to the serif face, any other to the sans
// face; "bold" in the name picks the bold cut.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/service.h"
#include "engine/texture.h"
#include "engine/types.h"

namespace eng {

struct Glyph {
    float advance = 0;
    Vec2 offset;   // from the pen on the top of the line to the bitmap's top left, y down
    Rect texRect;  // in the page texture, pixels from the top left; empty for a blank glyph
    int page = 0;
};

class Font : public Ref {
public:
    // Distance between two lines' tops.
    virtual float lineHeight() const = 0;
    // From the top of a line down to the baseline.
    virtual float baseline() const = 0;
    // The glyph of a code point; null when the font has none.
    virtual const Glyph* glyph(char32_t cp) const = 0;
    // Extra advance between two neighbouring code points (usually negative or zero).
    virtual float kerning(char32_t left, char32_t right) const = 0;
    // The textures glyphs are drawn from; null for a page that is not loaded.
    virtual int pageCount() const = 0;
    virtual Texture* page(int index) const = 0;
};

class BitmapFont : public Font {
public:
    // Parses the text of a ".fnt" file; null when it is not one (no `common` line, or no
    // glyph). Pages are named but not loaded.
    static RefPtr<BitmapFont> parse(std::string_view text);
    // Reads the file through the file service and its pages through the texture cache;
    // null (and a log line) when the file or a page cannot be read.
    static RefPtr<BitmapFont> load(const std::string& path);

    float lineHeight() const override { return lineHeight_; }
    float baseline() const override { return base_; }
    const Glyph* glyph(char32_t cp) const override;
    float kerning(char32_t left, char32_t right) const override;

    // Page file names as the font gives them, and their textures once loaded.
    const std::vector<std::string>& pageFiles() const { return pageFiles_; }
    int pageCount() const override { return int(pageFiles_.size()); }
    Texture* page(int index) const override;
    size_t glyphCount() const { return glyphs_.size(); }

private:
    float lineHeight_ = 0, base_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
    std::vector<std::string> pageFiles_;
    std::vector<RefPtr<Texture>> pages_;
};

// A loaded true-type font file, shared by every size.
class TrueTypeFace : public Ref {
public:
    // Null when the bytes are not a font stb_truetype can read.
    static RefPtr<TrueTypeFace> create(std::vector<uint8_t> bytes);
    ~TrueTypeFace() override;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    TrueTypeFace();
    std::unique_ptr<Impl> impl_;
};

// A true-type face at one size (the em square in pixels). Glyphs are placed in atlas pages
// of kAtlasSide x kAtlasSide as they are first asked for; their bitmaps are rasterised into
// the pages only when the texture cache decodes pixels (a drawing backend), so headless
// labels cost no rasterising.
class TrueTypeFont : public Font {
public:
    // Null without a face or with a size that is not positive.
    static RefPtr<TrueTypeFont> create(TrueTypeFace* face, float size);

    float size() const { return size_; }
    float lineHeight() const override { return lineHeight_; }
    float baseline() const override { return ascent_; }
    const Glyph* glyph(char32_t cp) const override;
    float kerning(char32_t left, char32_t right) const override;
    int pageCount() const override { return int(atlas_.size()); }
    Texture* page(int index) const override;
    TrueTypeFace* face() const { return face_.get(); }
    static constexpr int kAtlasSide = 1024;

private:
    TrueTypeFont(TrueTypeFace* face, float size);
    // Finds room for a w x h bitmap; sets `page` and the rectangle's origin.
    void place(Glyph& g, int w, int h) const;
    void rasterise(const Glyph& g, int glyphIndex) const;

    RefPtr<TrueTypeFace> face_;
    float size_, scale_, ascent_, lineHeight_;
    bool drawPixels_;
    // Shelf packing: glyphs fill a row left to right; a glyph that does not fit opens the
    // next row, and a row that does not fit opens the next page.
    mutable std::vector<RefPtr<Texture>> atlas_;
    mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    // Both filled on first use: stb_truetype's lookups are far slower than a hash.
    mutable std::unordered_map<char32_t, std::optional<Glyph>> glyphs_;
    mutable std::unordered_map<uint64_t, float> kerning_;
};

// The face file a system font name maps to (a full path in the system font folder).
std::string systemFontFile(std::string_view name, const std::string& folder);

// Fonts loaded once per file and shared.
class FontCache : public Service<FontCache> {
public:
    RefPtr<BitmapFont> bitmapFont(const std::string& path);
    RefPtr<TrueTypeFont> trueTypeFont(const std::string& path, float size);
    RefPtr<TrueTypeFont> systemFont(std::string_view name, float size);

    // Where system faces are looked for.
    void setSystemFontFolder(std::string folder) { systemFolder_ = std::move(folder); }
    const std::string& systemFontFolder() const { return systemFolder_; }
    void clear();

private:
    RefPtr<TrueTypeFace> face(const std::string& key, bool throughSearchPaths);

    std::unordered_map<std::string, RefPtr<BitmapFont>> bitmap_;
    std::unordered_map<std::string, RefPtr<TrueTypeFace>> faces_;
    std::unordered_map<std::string, RefPtr<TrueTypeFont>> sized_;
    std::string systemFolder_ = "/usr/share/fonts/truetype/dejavu/";
};

}  // namespace eng
