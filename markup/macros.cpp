#include "markup/macros.h"

#include <map>

#include "markup/log.h"

namespace macros {

namespace {

std::map<std::string, std::string, std::less<>>& table() {
    static std::map<std::string, std::string, std::less<>> t;
    return t;
}

// A macro whose text names itself would expand forever; content must not hang the game,
// so expansion gives up after this many replacements and logs the name.
constexpr int kMaxReplacements = 10000;

}  // namespace

void set(const std::string& name, const std::string& text) {
    table()[name] = text;
}

std::string get(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? std::string() : it->second;
}

bool isDefined(std::string_view name) {
    return table().find(name) != table().end();
}

void erase(std::string_view name) {
    auto it = table().find(name);
    if (it != table().end()) table().erase(it);
}

void clear() {
    table().clear();
}

std::string parse(std::string_view text) {
    std::string result(text);
    if (text.find("##") == std::string_view::npos) return result;
    // Each pass replaces the first marked name by its text; since the replacement is
    // spliced in and the scan restarts, nested macros expand as the recursive rule says.
    for (int replacements = 0;; ++replacements) {
        auto open = result.find("##");
        if (open == std::string::npos) break;
        auto close = result.find("##", open + 2);
        if (close == std::string::npos) break;
        std::string_view name(result.data() + open + 2, close - open - 2);
        if (replacements == kMaxReplacements) {
            log_once(std::string("macro expansion does not end, stopped at ##") + std::string(name) + "##");
            break;
        }
        auto it = table().find(name);
        std::string replacement = it == table().end() ? std::string(name) : it->second;
        result.replace(open, close + 2 - open, replacement);
    }
    return result;
}

Temporal::Temporal(std::vector<std::pair<std::string, std::string>> list) {
    for (auto& [name, text] : list) {
        set(name, text);
        names_.push_back(name);
    }
}

Temporal::~Temporal() {
    for (auto& name : names_) erase(name);
}

}  // namespace macros
