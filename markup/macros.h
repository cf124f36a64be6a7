#pragma once
// The loader's global macro table.
//
// A macro name between two "##" marks anywhere in a value is replaced by the macro's text
// ("##use_fuel##" becomes "yes"); a name that is not defined becomes the bare name.
// Definitions are global and stay until erased. Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace macros {

void set(const std::string& name, const std::string& text);
// The macro's text, or "" when it is not defined.
std::string get(std::string_view name);
bool isDefined(std::string_view name);
void erase(std::string_view name);
void clear();

// Replaces every "##name##" until none is left, scanning again from the beginning after each
// replacement; text without "##" comes back unchanged. A macro whose text leads back to
// itself (directly or through others) is left unexpanded at that point, with a log line.
std::string parse(std::string_view text);
// The same expansion written into `out` (its earlier text replaced); a caller expanding
// value after value into one buffer allocates nothing once the buffer is large enough.
void parseInto(std::string_view text, std::string& out);

namespace detail {
struct Definition;
}

// One macro name whose definition is looked up once and then set or read directly, for a
// caller that goes through the same names over and over (a cached node file sets the
// macros of each card and reads them in its template). After an erase or a clear the
// definition is looked up again.
class Handle {
public:
    explicit Handle(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // As `macros::set(name(), text)`.
    void set(const std::string& text) const;
    // The macro's text when it is defined and holds no '#', so that it is what expanding
    // "##name##" gives; null otherwise.
    const std::string* plainText() const;

private:
    detail::Definition* definition(bool create) const;

    std::string name_;
    mutable detail::Definition* definition_ = nullptr;
    mutable unsigned generation_ = 0;
};

// Sets a list of macros while it lives and erases those names when it goes (earlier values
// are not restored).
class Temporal {
public:
    explicit Temporal(std::vector<std::pair<std::string, std::string>> list);
    ~Temporal();
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;

private:
    std::vector<std::string> names_;
};

}  // namespace macros
