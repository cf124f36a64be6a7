#pragma once
// Helpers shared by the fuzz targets: one scratch folder per process, and splitting one
// input into the two files a reader takes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

namespace fuzz {

// A fresh folder under the temporary directory, made once per process.
inline const std::string& scratchFolder(const char* name) {
    static const std::string path = [name] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string("redoubt_") + name + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return path;
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes before the first NUL and those after it (empty when there is none).
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view bytes) {
    size_t at = bytes.find('\0');
    if (at == std::string_view::npos) return {bytes, {}};
    return {bytes.substr(0, at), bytes.substr(at + 1)};
}

// Writes `bytes` to `folder`/`name`, creating the folders on the way.
inline void writeFile(const std::string& folder, const std::string& name, std::string_view bytes) {
    std::filesystem::path path = std::filesystem::path(folder) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace fuzz
