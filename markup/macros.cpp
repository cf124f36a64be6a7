#include "markup/macros.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/service.h"
#include "markup/log.h"

namespace macros {

namespace {

std::map<std::string, std::string, std::less<>>& table() {
    static std::map<std::string, std::string, std::less<>> t;
    return t;
}

const eng::ProcessStateReset resetTable(&clear);

// Outside text (players' names) reaches the table, so one value may not grow without
// bound nor take forever: past these limits expansion stops with a log line.
constexpr std::size_t kMaxExpandedLength = 1 << 20;
constexpr int kMaxReplacements = 100000;

struct Context {
    std::vector<std::string_view> active;  // the names being expanded further up
    int replacements = 0;
    bool exhausted = false;
};

struct Expansion {
    std::string text;
    // End of the last marked name left in `text` because it led back to itself; the caller
    // never scans before it again, so such a name stays as it is.
    std::size_t frozenEnd = 0;
};

bool exhaust(Context& context, const std::string& name) {
    if (!context.exhausted) log_once("macro expansion too large, stopped at ##%s##", name);
    context.exhausted = true;
    return true;
}

Expansion expand(std::string_view text, Context& context) {
    Expansion out{std::string(text)};
    std::string& result = out.text;
    while (!context.exhausted) {
        auto open = result.find("##", out.frozenEnd);
        if (open == std::string::npos) break;
        auto close = result.find("##", open + 2);
        if (close == std::string::npos) break;
        std::string name = result.substr(open + 2, close - open - 2);
        if (++context.replacements > kMaxReplacements && exhaust(context, name)) break;
        auto it = table().find(name);
        if (it == table().end()) {
            result.replace(open, close + 2 - open, name);
            continue;
        }
        auto& active = context.active;
        if (std::find(active.begin(), active.end(), it->first) != active.end()) {
            log_once("macro leads back to itself, left unexpanded: ##%s##", name);
            out.frozenEnd = close + 2;
            continue;
        }
        active.push_back(it->first);
        Expansion inner = expand(it->second, context);
        active.pop_back();
        if (context.exhausted) break;
        if (result.size() + inner.text.size() > kMaxExpandedLength && exhaust(context, name)) break;
        result.replace(open, close + 2 - open, inner.text);
        // Scanning restarts at the beginning, but never inside what was frozen.
        if (inner.frozenEnd) out.frozenEnd = std::max(out.frozenEnd, open + inner.frozenEnd);
    }
    return out;
}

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
    if (text.find("##") == std::string_view::npos) return std::string(text);
    Context context;
    return expand(text, context).text;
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
