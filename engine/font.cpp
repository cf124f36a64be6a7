/*
 * Builds fonts of two kinds that answer the same questions: glyph(), kerning() and page(). A
 * bitmap font is parsed whole from its text file, and load() fetches its page textures at once; a
 * true-type font draws a glyph the first time it is asked for, using stb_truetype, and packs it
 * into atlas textures. So glyph() of a true-type font can create or write a texture although it is
 * const. FontCache hands out shared instances and keeps faces apart from sized fonts, so that
 * several sizes use one copy of the font data.
 */
#include "engine/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/number_text.h"
#include "engine/platform.h"
#include "engine/texture_io.h"

namespace eng {

namespace {

// The left character fills the high half, so the order counts: 'A' (0x41) before 'V' (0x56) gives
// 0x4100000056, and the reverse pair gives another key.
uint64_t pairKey(char32_t a, char32_t b) {
    return (uint64_t(a) << 32) | uint64_t(b);
}

// One line of a ".fnt" file: its tag and its key=value pairs (values may be quoted).
struct FntLine {
    // The views point into the text being parsed and must not outlive it.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    std::string_view text(std::string_view key) const {
        for (auto& [k, v] : pairs)
            if (k == key) return v;
        return {};
    }
    int number(std::string_view key, int fallback = 0) const {
        return readInteger<int>(text(key)).valueOr(fallback);
    }
};

bool isSpace(char c) {
    // Counting '\r' as space lets files with CRLF line ends parse.
    return c == ' ' || c == '\t' || c == '\r';
}

FntLine splitLine(std::string_view line) {
    FntLine out;
    size_t i = 0;
    while (i < line.size() && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    out.tag = line.substr(start, i - start);
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = std::min(close + 1, line.size());
        } else {
            size_t valueStart = i;
            while (i < line.size() && !isSpace(line[i])) ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) out.pairs.emplace_back(key, value);
    }
    return out;
}

// Pages beyond this are a broken file, not a font.
constexpr int kMaxPages = 64;

}  // namespace

// ---------------------------------------------------------------- BitmapFont

RefPtr<BitmapFont> BitmapFont::parse(std::string_view text) {
    auto font = make<BitmapFont>();
    bool haveCommon = false;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        FntLine l = splitLine(line);
        if (l.tag == "common") {
            haveCommon = true;
            font->lineHeight_ = float(std::max(0, l.number("lineHeight")));
            font->base_ = float(std::max(0, l.number("base")));
            int pages = std::clamp(l.number("pages", 1), 0, kMaxPages);
            font->pageFiles_.resize(size_t(pages));
        } else if (l.tag == "page") {
            int id = l.number("id", -1);
            if (id < 0 || id >= kMaxPages) continue;
            // Pages may have ids beyond the declared count. With one page declared and id 2 the
            // list grows to three, and a name left empty at 1 makes load() refuse the font.
            if (size_t(id) >= font->pageFiles_.size()) font->pageFiles_.resize(size_t(id) + 1);
            font->pageFiles_[size_t(id)] = std::string(l.text("file"));
        } else if (l.tag == "char") {
            int id = l.number("id", -1);
            if (id < 0) continue;
            Glyph g;
            g.advance = float(l.number("xadvance"));
            g.offset = Vec2(float(l.number("xoffset")), float(l.number("yoffset")));
            g.texRect = Rect(float(std::max(0, l.number("x"))), float(std::max(0, l.number("y"))),
                             float(std::max(0, l.number("width"))), float(std::max(0, l.number("height"))));
            g.page = l.number("page");
            if (g.page < 0 || g.page >= kMaxPages) continue;
            font->glyphs_[char32_t(id)] = g;
        } else if (l.tag == "kerning") {
            int first = l.number("first", -1), second = l.number("second", -1);
            if (first < 0 || second < 0) continue;
            font->kerning_[pairKey(char32_t(first), char32_t(second))] = float(l.number("amount"));
        }
    }
    // A file without a common line or without a single usable glyph counts as no font; load()
    // relies on the null.
    if (!haveCommon || font->glyphs_.empty()) return nullptr;
    // A glyph on a page the file never declared cannot be drawn; keep its metrics, though,
    // so text still measures the same.
    return font;
}

RefPtr<BitmapFont> BitmapFont::load(const std::string& path) {
    auto text = media::readText(path);
    if (!text) {
        log("BitmapFont: cannot read \"" + path + "\"");
        return nullptr;
    }
    RefPtr<BitmapFont> font = parse(*text);
    if (!font) {
        log("BitmapFont: \"" + path + "\" is not a bitmap font");
        return nullptr;
    }
    for (const std::string& file : font->pageFiles_) {
        Texture* t =
            file.empty() ? nullptr : TextureCache::instance().addImage(media::besideFile(path, file));
        if (!t) {
            log("BitmapFont: \"" + path + "\" lacks its page \"" + file + "\"");
            return nullptr;
        }
        // Glyphs refer to pages by index, so pages_ has to match pageFiles_ entry for entry;
        // skipping a missing page would shift the ones after it.
        font->pages_.emplace_back(t);
    }
    return font;
}

