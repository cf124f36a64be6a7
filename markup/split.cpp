/*
 * Cuts text at a separator into views and copies those pieces into the caller's container.
 */
#include "markup/split.h"

// The views point into the characters of `text`, which must outlive them.
std::vector<std::string_view> splitViews(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    // The loop ends once nothing remains, so a trailing separator adds no empty piece, while
    // leading and doubled ones do: ",a,,b," gives "", "a", "", "b".
    while (!text.empty()) {
        auto at = text.find(separator);
        if (at == std::string_view::npos) {
            pieces.push_back(text);
            break;
        }
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    return pieces;
}

void split(std::list<std::string>& out, std::string_view text, std::string_view separator) {
    for (auto piece : splitViews(text, separator)) out.emplace_back(piece);
}

void split(std::vector<std::string>& out, std::string_view text, std::string_view separator) {
    for (auto piece : splitViews(text, separator)) out.emplace_back(piece);
}

// Equal pieces collapse into one, and the set's order replaces that of the text.
void split(std::set<std::string>& out, std::string_view text, std::string_view separator) {
    for (auto piece : splitViews(text, separator)) out.emplace(piece);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    split(out, text, separator);
    return out;
}
