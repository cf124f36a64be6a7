#include "engine/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace eng {

namespace {

// ' ', '\t', '\n', '\v', '\f', '\r'.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading spaces and one sign; answers where the number itself starts.
const char* skipSpacesAndSign(const char* p, const char* end, bool& negative) {
    while (p != end && isSpace(*p)) ++p;
    negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    return p;
}

// Whether a number that lies out of the type's range is too small for it rather than too
// large: its first significant digit sits after the decimal point once the exponent is
// applied. `number` is the unsigned number as matched.
bool belowOne(std::string_view number) {
    long lead = 0;  // the decimal place of the first significant digit: 3 for "123", -2 for ".005"
    size_t i = 0;
    while (i < number.size() && number[i] == '0') ++i;
    while (i < number.size() && isDigit(number[i])) ++i, ++lead;
    if (lead == 0 && i < number.size() && number[i] == '.') {
        ++i;
        while (i < number.size() && number[i] == '0') ++i, --lead;
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E') ++i;
    long exponent = 0;
    if (i + 1 < number.size()) {
        ++i;
        bool negative = number[i] == '-';
        if (number[i] == '+' || number[i] == '-') ++i;
        // Saturated well beyond any exponent a real type can hold.
        for (; i < number.size() && isDigit(number[i]); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    return lead + exponent <= 0;
}

}  // namespace

template <class T>
NumberText<T> readInteger(std::string_view text) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    const char* const start = text.data();
    const char* const end = start + text.size();
    bool negative = false;
    const char* p = skipSpacesAndSign(start, end, negative);
    if (p == end || !isDigit(*p)) return {};
    // The magnitude saturates at the largest 64-bit value instead of wrapping.
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t magnitude = 0;
    for (; p != end && isDigit(*p); ++p) {
        unsigned digit = unsigned(*p - '0');
        magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
    }
    using Limits = std::numeric_limits<T>;
    T value;
    if (!negative) {
        value = magnitude > uint64_t(Limits::max()) ? Limits::max() : T(magnitude);
    } else if constexpr (std::is_unsigned_v<T>) {
        value = 0;
    } else {
        uint64_t limit = uint64_t(-(Limits::min() + 1)) + 1;
        value = magnitude >= limit ? Limits::min() : T(-int64_t(magnitude));
    }
    return {value, size_t(p - start)};
}

template <class T>
NumberText<T> readReal(std::string_view text) {
    static_assert(std::is_floating_point_v<T>);
    const char* const start = text.data();
    const char* const end = start + text.size();
    const char* p = start;
    while (p != end && isSpace(*p)) ++p;
    // The standard reader takes a minus but no plus; the digit or point required after the
    // sign keeps "-inf" and "-nan" out.
    const char* number = p;
    if (p != end && *p == '+')
        number = ++p;
    else if (p != end && *p == '-')
        ++p;
    if (p == end || !(isDigit(*p) || *p == '.')) return {};
    T value{};
    auto [stop, error] = std::from_chars(number, end, value, std::chars_format::general);
    if (error == std::errc::invalid_argument) return {};
    if (stop != end && (*stop == 'e' || *stop == 'E') &&
        std::string_view(p, size_t(stop - p)).find_first_of("eE") == std::string_view::npos)
        return {};
    if (error == std::errc::result_out_of_range) {
        value = belowOne(std::string_view(p, size_t(stop - p))) ? T(0) : std::numeric_limits<T>::max();
        if (*number == '-') value = -value;
    }
    if (!std::isfinite(value)) return {};
    return {value, size_t(stop - start)};
}

template NumberText<int> readInteger<int>(std::string_view);
template NumberText<unsigned> readInteger<unsigned>(std::string_view);
template NumberText<int64_t> readInteger<int64_t>(std::string_view);
template NumberText<uint64_t> readInteger<uint64_t>(std::string_view);
template NumberText<float> readReal<float>(std::string_view);
template NumberText<double> readReal<double>(std::string_view);

}  // namespace eng