const Glyph* BitmapFont::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t left, char32_t right) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find(pairKey(left, right));
    return it == kerning_.end() ? 0 : it->second;
}

Texture* BitmapFont::page(int index) const {
    // Null also answers for a glyph whose page was never declared, so callers have to test the
    // result.
    return index >= 0 && size_t(index) < pages_.size() ? pages_[size_t(index)].get() : nullptr;
}

// ---------------------------------------------------------------- true-type

struct TrueTypeFace::Impl {
    // stbtt_fontinfo keeps a pointer to the font data, so bytes must live as long as info and must
    // not be resized once info is set up.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
};

TrueTypeFace::TrueTypeFace() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
TrueTypeFace::~TrueTypeFace() = default;

RefPtr<TrueTypeFace> TrueTypeFace::create(std::vector<uint8_t> bytes) {
    if (bytes.size() < 12) return nullptr;
    auto face = RefPtr<TrueTypeFace>::adopt(new TrueTypeFace());
    face->impl_->bytes = std::move(bytes);
    const unsigned char* data = face->impl_->bytes.data();
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || size_t(offset) >= face->impl_->bytes.size()) return nullptr;
    if (!stbtt_InitFont(&face->impl_->info, data, offset)) return nullptr;
    return face;
}

TrueTypeFont::TrueTypeFont(TrueTypeFace* face, float size)
    : face_(face), size_(size), drawPixels_(TextureCache::instance().decodesPixels()) {
    const stbtt_fontinfo& info = face->impl().info;
    scale_ = stbtt_ScaleForMappingEmToPixels(&info, size);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Whole pixels keep line positions on the pixel grid and sizes free of rounding noise.
    ascent_ = std::ceil(float(ascent) * scale_);
    // descent is negative below the baseline, so subtracting it adds its depth. With ascent 1600,
    // descent -400, gap 8 and scale 1/64 this is 2008 / 64 = 31.375, raised to 32.
    lineHeight_ = std::ceil(float(ascent - descent + gap) * scale_);
}

RefPtr<TrueTypeFont> TrueTypeFont::create(TrueTypeFace* face, float size) {
    // The negated test refuses NaN as well as zero and negative sizes. A null face gives a null
    // font, which lets FontCache pass on a face that failed to load.
    if (!face || !(size > 0) || size > 4096) return nullptr;
    return RefPtr<TrueTypeFont>::adopt(new TrueTypeFont(face, size));
}

const Glyph* TrueTypeFont::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) {
        const stbtt_fontinfo& info = face_->impl().info;
        std::optional<Glyph> made;
        int index = stbtt_FindGlyphIndex(&info, int(cp));
        // Index 0 means that the font lacks the character. The empty optional is stored too, so
        // the search is made once per character.
        if (index != 0 || cp == 0) {
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&info, index, scale_, scale_, &x0, &y0, &x1, &y1);
            Glyph g;
            g.advance = std::round(float(advance) * scale_);
            // y0 counts down from the baseline and is negative above it; adding ascent_ measures
            // from the top of the line instead. With ascent_ 25 and y0 -18 the glyph starts 7
            // pixels down.
            g.offset = Vec2(float(x0), ascent_ + float(y0));
            const int w = x1 - x0, h = y1 - y0;
            // A blank glyph such as a space, or one too large for a page, keeps its advance but
            // gets no place in the atlas. The strict limit leaves room for the one pixel of
            // padding in place().
            if (w > 0 && h > 0 && w < kAtlasSide && h < kAtlasSide) {
                place(g, w, h);
                rasterise(g, index);
            }
            made = g;
        }
        it = glyphs_.emplace(cp, made).first;
    }
    return it->second ? &*it->second : nullptr;
}

void TrueTypeFont::place(Glyph& g, int w, int h) const {
    constexpr int kPad = 1;  // keeps filtering from bleeding between neighbours
    // Glyphs are packed in shelves from left to right. A first glyph of 10 by 12 gets the
    // rectangle (0, 0, 10, 12) and leaves shelfX_ at 11 and shelfHeight_ at 13; when a row is
    // full, the next shelf starts below the tallest glyph of this one.
    if (shelfX_ + w + kPad > kAtlasSide) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (atlas_.empty() || shelfY_ + h + kPad > kAtlasSide) {
        std::vector<uint8_t> pixels;
        if (drawPixels_) {
            // White everywhere, coverage in alpha: the label's colour tints it.
            pixels.assign(size_t(kAtlasSide) * kAtlasSide * 4, 255);
            for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
        }
        atlas_.push_back(Texture::create(kAtlasSide, kAtlasSide, std::move(pixels)));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    g.page = int(atlas_.size()) - 1;
    g.texRect = Rect(float(shelfX_), float(shelfY_), float(w), float(h));
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h + kPad);
}

