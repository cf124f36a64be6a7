#pragma once
// An ordered table of text keys to text values with a one-line text form.
//
// The text form is key:value entries joined by "," in key order, e.g. "a:1,b:x:y,c".
// An empty value is written as the key alone; a "," inside a value is written as the byte
// 0x01 so the entry survives the round trip. Values are macro-expanded when stored.
#include <map>
#include <string>
#include <string_view>

class ParamCollection {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    ParamCollection() = default;
    // Parses the text form; later entries replace earlier ones, empty keys are skipped.
    explicit ParamCollection(std::string_view text);

    // The value, or `defaultValue` when the key is absent.
    std::string get(std::string_view key, std::string_view defaultValue = {}) const;
    // Stores the macro-expanded value; an existing key keeps its value unless `replace`.
    void set(const std::string& key, std::string_view value, bool replace = true);
    bool isExist(std::string_view key) const;
    void erase(std::string_view key);

    std::string string() const;

    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }
    Map::const_iterator begin() const { return values_.begin(); }
    Map::const_iterator end() const { return values_.end(); }
    bool operator==(const ParamCollection&) const = default;

private:
    Map values_;
};
