#pragma once
// Text forms of every value type found in data files.
//
// All game data arrives as text (XML attributes, configuration and player-data values,
// event parameters); these converters fix how each type reads and prints. Parsing never
// fails: unreadable text gives the type's documented default. Numbers are read (through
// engine/number_text.h, as every number in data is) and printed the same way under every
// process locale.
//
//   bool     true only for "yes", "Yes", "true", "True"; prints "yes" / "no"
//   int      leading decimal digits after spaces and one sign; out of range saturates
//   float    decimal; "A..B" draws uniformly from [A, B) with the game's generator;
//            prints with two decimals ("1.50")
//   point    "XxY", or a screen-relative prefix ("right:-20x10", "frame:0.5x0.5") with an
//            optional "add:" offset; prints "12.00x34.50"
//   size     the point form read as width x height
//   rect     "origin,size" in the point form
//   colour   hexadecimal RRGGBB / RRGGBBAA; empty text is opaque white
//   blend    "additive", "disable", "alphapremultiplied", "alphanonpremultiplied"
//   stretch  "SIZE:MODE[params]", e.g. "frame:1x1:xy" or "200x100:min[max:0.5]"
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/types.h"

// --- numbers and booleans
int strToInt(std::string_view text);
int64_t strToInt64(std::string_view text);
unsigned strToUnsigned(std::string_view text);
uint64_t strToUInt64(std::string_view text);
std::string intToStr(int64_t value);
std::string intToStr(uint64_t value);
inline std::string intToStr(int value) {
    return intToStr(int64_t(value));
}
inline std::string intToStr(unsigned value) {
    return intToStr(uint64_t(value));
}

float strToFloat(std::string_view text);
// Two decimals ("%.2f").
std::string floatToStr(float value);
// Six decimals ("%f").
std::string floatToStr2(float value);

bool strToBool(std::string_view text);
std::string boolToStr(bool value);

// --- geometry
eng::Vec2 strToPoint(std::string_view text);
std::string pointToStr(eng::Vec2 point);
eng::Size strToSize(std::string_view text);
std::string sizeToStr(eng::Size size);
eng::Rect strToRect(std::string_view text);
std::string rectToStr(const eng::Rect& rect);

// The design resolution that screen-relative points refer to (0 x 0 before the view
// exists).
eng::Size designSizeForPoints();

// --- colours and blending
eng::Color3B strToColor3B(std::string_view text);
eng::Color4B strToColor4B(std::string_view text);
// Upper-case hexadecimal, the form the parsers read.
std::string color3BToStr(eng::Color3B color);
std::string color4BToStr(eng::Color4B color);
eng::BlendFunc strToBlendFunc(std::string_view text);
// "" for a function that is none of the four named ones.
std::string blendFuncToStr(eng::BlendFunc blend);

// --- stretching
// Modes keep their stored numbers: min 0, max 1, x 2, y 3, xy 4, none 5.
enum class StrechMode { min = 0, max = 1, x = 2, y = 3, xy = 4, none = 5 };

struct Strech {
    StrechMode mode = StrechMode::none;
    eng::Size size;
    // Bounds of the resulting scale factors; -1 means unbounded.
    float maxX = -1, maxY = -1, minX = -1, minY = -1;
    bool operator==(const Strech&) const = default;
};

StrechMode strToStrechMode(std::string_view text);
Strech strToStrech(std::string_view text);

// --- generic forms: strTo<T>(text) and toStr(value)
template <class T>
T strTo(std::string_view text) {
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(text);
    else if constexpr (std::is_same_v<T, bool>)
        return strToBool(text);
    else if constexpr (std::is_same_v<T, int>)
        return strToInt(text);
    else if constexpr (std::is_same_v<T, int64_t>)
        return strToInt64(text);
    else if constexpr (std::is_same_v<T, unsigned>)
        return strToUnsigned(text);
    else if constexpr (std::is_same_v<T, uint64_t>)
        return strToUInt64(text);
    else if constexpr (std::is_same_v<T, float>)
        return strToFloat(text);
    else if constexpr (std::is_same_v<T, eng::Vec2>)
        return strToPoint(text);
    else if constexpr (std::is_same_v<T, eng::Size>)
        return strToSize(text);
    else if constexpr (std::is_same_v<T, eng::Rect>)
        return strToRect(text);
    else if constexpr (std::is_same_v<T, eng::Color3B>)
        return strToColor3B(text);
    else if constexpr (std::is_same_v<T, eng::Color4B>)
        return strToColor4B(text);
    else if constexpr (std::is_same_v<T, eng::BlendFunc>)
        return strToBlendFunc(text);
    else if constexpr (std::is_same_v<T, Strech>)
        return strToStrech(text);
    else
        static_assert(sizeof(T) == 0, "no text form for this type");
}

inline std::string toStr(std::string_view value) {
    return std::string(value);
}
inline std::string toStr(const char* value) {
    return std::string(value);
}
inline std::string toStr(const std::string& value) {
    return value;
}
inline std::string toStr(bool value) {
    return boolToStr(value);
}
inline std::string toStr(float value) {
    return floatToStr(value);
}
inline std::string toStr(eng::Vec2 value) {
    return pointToStr(value);
}
inline std::string toStr(eng::Size value) {
    return sizeToStr(value);
}
inline std::string toStr(const eng::Rect& value) {
    return rectToStr(value);
}
inline std::string toStr(eng::BlendFunc value) {
    return blendFuncToStr(value);
}
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) std::string toStr(T value) {
    if constexpr (std::is_signed_v<T>)
        return intToStr(int64_t(value));
    else
        return intToStr(uint64_t(value));
}
