#pragma once
// Cutting a text at a separator.
//
// Empty text gives no pieces. Otherwise the text is cut at each separator; the rest after
// the last separator is the last piece unless it is empty. So "a,b" gives a and b, ",a"
// gives "" and a, "a," gives only a, and "a,,b" gives a, "" and b.
#include <list>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Pieces as views into `text` (no copies), so `text` must outlive them; a temporary string
// would leave the views dangling and is refused.
std::vector<std::string_view> splitViews(std::string_view text, std::string_view separator);
template <class S>
requires(std::is_same_v<S, std::string>) std::vector<std::string_view> splitViews(S&& text,
                                                                                  std::string_view separator)
= delete;

void split(std::list<std::string>& out, std::string_view text, std::string_view separator);
void split(std::vector<std::string>& out, std::string_view text, std::string_view separator);
// The set drops duplicate pieces.
void split(std::set<std::string>& out, std::string_view text, std::string_view separator);

std::vector<std::string> split(std::string_view text, std::string_view separator);
