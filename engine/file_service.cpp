/*
 * Resolves file names to paths, reads whole files through them, and replaces files on disk in one
 * step. The reads go through fullPathFor(), so they share its search order and its cache of
 * relative names. The setters for the root and the search paths purge that cache, since an entry
 * is right just for the paths it was found with. Failures come back as false or empty values.
 */
#include "engine/file_service.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// An empty path stays empty: as a root it must keep names relative, where a lone slash would point
// them at the top of the file system.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

bool isRegularFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "redoubt/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSlash(home) + ".local/share/redoubt/";
    return "./writable/";
}
}  // namespace

FileService::FileService() : writable_(defaultWritablePath()) {}

void FileService::setResourceRoot(std::string root) {
    root_ = withSlash(std::move(root));
    purgeCache();
}

void FileService::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    purgeCache();
}

void FileService::addSearchPath(std::string path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    } else {
        searchPaths_.push_back(std::move(path));
    }
    purgeCache();
}

std::string FileService::resolveUncached(std::string_view filename) const {
    std::string name(filename);
    for (const std::string& sp : searchPaths_) {
        // With root "res/" and search path "hd", "a.png" is tried as "res/hd/a.png" and last as
        // "res/a.png"; the first regular file wins.
        std::string dir = isAbsolute(sp) ? withSlash(sp) : root_ + withSlash(sp);
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = root_ + name;
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileService::fullPathFor(std::string_view filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) {
        std::string p(filename);
        return isRegularFile(p) ? p : std::string();
    }
    std::string key(filename);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    std::string found = resolveUncached(filename);
    // A miss is stored as an empty string, so a file created later stays unfound until the cache
    // is purged.
    cache_.emplace(std::move(key), found);
    return found;
}

bool FileService::readText(std::string_view filename, std::string& out) const {
    out.clear();
    std::string path = fullPathFor(filename);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(size));
    // An empty file skips the read and still answers true.
    if (size > 0 && !in.read(out.data(), size)) {
        out.clear();
        return false;
    }
    return true;
}

bool FileService::readBytes(std::string_view filename, std::vector<uint8_t>& out) const {
    std::string text;
    bool ok = readText(filename, text);
    out.assign(text.begin(), text.end());
    return ok;
}

std::string FileService::readText(std::string_view filename) const {
    std::string out;
    readText(filename, out);
    return out;
}

PlistValue::Dict FileService::valueMapFromFile(std::string_view filename) const {
    std::string text;
    if (!readText(filename, text)) return {};
    std::optional<PlistValue> root = parsePlist(text, filename);
    if (!root || !root->isDict()) {
        log("FileService: \"" + std::string(filename) + "\" holds no property-list dictionary");
        return {};
    }
    return root->asDict();
}

void FileService::setWritablePath(std::string path) {
    writable_ = withSlash(std::move(path));
}

bool FileService::writeFileAtomically(const std::string& path, std::string_view data) const {
    std::error_code ec;
    fs::path target(path);
    // An error here is left to show itself when the temporary file fails to open.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Buffered data is pushed out now, so that the test below also sees a write that failed
        // late.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The block above has closed the stream by now. The temporary file lies beside the target
    // because a rename cannot cross file systems.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace eng
