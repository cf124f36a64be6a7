// Bitmap fonts in the text BMFont format, rasterised from DejaVu through its distance
// field so that the outline fonts get a clean, even outline.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include <map>
#include <mutex>
#include <set>
#include "tools/assetgen/art.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

struct FontRecipe {
    const char* path;  // without extension
    const char* face;  // file in the font folder
    const char* faceName;
    float size;
    float outline;  // pixels; 0 for none
    Color top, bottom, outlineColor;
    const char* what;
};

// 196 characters: printable ASCII, 96 from the Cyrillic block and five signs. A face lacking one
// of them makes makeFont report a failure, so extend the list with the faces in mind.
std::vector<int> codepoints() {
    std::vector<int> cps;
    for (int c = 32; c <= 126; c++) cps.push_back(c);
    for (int c = 0x400; c <= 0x45f; c++) cps.push_back(c);
    for (int c : {0xab, 0xbb, 0x2014, 0x2026, 0x2116}) cps.push_back(c);
    return cps;
}

// Size and offsets come from the distance field, x and y from the packing. The offsets count from
// the pen position on the baseline, so yoff is negative for a picture that starts above it.
struct Glyph {
    int id = 0, w = 0, h = 0, xoff = 0, yoff = 0, advance = 0, x = 0, y = 0;
    Image img;
};

// The package that installs a face, for the error that names what to install.
const char* packageOf(const std::string& face) {
    for (const FontFace& f : fontFaces())
        if (face == f.file) return f.package;
    return "fonts-dejavu-core";
}

// Returns false, with nothing written, when the face cannot be read. A missing character is
// reported too, but the font is still written without it.
bool makeFont(Pack& pack, const FontRecipe& recipe, const std::string& fontDir,
              std::set<std::string>& reported) {
    std::ifstream in(fontDir + "/" + recipe.face, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // info keeps pointers into ttf, so the bytes must stay alive and unmoved until the last glyph
    // is done.
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        // Several fonts share a face: a missing face is reported once.
        if (reported.insert(recipe.face).second)
            pack.fail("cannot read the font " + fontDir + "/" + recipe.face +
                      " (it comes with the Debian package " + packageOf(recipe.face) +
                      "; scripts/deps.sh installs it)");
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, recipe.size);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    int ol = int(std::ceil(recipe.outline));
    int base = int(std::lround(ascent * scale)) + ol;
    // descent is negative, so subtracting it adds the part below the baseline. With scaled values
    // 30, -6 and 0 and an outline of 3, the base is 33 and the line height 42.
    int lineHeight = int(std::lround((ascent - descent + gap) * scale)) + 2 * ol;
    int pad = ol + 2;
    // Spreads 120 levels over the padding, so the field does not run out before the outline ends.
    // For outline 3, pad is 5 and a pixel is 24 levels: 3 px outside the edge reads 128 - 72 = 56,
    // which gives inside = -3 and an outline coverage of 0.5.
    float perPixel = 120.f / pad;

    std::vector<Glyph> glyphs;
    for (int cp : codepoints()) {
        if (stbtt_FindGlyphIndex(&info, cp) == 0) {
            pack.fail(std::string("the font ") + recipe.face + " has no glyph " + std::to_string(cp));
            continue;
        }
        Glyph g;
        g.id = cp;
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
        g.advance = int(std::lround(adv * scale)) + ol;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, scale, cp, pad, 128, perPixel, &g.w, &g.h, &g.xoff, &g.yoff);
        if (sdf) {
            g.img = Image(g.w, g.h);
            for (int y = 0; y < g.h; y++)
                for (int x = 0; x < g.w; x++) {
                    float inside = (sdf[y * g.w + x] - 128) / perPixel;
                    // The gradient follows the height within the line, not within the glyph, so
                    // short and tall letters have the same colour at the same level.
                    float t = std::clamp(float(base + g.yoff + y) / lineHeight, 0.f, 1.f);
                    if (recipe.outline > 0)
                        g.img.over(x, y, recipe.outlineColor,
                                   std::clamp(inside + recipe.outline + 0.5f, 0.f, 1.f));
                    g.img.over(x, y, mix(recipe.top, recipe.bottom, t), std::clamp(inside + 0.5f, 0.f, 1.f));
                }
            stbtt_FreeSDF(sdf, nullptr);
        } else {
            // A character without a picture, such as the space, keeps a zero-size record: its
            // advance still has to reach the font file.
            g.w = g.h = g.xoff = g.yoff = 0;
        }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, tallest first, on a page 512 wide.
    constexpr int kWidth = 512, kSpace = 2;
    // Pointers are taken only now that glyphs has stopped growing, since a push_back could move
    // its elements. Sorting them leaves glyphs in character order for the lines written below, and
    // the stable sort keeps the layout the same on each run.
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](Glyph* a, Glyph* b) { return a->h > b->h; });
    int x = kSpace, y = kSpace, shelf = 0;
    for (Glyph* g : order) {
        if (x + g->w + kSpace > kWidth) x = kSpace, y += shelf + kSpace, shelf = 0;
        g->x = x, g->y = y;
        x += g->w + kSpace;
        shelf = std::max(shelf, g->h);
    }
    // Doubled until the last shelf fits, so the height stays a power of two: 300 rows needed give
    // 512.
    int height = 64;
    while (height < y + shelf + kSpace) height *= 2;
    Image page(kWidth, height);
    for (const Glyph& g : glyphs)
        if (!g.img.empty()) page.blit(g.img, g.x, g.y);

    // With no slash in the path, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
    // path. The font file names its page without a folder, so both are written side by side.
    std::string name = std::string(recipe.path).substr(std::string(recipe.path).rfind('/') + 1);
    std::ostringstream fnt;
    fnt << "info face=\"" << recipe.faceName << "\" size=" << int(recipe.size)
        << " bold=0 italic=0 charset=\"\" unicode=1"
        << " stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kSpace << "," << kSpace
        << " outline=" << ol << "\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << kWidth
        << " scaleH=" << height << " pages=1 packed=0\n"
        << "page id=0 file=\"" << name << ".png\"\n"
        << "chars count=" << glyphs.size() << "\n";
    // BMFont counts yoffset down from the top of the line, while yoff counts from the baseline;
    // adding base converts it, so base 33 and yoff -28 give 5.
    for (const Glyph& g : glyphs)
        fnt << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
            << " xoffset=" << g.xoff << " yoffset=" << base + g.yoff << " xadvance=" << g.advance
            << " page=0 chnl=15\n";
    pack.text(std::string(recipe.path) + ".fnt", fnt.str(), recipe.what);
    pack.png(std::string(recipe.path) + ".png", page, "page of " + name + ".fnt");
    return true;
}

}  // namespace

