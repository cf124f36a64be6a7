#include "markup/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

#include "markup/engine_log.h"

namespace {
std::mutex seenMutex;
std::set<std::string>& seen() {
    static std::set<std::string> texts;
    return texts;
}
}  // namespace

namespace detail {
std::string formatLogText(const char* format, ...) {
    char buffer[kLogOnceMaxLength + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return std::string();
    return std::string(buffer);
}
}  // namespace detail

void log_once(const std::string& text) {
    std::string line = text.size() > kLogOnceMaxLength ? text.substr(0, kLogOnceMaxLength) : text;
    {
        std::lock_guard lock(seenMutex);
        if (!seen().insert(line).second) return;
    }
    writeEngineLog(line);
}

void resetLogOnce() {
    std::lock_guard lock(seenMutex);
    seen().clear();
}

void fileLog(const std::string& text) {
    std::FILE* file = std::fopen("log.txt", "a");
    if (!file) return;
    // Written as bytes: the text is never a format.
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}
