#include "markup/macros.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/service.h"
#include "markup/log.h"

namespace macros {

// A macro's text, and whether it holds a '#' (which the one-pass expansion cannot take).
struct detail::Definition {
    std::string text;
    bool hash = false;

    void assign(const std::string& t) {
        text = t;
        hash = t.find('#') != std::string::npos;
    }
};

namespace {

using detail::Definition;

// Changes whenever a definition goes, so that handles look theirs up again.
unsigned removals = 1;

using Table = std::map<std::string, Definition, std::less<>>;

Table& table() {
    static Table t;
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
        Expansion inner = expand(it->second.text, context);
        active.pop_back();
        if (context.exhausted) break;
        if (result.size() + inner.text.size() > kMaxExpandedLength && exhaust(context, name)) break;
        result.replace(open, close + 2 - open, inner.text);
        // Scanning restarts at the beginning, but never inside what was frozen.
        if (inner.frozenEnd) out.frozenEnd = std::max(out.frozenEnd, open + inner.frozenEnd);
    }
    return out;
}

// Where the next "##" begins, from `from` on. Values are short: a plain loop beats a
// library search that is set up for long texts.
std::size_t findMark(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i + 1 < text.size(); ++i)
        if (text[i] == '#' && text[i + 1] == '#') return i;
    return std::string_view::npos;
}

// The expansion of a text whose every replacement is a text without '#', as nearly all
// are: then no replacement can form a new mark with its neighbours, so rescanning from the
// beginning finds the next mark right after it and one pass left to right gives the same
// text. False (with `out` undefined) when a replacement holds a '#', or a limit would be
// reached; the general expansion then starts over.
bool expandInOnePass(std::string_view text, std::string& out) {
    out.clear();
    int replacements = 0;
    std::size_t at = 0;
    while (true) {
        std::size_t open = findMark(text, at);
        if (open == std::string_view::npos) break;
        std::size_t close = findMark(text, open + 2);
        if (close == std::string_view::npos) break;
        if (++replacements > kMaxReplacements) return false;
        std::string_view name = text.substr(open + 2, close - open - 2);
        auto it = table().find(name);
        std::string_view replacement = name;
        if (it == table().end()) {
            if (name.find('#') != std::string_view::npos) return false;
        } else {
            if (it->second.hash) return false;
            replacement = it->second.text;
            if (out.size() + (open - at) + (text.size() - open) + replacement.size() > kMaxExpandedLength)
                return false;
        }
        if (open > at) out.append(text.data() + at, open - at);
        // The text before a mark never ends in '#' (the mark would begin there), so even an
        // empty replacement joins no '#' with the text after it.
        out.append(replacement);
        at = close + 2;
    }
    if (at < text.size()) out.append(text.data() + at, text.size() - at);
    return true;
}

}  // namespace

void set(const std::string& name, const std::string& text) {
    Table& t = table();
    auto it = t.find(std::string_view(name));
    if (it == t.end()) it = t.emplace(name, Definition()).first;
    it->second.assign(text);
}

std::string get(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? std::string() : it->second.text;
}

bool isDefined(std::string_view name) {
    return table().find(name) != table().end();
}

void erase(std::string_view name) {
    auto it = table().find(name);
    if (it == table().end()) return;
    table().erase(it);
    ++removals;
}

void clear() {
    table().clear();
    ++removals;
}

Definition* Handle::definition(bool create) const {
    if (definition_ && generation_ == removals) return definition_;
    Table& t = table();
    auto it = t.find(std::string_view(name_));
    if (it == t.end()) {
        // A name not defined yet is looked up again next time: a later set may define it.
        if (!create) return nullptr;
        it = t.emplace(name_, Definition()).first;
    }
    definition_ = &it->second;
    generation_ = removals;
    return definition_;
}

void Handle::set(const std::string& text) const {
    definition(true)->assign(text);
}

const std::string* Handle::plainText() const {
    const Definition* d = definition(false);
    return d && !d->hash ? &d->text : nullptr;
}

std::string parse(std::string_view text) {
    std::string out;
    parseInto(text, out);
    return out;
}

void parseInto(std::string_view text, std::string& out) {
    if (expandInOnePass(text, out)) return;
    Context context;
    out = expand(text, context).text;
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
