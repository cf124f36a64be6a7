/*
 * Converts between texts and the engine's values: numbers, flags, points, sizes, rectangles,
 * colours, blend modes and stretches. The readers build on each other: a rectangle is cut into a
 * point and a size, a size is read as a point, and a point hands its coordinates on to the float
 * reader, so ranges and screen prefixes work at each of these levels. Bad text gives a fallback
 * value and no error. A range draws a random number, so reading the same text twice may give
 * different results; code that needs a stable value must keep the first one.
 */
#include "markup/values.h"

#include <array>
#include <charconv>

#include "engine/number_text.h"
#include "markup/param_collection.h"
#include "markup/random.h"
#include "markup/split.h"

namespace {

// `std::to_chars` ignores the locale, so the decimal separator is a point on every device. The
// largest float needs 39 digits before the point and fits the buffer; a double too long for it
// gives "".
std::string fixed(double value, int decimals) {
    std::array<char, 64> buffer;
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (error != std::errc()) return std::string();
    return std::string(buffer.data(), end);
}

struct PointPrefix {
    std::string_view prefix;
    // The result for the point P after the prefix on a design area S.
    eng::Vec2 (*apply)(eng::Vec2 p, eng::Size s);
};

// The colon is part of each prefix, so "right:" cannot match "righttop:" and the order of the
// entries does not matter. On an area 1000 wide, "right:-20x30" gives 980, 30.
constexpr PointPrefix kPointPrefixes[] = {
    {"frame:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(p.x * s.width, p.y * s.height); }},
    {"right:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(s.width + p.x, p.y); }},
    {"top:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(p.x, s.height + p.y); }},
    {"righttop:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(s.width + p.x, s.height + p.y); }},
    {"halfbottom:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(s.width / 2 + p.x, p.y); }},
    {"halftop:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(s.width / 2 + p.x, s.height + p.y); }},
    {"lefthalf:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(p.x, s.height / 2 + p.y); }},
    {"righthalf:", [](eng::Vec2 p, eng::Size s) { return eng::Vec2(s.width + p.x, s.height / 2 + p.y); }},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour channel at `offset`: the leading hexadecimal digits of the two characters
// there (0 when none). A channel the text is too short to hold stays at full intensity,
// as empty text is white.
uint8_t colourChannel(std::string_view text, size_t offset) {
    // "FF80" gives red 255, green 128 and, with nothing left for it, blue 255. A single "F" gives
    // 15, since one digit is taken as it stands.
    if (offset >= text.size()) return 255;
    unsigned value = 0;
    for (char c : text.substr(offset, 2)) {
        int d = hexDigit(c);
        if (d < 0) break;
        value = value * 16 + unsigned(d);
    }
    return uint8_t(value & 0xFF);
}

// Two digits even for small values (10 gives "0A"), because `colourChannel` finds the channels by
// fixed offsets.
void appendHex(std::string& out, uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

struct NamedBlend {
    std::string_view name;
    eng::BlendFunc blend;
};
// Serves both reading and printing, so the names here are also the ones `blendFuncToStr` gives
// out.
constexpr NamedBlend kBlends[] = {
    {"additive", eng::BlendFunc::additive()},
    {"disable", eng::BlendFunc::disable()},
    {"alphapremultiplied", eng::BlendFunc::alphaPremultiplied()},
    {"alphanonpremultiplied", eng::BlendFunc::alphaNonPremultiplied()},
};

}  // namespace

int strToInt(std::string_view text) {
    // Only the value is passed on, so the caller is not told whether the text held a number.
    return eng::readInteger<int>(text).value;
}
int64_t strToInt64(std::string_view text) {
    return eng::readInteger<int64_t>(text).value;
}
unsigned strToUnsigned(std::string_view text) {
    return eng::readInteger<unsigned>(text).value;
}
uint64_t strToUInt64(std::string_view text) {
    return eng::readInteger<uint64_t>(text).value;
}

// Every digit is printed: times stored as 64-bit seconds must survive the round trip.
std::string intToStr(int64_t value) {
    // The longest 64-bit values take 20 characters, sign included, so the conversion cannot run
    // out of room and its error is not checked.
    std::array<char, 24> buffer;
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

std::string intToStr(uint64_t value) {
    std::array<char, 24> buffer;
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

float strToFloat(std::string_view text) {
    // A number that takes the whole text holds no "..": the common case reads it once.
    eng::NumberText<float> number = eng::readReal<float>(text);
    if (number.length == text.size()) return number.value;
    auto range = text.find("..");
    // No range either: the number at the start stands and the text after it is ignored.
    if (range == std::string_view::npos) return number.value;
    // Each end is read by this same function. For "1..3" a `randomUnit` of 0.25 gives 1 + 0.25 * 2
    // = 1.5; the ends may also be in falling order.
    float a = strToFloat(text.substr(0, range));
    float b = strToFloat(text.substr(range + 2));
    return a + randomUnit() * (b - a);
}

std::string floatToStr(float value) {
    // Two decimals lose small values: 0.004 becomes "0.00", while `floatToStr2` gives "0.004000".
    return fixed(value, 2);
}
std::string floatToStr2(float value) {
    return fixed(value, 6);
}

bool strToBool(std::string_view text) {
    // Only these four spellings are true; "1", "TRUE" or "yes" with a space after it read as
    // false.
    return text == "yes" || text == "Yes" || text == "true" || text == "True";
}

std::string boolToStr(bool value) {
    return value ? "yes" : "no";
}

eng::Vec2 strToPoint(std::string_view text) {
    eng::Vec2 offset;
    // The offset is cut off before the prefix is looked at, so it is not scaled: on 1000 by 600,
    // "frame:0.5x1add:-10x0" gives 490, 600. The rest is read as a full point, so further "add:"
    // parts sum up.
    if (auto add = text.find("add:"); add != std::string_view::npos) {
        offset = strToPoint(text.substr(add + 4));
        text = text.substr(0, add);
    }
    // Every prefix starts with a letter, a number never does.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
        for (const auto& p : kPointPrefixes) {
            // The text after the prefix is again a full point, so prefixes can be chained:
            // "right:top:-5x-6" is measured from the right and the top edge. An unknown word falls
            // through to the plain reading below.
            if (text.starts_with(p.prefix))
                return p.apply(strToPoint(text.substr(p.prefix.size())), designSizeForPoints()) + offset;
        }
    }
    // The common "XxY": a number that runs up to the first 'x' holds no "..", so it is
    // read once, in place.
    if (eng::NumberText<float> first = eng::readReal<float>(text);
        first && first.length < text.size() && text[first.length] == 'x')
        return eng::Vec2(first.value, strToFloat(text.substr(first.length + 1))) + offset;
    // Reached when the first coordinate is not a plain number, as in "1..5x7". Without any 'x'
    // only the offset counts, so "add:3x4" alone gives 3, 4.
    auto x = text.find('x');
    if (x == std::string_view::npos) return offset;
    return eng::Vec2(strToFloat(text.substr(0, x)), strToFloat(text.substr(x + 1))) + offset;
}

std::string pointToStr(eng::Vec2 point) {
    return floatToStr(point.x) + "x" + floatToStr(point.y);
}

eng::Size strToSize(std::string_view text) {
    // Prefixes work here too: "frame:1x1" is the whole design area.
    eng::Vec2 p = strToPoint(text);
    return eng::Size(p.x, p.y);
}

std::string sizeToStr(eng::Size size) {
    return pointToStr(eng::Vec2(size.width, size.height));
}

eng::Rect strToRect(std::string_view text) {
    auto pieces = splitViews(text, ",");
    // "10x20,30x40" has its origin at 10, 20 and is 30 wide and 40 high. A missing piece is read
    // as empty text, and pieces after the second are ignored.
    std::string_view origin = pieces.size() > 0 ? pieces[0] : std::string_view();
    std::string_view size = pieces.size() > 1 ? pieces[1] : std::string_view();
    return eng::Rect(strToPoint(origin), strToSize(size));
}

std::string rectToStr(const eng::Rect& rect) {
    return pointToStr(rect.origin) + "," + sizeToStr(rect.size);
}

eng::Color3B strToColor3B(std::string_view text) {
    return {colourChannel(text, 0), colourChannel(text, 2), colourChannel(text, 4)};
}

eng::Color4B strToColor4B(std::string_view text) {
    // Six digits leave the alpha channel at 255, so "FF8000" is an opaque orange.
    return {colourChannel(text, 0), colourChannel(text, 2), colourChannel(text, 4), colourChannel(text, 6)};
}

std::string color3BToStr(eng::Color3B c) {
    std::string s;
    appendHex(s, c.r);
    appendHex(s, c.g);
    appendHex(s, c.b);
    return s;
}

std::string color4BToStr(eng::Color4B c) {
    std::string s = color3BToStr({c.r, c.g, c.b});
    appendHex(s, c.a);
    return s;
}

eng::BlendFunc strToBlendFunc(std::string_view text) {
    for (const auto& b : kBlends)
        if (b.name == text) return b.blend;
    return eng::BlendFunc::disable();
}

std::string blendFuncToStr(eng::BlendFunc blend) {
    for (const auto& b : kBlends)
        if (b.blend == blend) return std::string(b.name);
    // A blend outside the table prints as "", which `strToBlendFunc` reads back as disabled.
    return std::string();
}

StrechMode strToStrechMode(std::string_view text) {
    if (text == "min") return StrechMode::min;
    if (text == "max") return StrechMode::max;
    if (text == "x") return StrechMode::x;
    if (text == "y") return StrechMode::y;
    if (text == "xy") return StrechMode::xy;
    return StrechMode::none;
}

Strech strToStrech(std::string_view text) {
    Strech strech;
    auto open = text.rfind('[');
    std::string_view head = open == std::string_view::npos ? text : text.substr(0, open);
    // The last colon separates the mode, since the size may hold one in its prefix:
    // "frame:1x0.5:min" gives the size "frame:1x0.5" and the mode "min". The bracket is cut off
    // first so that a colon inside it is not taken.
    auto colon = head.rfind(':');
    // A text with neither part, such as "100x50", gives the default stretch; the size alone is not
    // read.
    if (open == std::string_view::npos && colon == std::string_view::npos) return strech;
    if (colon != std::string_view::npos) {
        strech.size = strToSize(head.substr(0, colon));
        strech.mode = strToStrechMode(head.substr(colon + 1));
    }
    if (open != std::string_view::npos) {
        // Without a closing bracket, or with one only before the opening bracket, the bounds run
        // to the end of the text; this also keeps the length below from wrapping around.
        auto close = text.rfind(']');
        std::string_view params = close == std::string_view::npos || close < open
                                      ? text.substr(open + 1)
                                      : text.substr(open + 1, close - open - 1);
        ParamCollection pc(params);
        // A key that is absent leaves the bound at its default.
        auto bound = [&pc](std::string_view key, float& target) {
            if (pc.isExist(key)) target = strToFloat(pc.get(key));
        };
        bound("maxx", strech.maxX);
        // "maxu" is the name stored content uses for the vertical bound; "maxy" is read too,
        // as authors write it next to "miny".
        bound("maxy", strech.maxY);
        // Read after "maxy", so "maxu" wins when both are given.
        bound("maxu", strech.maxY);
        bound("minx", strech.minX);
        bound("miny", strech.minY);
        // The combined bounds are applied last, so "max" wins over "maxx".
        auto both = [&pc](std::string_view key, float& x, float& y) {
            // The text is read once for both axes, so a range gives them the same random value.
            if (pc.isExist(key)) x = y = strToFloat(pc.get(key));
        };
        both("max", strech.maxX, strech.maxY);
        both("min", strech.minX, strech.minY);
    }
    return strech;
}
