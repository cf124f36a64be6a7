/*
 * Parses a number with `std::from_chars` and accepts it only if the parse used up the whole text.
 */
#include "board/strict_numbers.h"

#include <charconv>
#include <cmath>

namespace {

template <class T>
std::optional<T> readWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // "12x" stops at the x and is refused; a number too large for the type sets the error.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> readStrictReal(std::string_view text) {
    auto value = readWhole<double>(text);
    // `from_chars` also reads "inf" and "nan" as doubles, so these are filtered out here.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<uint64_t> readStrictUnsigned(std::string_view text) {
    return readWhole<uint64_t>(text);
}

std::optional<int> readStrictInt(std::string_view text) {
    return readWhole<int>(text);
}