void TrueTypeFont::rasterise(const Glyph& g, int glyphIndex) const {
    Texture* page = atlas_[size_t(g.page)].get();
    // Without pixels the layout is still complete, so text measures the same; just the drawing is
    // left out.
    if (!drawPixels_ || !page->hasPixels()) return;
    const int w = int(g.texRect.size.width), h = int(g.texRect.size.height);
    std::vector<uint8_t> coverage(size_t(w) * size_t(h));
    // The scale must be the one glyph() used for the bounding box, or the shape would not fit w by
    // h.
    stbtt_MakeGlyphBitmap(&face_->impl().info, coverage.data(), w, h, w, scale_, scale_, glyphIndex);
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    page->writePixels(int(g.texRect.origin.x), int(g.texRect.origin.y), w, h, rgba.data());
}

Texture* TrueTypeFont::page(int index) const {
    return index >= 0 && size_t(index) < atlas_.size() ? atlas_[size_t(index)].get() : nullptr;
}

float TrueTypeFont::kerning(char32_t left, char32_t right) const {
    auto [it, added] = kerning_.try_emplace(pairKey(left, right), 0.0f);
    if (added) {
        const stbtt_fontinfo& info = face_->impl().info;
        it->second = std::round(float(stbtt_GetCodepointKernAdvance(&info, int(left), int(right))) * scale_);
    }
    return it->second;
}

// ---------------------------------------------------------------- system fonts and cache

std::string systemFontFile(std::string_view name, const std::string& folder) {
    // Picks by words inside the name, monospaced first. "Times Bold" gives DejaVuSerif-Bold.ttf,
    // while "sans-serif" holds both words and falls through to DejaVuSans.ttf. Whether the file
    // exists is not checked here.
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto has = [&](std::string_view w) { return n.find(w) != std::string::npos; };
    bool bold = has("bold");
    std::string file;
    if (has("mono") || has("courier") || has("console"))
        file = bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf";
    else if ((has("serif") && !has("sans")) || has("times") || has("georgia"))
        file = bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf";
    else
        file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + file;
}

RefPtr<BitmapFont> FontCache::bitmapFont(const std::string& path) {
    // The resolved path is the key, so different spellings that reach one file share a font. A
    // font that fails to load is not stored, and the next call tries again.
    std::string key = media::fullPath(path);
    if (key.empty()) {
        log("BitmapFont: cannot find \"" + path + "\"");
        return nullptr;
    }
    auto it = bitmap_.find(key);
    if (it != bitmap_.end()) return it->second;
    RefPtr<BitmapFont> font = BitmapFont::load(path);
    if (font) bitmap_[key] = font;
    return font;
}

RefPtr<TrueTypeFace> FontCache::face(const std::string& path, bool throughSearchPaths) {
    std::string key = throughSearchPaths ? media::fullPath(path) : path;
    if (key.empty()) {
        log("TrueTypeFont: cannot find \"" + path + "\"");
        return nullptr;
    }
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    auto bytes = media::readBytesAt(key);
    RefPtr<TrueTypeFace> f = bytes ? TrueTypeFace::create(std::move(*bytes)) : nullptr;
    if (!f) {
        log("TrueTypeFont: \"" + path + "\" is not a font that can be read");
        return nullptr;
    }
    faces_[key] = f;
    return f;
}

RefPtr<TrueTypeFont> FontCache::trueTypeFont(const std::string& path, float size) {
    // to_string writes six decimals, so size 24 ends the key in "@24.000000", and sizes that
    // differ only beyond that share a font.
    std::string key = path + '@' + std::to_string(size);
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    RefPtr<TrueTypeFace> f = face(path, true);
    RefPtr<TrueTypeFont> font = TrueTypeFont::create(f.get(), size);
    if (font) sized_[key] = font;
    return font;
}

RefPtr<TrueTypeFont> FontCache::systemFont(std::string_view name, float size) {
    std::string file = systemFontFile(name, systemFolder_);
    // Keyed by the chosen file, not by the name: "Times" and "Georgia" at one size share a font.
    std::string key = file + '@' + std::to_string(size);
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    RefPtr<TrueTypeFace> f = face(file, false);
    RefPtr<TrueTypeFont> font = TrueTypeFont::create(f.get(), size);
    if (font) sized_[key] = font;
    return font;
}

void FontCache::clear() {
    // Drops the cache's own references; a font still held elsewhere lives on, and the next request
    // builds a new one.
    bitmap_.clear();
    sized_.clear();
    faces_.clear();
}

}  // namespace eng
