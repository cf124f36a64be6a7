#pragma once
// XML property lists: the value maps that sprite sheets and other tool-made files use.
//
// A document is `<plist><dict>...</dict></plist>` (the outer `plist` element may be
// missing). Dictionaries hold `<key>` elements, each followed by its value; values are
// `dict`, `array`, `string`, `integer`, `real`, `true`, `false`, and `date` and `data`,
// which are kept as their text. Reads never fail: a missing key, an index past the end or a
// value of another kind gives the default the caller passes, so chains such as
// `root["metadata"]["size"].asString()` are safe.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type : uint8_t { None, Dict, Array, String, Integer, Real, Boolean };
    // Ordered by key, so walking a dictionary gives its keys in sorted order.
    using Dict = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    explicit PlistValue(Dict d) : type_(Type::Dict), dict_(std::move(d)) {}
    explicit PlistValue(Array a) : type_(Type::Array), array_(std::move(a)) {}
    explicit PlistValue(std::string s) : type_(Type::String), string_(std::move(s)) {}
    explicit PlistValue(int64_t i) : type_(Type::Integer), integer_(i) {}
    explicit PlistValue(double r) : type_(Type::Real), real_(r) {}
    explicit PlistValue(bool b) : type_(Type::Boolean), boolean_(b) {}

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Member of a dictionary or element of an array; a None value when there is none.
    const PlistValue& operator[](std::string_view key) const;
    const PlistValue& operator[](size_t index) const;
    bool contains(std::string_view key) const;
    // Members of a dictionary or elements of an array; 0 for anything else.
    size_t size() const;

    // Empty containers for values of another kind.
    const Dict& asDict() const;
    const Array& asArray() const;
    // Numbers and booleans read across kinds (an integer 3 is the real 3.0 and true; the
    // string "2.5" is the real 2.5); anything else gives the default.
    std::string asString(std::string_view fallback = {}) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asReal(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return float(asReal(fallback)); }
    bool asBool(bool fallback = false) const;

private:
    Type type_ = Type::None;
    Dict dict_;
    Array array_;
    std::string string_;
    int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
};

// Parses a property list from the bytes of the file `path`; none when the XML is malformed
// (logged with the path) or holds no value. Deeper nesting than kMaxPlistDepth is cut off
// (read as None) so a hostile file cannot exhaust the stack.
std::optional<PlistValue> parsePlist(std::string_view xml, std::string_view path = "property list");
inline constexpr int kMaxPlistDepth = 128;

}  // namespace eng
