/*
 * Turns a UTF-8 string into positioned glyph quads and a content size. layoutText decodes the text
 * into code points, pairs them with the font's glyphs, lets breakLines cut that list into index
 * ranges, measures each range, then walks the ranges again to place quads. The steps hand data on
 * through per-thread scratch vectors, so each call overwrites what the last one on that thread
 * left. Measuring and placing must add advances and kernings the same way, or aligned lines would
 * drift from their measured widths.
 */
#include "engine/font_layout.h"

#include <cmath>

namespace eng {

namespace {

struct Item {
    // Items borrow their glyph from the font, so the pointers are only used within the layout call
    // that filled the list.
    char32_t cp;
    const Glyph* glyph;  // null for "\n"
};

struct LineRange {
    // Half-open range of item indices. It never contains a "\n", which is why later loops
    // dereference the glyph without a null check.
    size_t begin, end;
};

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scratch kept per thread so that laying text out allocates nothing in steady state.
thread_local std::u32string tCodes;
thread_local std::vector<Item> tItems;
thread_local std::vector<LineRange> tLines;

// Greedy breaking. With advances of 10, no kerning and a wrap of 35, "ab cd" reaches 30 after the
// space; "c" would make 40, so the line becomes items 0 to 2 and scanning restarts at "c".
void breakLines(const Font& font, const std::vector<Item>& items, float wrap, std::vector<LineRange>& lines) {
    lines.clear();
    const size_t n = items.size();
    size_t i = 0, lineBegin = 0;
    ptrdiff_t lastSpace = -1;
    float pen = 0;
    char32_t prev = 0;
    // Going back to `at` means items after the last space are measured again, now without kerning
    // against the previous line.
    auto startLine = [&](size_t at) {
        lineBegin = i = at;
        pen = 0;
        prev = 0;
        lastSpace = -1;
    };
    while (i < n) {
        const Item& it = items[i];
        if (!it.glyph) {  // "\n"
            lines.push_back({lineBegin, i});
            startLine(i + 1);
            continue;
        }
        float advance = it.glyph->advance + (i > lineBegin ? font.kerning(prev, it.cp) : 0);
        // A small tolerance keeps text measured at exactly the wrap width on one line.
        if (wrap > 0 && !isSpace(it.cp) && i > lineBegin && pen + advance > wrap + 0.01f) {
            if (lastSpace >= ptrdiff_t(lineBegin)) {
                lines.push_back({lineBegin, size_t(lastSpace)});
                startLine(size_t(lastSpace) + 1);
            } else {
                lines.push_back({lineBegin, i});
                startLine(i);
            }
            continue;
        }
        if (isSpace(it.cp)) lastSpace = ptrdiff_t(i);
        pen += advance;
        prev = it.cp;
        ++i;
    }
    // A text ending in "\n" gets a final empty line here, so "a\n" counts as two lines.
    if (n > 0) lines.push_back({lineBegin, n});
}

// Width of a line without its trailing spaces.
float lineWidth(const Font& font, const std::vector<Item>& items, LineRange r) {
    float pen = 0, width = 0;
    char32_t prev = 0;
    for (size_t i = r.begin; i < r.end; ++i) {
        const Item& it = items[i];
        pen += it.glyph->advance + (i > r.begin ? font.kerning(prev, it.cp) : 0);
        if (!isSpace(it.cp)) width = pen;
        prev = it.cp;
    }
    return width;
}

// The offset goes negative when the line is wider than the box: centred text then overflows both
// sides equally, right-aligned text overflows to the left.
float alignOffset(TextHAlign a, float box, float line) {
    switch (a) {
        case TextHAlign::Center:
            return (box - line) / 2;
        case TextHAlign::Right:
            return box - line;
        default:
            return 0;
    }
}

}  // namespace

void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Also rejects a sequence cut off by the end of the string, before its continuation bytes
        // are read.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            ++i;
            continue;
        }
        char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point allowed for each count of continuation bytes. It rejects overlong
        // forms such as C0 80, which would decode to 0.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (ok && cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(cp);
            i += size_t(extra) + 1;
        } else {
            ++i;  // skip the lead byte; continuation bytes are skipped one by one
        }
    }
}

void layoutText(const Font& font, std::string_view utf8, const TextLayoutOptions& o, TextLayout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.contentSize = {};

    decodeUtf8(utf8, tCodes);
    tItems.clear();
    for (char32_t cp : tCodes) {
        if (cp == U'\n') {
            tItems.push_back({cp, nullptr});
        } else if (cp != U'\r') {
            if (const Glyph* g = font.glyph(cp)) tItems.push_back({cp, g});
        }
    }
    float wrap = o.maxLineWidth > 0 ? o.maxLineWidth : o.box.width;
    breakLines(font, tItems, wrap, tLines);
    // Reached when no item was kept, even if the text had bytes; a side not set in the box stays
    // zero.
    if (tLines.empty()) {
        out.contentSize = o.box;
        return;
    }

    float widest = 0;
    for (LineRange r : tLines) {
        out.lineWidths.push_back(lineWidth(font, tItems, r));
        widest = std::max(widest, out.lineWidths.back());
    }
    const float lh = font.lineHeight();
    const float textHeight = lh * float(tLines.size());
    Size size(o.box.width > 0 ? o.box.width : std::ceil(widest),
              o.box.height > 0 ? o.box.height : std::ceil(textHeight));
    out.contentSize = size;

    // Top of the first line, with y up. For a box 100 high and text 40 high it is 100 for top, 70
    // for centre and 40 for bottom. Text taller than the box starts at its top and overflows
    // below.
    float top = size.height;
    if (o.vAlign == TextVAlign::Center)
        top = std::min(size.height, (size.height + textHeight) / 2);
    else if (o.vAlign == TextVAlign::Bottom)
        top = std::min(size.height, textHeight);
    if (o.vAlign != TextVAlign::Top && textHeight > size.height) top = size.height;

    for (size_t li = 0; li < tLines.size(); ++li) {
        const LineRange r = tLines[li];
        const float lineTop = top - lh * float(li);
        float pen = alignOffset(o.hAlign, size.width, out.lineWidths[li]);
        char32_t prev = 0;
        for (size_t i = r.begin; i < r.end; ++i) {
            const Item& it = tItems[i];
            const Glyph& g = *it.glyph;
            if (i > r.begin) pen += font.kerning(prev, it.cp);
            if (!g.texRect.empty()) {
                float w = g.texRect.size.width, h = g.texRect.size.height;
                // Glyph offsets run down while label space runs up, hence the subtraction. A line
                // top of 70, an offset of 5 and a height of 20 put the quad's bottom at 45.
                float glyphTop = lineTop - g.offset.y;
                out.glyphs.push_back({Rect(pen + g.offset.x, glyphTop - h, w, h), g.texRect, g.page, it.cp});
            }
            pen += g.advance;
            prev = it.cp;
        }
    }
}

}  // namespace eng
