#pragma once
// Numbers in text.
//
// Every number the game reads from text goes through these readers: markup values,
// property lists, sprite sheets, cut-scenes, level files and XML attributes. They read
// the same under every process locale (the decimal point is always '.', whatever
// LC_NUMERIC says) and never fail: each answers the number at the start of the text and
// how many characters it took, or no number (length 0).
//
//   integer  spaces, one optional sign, decimal digits ("3.9" reads 3, "12px" 12); out of
//            range saturates at the type's limits, a negative unsigned reads 0
//   real     spaces, one optional sign, digits with an optional fraction (".5" and "5."
//            count) and an optional exponent ("2E-1"); out of range saturates at the
//            type's largest value and an underflow reads 0. An "e" right after the digits
//            opens an exponent, so "1e", "1.5e+" and "1ex2" hold no number rather than 1.
//            Infinity, NaN and hexadecimal forms are not numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

template <class T>
struct NumberText {
    T value{};
    // Characters taken from the start of the text, spaces and sign included; 0 when the
    // text does not start with a number.
    size_t length = 0;
    explicit operator bool() const { return length != 0; }
    T valueOr(T fallback) const { return length != 0 ? value : fallback; }
};

// For int, unsigned, int64_t and uint64_t.
template <class T>
NumberText<T> readInteger(std::string_view text);

// For float and double.
template <class T>
NumberText<T> readReal(std::string_view text);

}  // namespace eng
