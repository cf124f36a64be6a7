#pragma once
// The configuration table, read from "ini/config.xml".
//
// Each child element of the file's root is one entry (element name = key, text = value),
// applied in document order; the children of <platforms><android> are applied after them,
// so they win. Values are macro-expanded when stored. Defaults are applied after the file
// is read and never overwrite a value from it, not even an empty one. Every key is also a
// loader macro once the launch has run.
#include <span>
#include <string>
#include <string_view>

#include "markup/param_collection.h"
#include "markup/singlton.h"
#include "markup/values.h"

inline constexpr const char* kConfigFile = "ini/config.xml";

struct ConfigDefault {
    const char* key;
    const char* value;
};

class Config : public Singlton<Config> {
public:
    // The stored text, or "" when the key is absent.
    std::string get(std::string_view key) const { return values_.get(key); }
    // The stored text converted by the value rules: an absent flag reads false, a number 0.
    template <class T>
    T get(std::string_view key) const {
        return strTo<T>(values_.get(key));
    }
    // Stores the value only when the key is absent.
    void setDefaultValue(const std::string& key, const std::string& value) { values_.set(key, value, false); }
    void set(const std::string& key, const std::string& value) { values_.set(key, value, true); }

    const ParamCollection& values() const { return values_; }

    // Applies the entries of a configuration document (root children, then the android
    // overrides). Unparsable text applies nothing and is logged as "ini/config.xml" with the
    // parser's reason.
    void loadXml(std::string_view xmlText);

    // The defaults of every configuration key, in the order they are applied.
    static std::span<const ConfigDefault> defaults();

protected:
    // Reads "ini/config.xml" through the search paths; a missing file leaves the table empty.
    void onCreate() override;

private:
    ParamCollection values_;
};
