/*
 * Stores text pairs and converts them to and from one line of text. The constructor and outside
 * callers both go through set, where macros are expanded, so text written by string holds expanded
 * values and is expanded again when parsed. The map's key order makes equal tables give equal
 * text.
 */
#include "markup/param_collection.h"

#include <algorithm>

#include "markup/macros.h"
#include "markup/split.h"

namespace {
constexpr char kCommaInValue = '\x01';
}

ParamCollection::ParamCollection(std::string_view text) {
    for (std::string_view piece : splitViews(text, ",")) {
        // Only the first colon separates: "b:x:y" gives key b and value "x:y", and a piece without
        // a colon is all key.
        auto colon = piece.find(':');
        std::string_view key = piece.substr(0, colon);
        if (key.empty()) continue;
        std::string value(colon == std::string_view::npos ? std::string_view() : piece.substr(colon + 1));
        // Restored after the split, so these commas do not cut the entry.
        std::replace(value.begin(), value.end(), kCommaInValue, ',');
        set(std::string(key), value, true);
    }
}

std::string ParamCollection::get(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

void ParamCollection::set(const std::string& key, std::string_view value, bool replace) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(key, macros::parse(value));
    else if (replace)
        it->second = macros::parse(value);
}

bool ParamCollection::isExist(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void ParamCollection::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

std::string ParamCollection::string() const {
    std::string text;
    for (auto& [key, value] : values_) {
        if (!text.empty()) text += ',';
        text += key;
        if (value.empty()) continue;
        text += ':';
        for (char c : value) text += c == ',' ? kCommaInValue : c;
    }
    return text;
}
