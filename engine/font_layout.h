#pragma once
// Text layout: where each glyph of a string goes, and how big the text is.
//
// Rules, the same for every font:
// - The text is UTF-8; bytes that are not valid UTF-8 are skipped. "\n" starts a new line;
//   "\r" is ignored. Code points the font lacks take no room.
// - A line's width is the sum of its advances and kernings, without trailing spaces.
// - With a wrap width (`maxLineWidth` > 0, or the box width when one is set) a line breaks
//   after the last space that keeps it within the width; a word longer than the width is
//   broken between characters. Spaces at a break vanish.
// - Content size: the box when one is given (a zero side is measured), otherwise the widest
//   line by the number of lines times the line height, rounded up to whole pixels. An empty
//   text measures 0 x 0.
// - Lines are aligned inside the content width (left, centre, right) and, when the box is
//   taller than the text, inside its height (top, centre, bottom).
// Glyph quads are in the label's own space: origin at the bottom left, y up.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/font.h"
#include "engine/types.h"

namespace eng {

enum class TextHAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Center, Bottom };

struct TextLayoutOptions {
    float maxLineWidth = 0;  // 0: lines break only at "\n"
    Size box;                // a fixed box; 0 on a side measures that side
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

struct PlacedGlyph {
    Rect quad;     // label space
    Rect texRect;  // in the font page, pixels from the top left
    int page = 0;
    char32_t codePoint = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // glyphs with a bitmap, in text order
    std::vector<float> lineWidths;
    Size contentSize;

    size_t lineCount() const { return lineWidths.size(); }
};

// Lays `utf8` out into `out`, reusing its storage, so re-laying a label allocates nothing
// once its buffers have grown.
void layoutText(const Font& font, std::string_view utf8, const TextLayoutOptions& options, TextLayout& out);

// Decodes UTF-8 into `out` (cleared first), skipping invalid bytes.
void decodeUtf8(std::string_view utf8, std::u32string& out);

}  // namespace eng