namespace {

std::string gFontDir = "/usr/share/fonts/truetype/dejavu";

// The lock covers the read as well, so a face is loaded once. Entries are not erased and a map
// does not move them, so the returned reference holds after the lock is released. A failed read is
// remembered as an empty entry.
const std::vector<unsigned char>& fontFile(const std::string& face) {
    static std::mutex lock;
    static std::map<std::string, std::vector<unsigned char>> cache;
    std::lock_guard<std::mutex> hold(lock);
    auto it = cache.find(face);
    if (it != cache.end()) return it->second;
    std::ifstream in(gFontDir + "/" + face, std::ios::binary);
    return cache[face] = std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                                    std::istreambuf_iterator<char>());
}

std::vector<int> decodeUtf8(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // n is the number of bytes after the lead byte, and 0x3f >> n keeps the lead's payload
        // bits. Bytes d0 96 give n = 1, 0x10 and then 0x416. Input is taken to be valid UTF-8; the
        // size check stops at a sequence cut short.
        int n = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        int cp = n == 0 ? c : c & (0x3f >> n);
        for (int k = 1; k <= n && i + k < s.size(); k++) cp = (cp << 6) | (s[i + k] & 0x3f);
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

}  // namespace

// Call before the first renderText: fontFile caches by face name alone, so a face already looked
// up keeps its old bytes. makeFonts takes its folder as a parameter and does not use this one.
void setFontFolder(const std::string& dir) {
    gFontDir = dir;
}

