#pragma once
// The developer log.
//
// `log_once` prints a line to the engine's debug console the first time that exact text
// occurs in the process. Texts that come from data (paths, names, values) are only ever
// arguments, never the format: the format must be a string literal, and the one-argument
// form prints its text as it stands, '%' included.
#include <cstddef>
#include <string>
#include <type_traits>

namespace detail {
std::string formatLogText(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <class T>
auto logArgument(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value.c_str();
    } else if constexpr (std::is_array_v<T>) {
        return static_cast<const std::remove_extent_t<T>*>(value);
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T>, "log arguments are numbers or texts");
        return value;
    }
}
}  // namespace detail

// The longest message printed; longer ones are cut.
inline constexpr std::size_t kLogOnceMaxLength = 16381;

// Prints `text` as it stands, once per process.
void log_once(const std::string& text);

// Formats printf-style, then prints once. std::string arguments are accepted for "%s".
template <std::size_t N, class... Args>
requires(sizeof...(Args) > 0) void log_once(const char (&format)[N], const Args&... args) {
    log_once(detail::formatLogText(format, detail::logArgument(args)...));
}

// Forgets the texts seen, so they print again (tests).
void resetLogOnce();

// Appends `text` to "log.txt" in the working directory; skipped silently when the file
// cannot be opened.
void fileLog(const std::string& text);
