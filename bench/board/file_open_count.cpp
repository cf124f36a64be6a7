// Every file the process opens through the C library (the streams of the file service end
// there) is counted, then opened by the library's own function.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#include "bench/board/file_open_count.h"

namespace {
std::atomic<long> opens{0};

using OpenFunction = FILE* (*)(const char*, const char*);

OpenFunction next(const char* name) {
    return reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) {
    static OpenFunction real = next("fopen");
    ++opens;
    return real(path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
    static OpenFunction real = next("fopen64");
    ++opens;
    return real(path, mode);
}

long fileOpenCount() {
    return opens;
}
