#include "markup/engine_log.h"

#include <cstdio>

void writeEngineLog(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}