Image renderText(const std::string& utf8, const char* face, float px, Color top, Color bottom, float outline,
                 Color outlineColor) {
    const auto& ttf = fontFile(face);
    stbtt_fontinfo info;
    // An unreadable face gives a 1 x 1 image rather than an error.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), 0)) return Image(1, 1);
    float scale = stbtt_ScaleForPixelHeight(&info, px);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    int pad = int(std::ceil(outline)) + 2;
    float perPixel = 120.f / pad;
    auto cps = decodeUtf8(utf8);
    // Must add up the same advances and kerning as the pen does below, or the text would not fit
    // the image.
    float width = 0;
    for (size_t i = 0; i < cps.size(); i++) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, cps[i], &adv, &lsb);
        width += adv * scale;
        if (i + 1 < cps.size()) width += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale;
    }
    int h = int(std::ceil((ascent - descent) * scale)) + 2 * pad, w = int(std::ceil(width)) + 2 * pad;
    float base = pad + ascent * scale;
    Image img(w, h);
    // Outlines first, fills second, so a letter's outline never covers its neighbour.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; pass++) {
        float pen = float(pad);
        for (size_t i = 0; i < cps.size(); i++) {
            int gw, gh, xo, yo;
            unsigned char* sdf =
                stbtt_GetCodepointSDF(&info, scale, cps[i], pad, 128, perPixel, &gw, &gh, &xo, &yo);
            if (sdf) {
                for (int y = 0; y < gh; y++)
                    for (int x = 0; x < gw; x++) {
                        float inside = (sdf[y * gw + x] - 128) / perPixel;
                        // The pen stays fractional and is rounded per glyph, so errors do not pile
                        // up: advances of 10.4 put letters at 0, 10, 21 and 31, where rounded
                        // advances would give 30 for the last.
                        int tx = int(std::lround(pen)) + xo + x, ty = int(std::lround(base)) + yo + y;
                        if (pass == 0)
                            img.over(tx, ty, outlineColor, std::clamp(inside + outline + 0.5f, 0.f, 1.f));
                        else
                            img.over(tx, ty, mix(top, bottom, std::clamp(float(ty) / h, 0.f, 1.f)),
                                     std::clamp(inside + 0.5f, 0.f, 1.f));
                    }
                stbtt_FreeSDF(sdf, nullptr);
            }
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info, cps[i], &adv, &lsb);
            pen += adv * scale;
            if (i + 1 < cps.size()) pen += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale;
        }
    }
    return img;
}

void makeFonts(Pack& pack, const std::string& fontDir) {
    const Color ink = kInk, white = pal::white;
    const FontRecipe fonts[] = {
        {"fonts/whitefont1", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 32, 0, white, white, ink,
         "main font: white DejaVu Sans Bold 32 px, for tinting"},
        {"fonts/tallowfont2", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 36, 3, white, hex(0xffe08a), ink,
         "title font: DejaVu Sans Bold 36 px, white to pale gold, 3 px dark outline"},
        {"fonts/helvetica", "DejaVuSans.ttf", "DejaVu Sans", 24, 0, white, white, ink,
         "plain font: white DejaVu Sans 24 px, for tinting"},
        {"fonts/helveticastoke", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 24, 2, white, white, ink,
         "plain outlined font: white DejaVu Sans Bold 24 px, 2 px dark outline"},
        {"fonts/font", "DejaVuSansCondensed-Bold.ttf", "DejaVu Sans Condensed Bold", 28, 2, white,
         hex(0xf1f1f1), ink,
         "fallback outlined font: white DejaVu Sans Condensed Bold 28 px, 2 px dark outline"},
    };
    // Shared by the five fonts, three of which use the same bold face, so a missing file is
    // reported once. The return value is ignored and the remaining fonts are still tried.
    std::set<std::string> reported;
    for (const FontRecipe& f : fonts) makeFont(pack, f, fontDir, reported);
}

// Lists the faces used in makeFonts with their packages. A face left out here is reported under
// the core package by packageOf.
const std::vector<FontFace>& fontFaces() {
    static const std::vector<FontFace> faces = {
        {"DejaVuSans.ttf", "fonts-dejavu-core"},
        {"DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
        {"DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"},
    };
    return faces;
}

}  // namespace assetgen
