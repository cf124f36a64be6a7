#pragma once
// Numbers typed by a person: the whole text must be the number, with nothing before or
// after it, or it does not read. (The content's value forms are lenient on purpose; a
// command line is not.)
#include <cstdint>
#include <optional>
#include <string_view>

// A finite decimal number ("0.5", "2", "1e-3").
std::optional<double> readStrictReal(std::string_view text);
// A decimal integer without sign or fraction.
std::optional<uint64_t> readStrictUnsigned(std::string_view text);
// A decimal integer in the range of int, optionally negative.
std::optional<int> readStrictInt(std::string_view text);
