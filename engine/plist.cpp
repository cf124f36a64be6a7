/*
 * Turns property-list XML into a tree of PlistValue and reads that tree leniently. parsePlist
 * finds the root element and hands it to convert, which recurses through arrays and, by way of
 * convertDict, through dictionaries, passing along a depth that bounds the recursion. Readers
 * check the type tag first, because only the member it names holds the value. Failed lookups
 * return references to shared empty constants, which is what lets reads be chained.
 */
#include "engine/plist.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>

#include "engine/number_text.h"
#include "engine/xml_file.h"

namespace eng {

namespace {

// Static lifetime matters here: operator[], asDict and asArray hand out references to these three.
const PlistValue kNone;
const PlistValue::Dict kEmptyDict;
const PlistValue::Array kEmptyArray;

// Narrows the view without copying, so the text must outlive the result. The cast is needed
// because isspace is undefined for negative char values.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// An integer beyond the 64-bit range saturates.
std::optional<int64_t> toInteger(std::string_view s) {
    if (auto n = readInteger<int64_t>(s)) return n.value;
    return std::nullopt;
}

std::optional<double> toReal(std::string_view s) {
    if (auto n = readReal<double>(s)) return n.value;
    return std::nullopt;
}

// A real as an integer: truncated toward zero, clamped to the integer range (a file may
// hold 1e308 or nan, which a plain cast turns into undefined behaviour); nan reads 0.
int64_t realToInteger(double r) {
    if (std::isnan(r)) return 0;
    // The literal rounds to 2^63, one more than the largest int64_t, so the test must be >= and
    // not >. 1e308 gives the maximum, while -2.7 passes both tests and becomes -2.
    if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return int64_t(r);
}

PlistValue convert(const pugi::xml_node& e, int depth);

PlistValue convertDict(const pugi::xml_node& e, int depth) {
    PlistValue::Dict dict;
    for (pugi::xml_node k = e.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node v = k.next_sibling();
        // A key without a value (the last element, or another key next) is skipped.
        if (!v || std::string_view(v.name()) == "key") continue;
        // A repeated key keeps its last value.
        dict.insert_or_assign(k.text().get(), convert(v, depth + 1));
    }
    return PlistValue(std::move(dict));
}

PlistValue convert(const pugi::xml_node& e, int depth) {
    // The root has depth 0, so levels 0 to 127 are read and whatever sits at 128 becomes None.
    if (depth >= kMaxPlistDepth) return {};
    std::string_view name = e.name();
    if (name == "dict") return convertDict(e, depth);
    if (name == "array") {
        PlistValue::Array a;
        // Only elements become items, so a comment between them cannot shift the indexes. An
        // element of unknown name still adds a None, which keeps later items in place.
        for (pugi::xml_node c : e.children())
            if (c.type() == pugi::node_element) a.push_back(convert(c, depth + 1));
        return PlistValue(std::move(a));
    }
    if (name == "string" || name == "date" || name == "data") return PlistValue(std::string(e.text().get()));
    if (name == "integer") {
        if (auto i = toInteger(e.text().get())) return PlistValue(*i);
        // Some tools write "12.0" as an integer; keep the number rather than drop it.
        if (auto r = toReal(e.text().get())) return PlistValue(realToInteger(*r));
        // Text that is no number reads as 0, so the value stays an Integer and not None.
        return PlistValue(int64_t(0));
    }
    if (name == "real") return PlistValue(toReal(e.text().get()).value_or(0.0));
    if (name == "true") return PlistValue(true);
    if (name == "false") return PlistValue(false);
    return {};
}

}  // namespace

const PlistValue& PlistValue::operator[](std::string_view key) const {
    if (type_ != Type::Dict) return kNone;
    auto it = dict_.find(key);
    return it == dict_.end() ? kNone : it->second;
}

const PlistValue& PlistValue::operator[](size_t index) const {
    if (type_ != Type::Array || index >= array_.size()) return kNone;
    return array_[index];
}

// A key whose value was cut off by the depth limit or had an unknown element name still counts as
// present, though its value is None.
bool PlistValue::contains(std::string_view key) const {
    return type_ == Type::Dict && dict_.find(key) != dict_.end();
}

size_t PlistValue::size() const {
    if (type_ == Type::Dict) return dict_.size();
    if (type_ == Type::Array) return array_.size();
    return 0;
}

const PlistValue::Dict& PlistValue::asDict() const {
    return type_ == Type::Dict ? dict_ : kEmptyDict;
}
const PlistValue::Array& PlistValue::asArray() const {
    return type_ == Type::Array ? array_ : kEmptyArray;
}

std::string PlistValue::asString(std::string_view fallback) const {
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real: {
            char buf[32];
            // Writes the shortest text that reads back as the same double, such as 0.1 for 0.1,
            // which fits in 32 bytes.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, real_);
            return std::string(buf, ec == std::errc() ? end : buf);
        }
        case Type::Boolean:
            return boolean_ ? "true" : "false";
        default:
            return std::string(fallback);
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (type_) {
        case Type::Integer:
            return integer_;
        case Type::Real:
            return realToInteger(real_);
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::String:
            // The integer reading comes first because a detour through double would round large
            // values beyond 2^53.
            if (auto i = toInteger(string_)) return *i;
            if (auto r = toReal(string_)) return realToInteger(*r);
            return fallback;
        default:
            return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (type_) {
        case Type::Integer:
            return double(integer_);
        case Type::Real:
            return real_;
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::String:
            return toReal(string_).value_or(fallback);
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Boolean:
            return boolean_;
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return real_ != 0;
        case Type::String: {
            std::string_view s = trimmed(string_);
            // Only these exact spellings match; "True" goes on to the numeric test and, being no
            // number, gives the fallback.
            if (s == "true" || s == "yes" || s == "YES" || s == "TRUE") return true;
            if (s == "false" || s == "no" || s == "NO" || s == "FALSE") return false;
            if (auto r = toReal(s)) return *r != 0;
            return fallback;
        }
        default:
            return fallback;
    }
}

std::optional<PlistValue> parsePlist(std::string_view xml, std::string_view path) {
    pugi::xml_document doc;
    if (!parseXml(doc, xml, path)) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) == "plist") {
        // Takes the first child element as the value, stepping over other nodes; later siblings
        // are ignored.
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!root) return std::nullopt;
    }
    PlistValue v = convert(root, 0);
    // An empty dict still counts as a value, but a root element of unknown name does not.
    if (v.isNone()) return std::nullopt;
    return v;
}

}  // namespace eng
