#include "markup/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/service.h"
#include "markup/engine_log.h"

namespace {
std::mutex seenMutex;
std::set<std::string>& seen() {
    static std::set<std::string> texts;
    return texts;
}

// A reset process prints every once-only line again.
const eng::ProcessStateReset resetSeen(&resetLogOnce);
}  // namespace

namespace detail {
std::string formatLogText(const char* format, ...) {
    // Most lines are short: a small buffer first, the full length only when needed.
    char small[256];
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (n >= 0 && size_t(n) < sizeof small) {
        text.assign(small, size_t(n));
    } else if (n >= 0) {
        text.resize(std::min(size_t(n), kLogOnceMaxLength) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
    }
    va_end(again);
    return text;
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
