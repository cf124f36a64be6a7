#include "engine/texture_io.h"

#include <fstream>
#include <iterator>

#include "engine/file_service.h"

namespace eng::media {

std::string fullPath(const std::string& path) {
    return FileService::instance().fullPathFor(path);
}

std::optional<std::string> readText(const std::string& path) {
    std::string text;
    if (!FileService::instance().readText(path, text)) return std::nullopt;
    return text;
}

std::optional<std::vector<uint8_t>> readBytesAt(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string besideFile(const std::string& file, const std::string& named) {
    if (named.empty() || named.front() == '/') return named;
    return folderOf(file) + named;
}

}  // namespace eng::media
