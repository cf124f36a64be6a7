#pragma once
// Finding and reading files.
//
// Search paths are kept exactly as set (`getSearchPaths` reads the raw list back). A
// relative file name is looked up in each search path in order (a relative search path is
// taken relative to the resource root; an absolute one as it is), then in the resource root
// itself; an absolute file name is used as it is. Lookups of relative names through the
// search paths are cached, found or not (content does not change while the game runs); the
// cache is dropped when the search paths or the root change, and by `purgeCache`. Absolute
// names (the writable folder's files) are checked every time, since the game writes them.
//
// Missing files are not errors: `fullPathFor` answers "" and the reads answer false / an
// empty result.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/plist.h"
#include "engine/service.h"

namespace eng {

class FileService : public Service<FileService> {
public:
    FileService();

    void setResourceRoot(std::string root);
    const std::string& getResourceRoot() const { return root_; }
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Adds a search path at the end (or the front).
    void addSearchPath(std::string path, bool front = false);

    // The path a file name resolves to; "" when it exists nowhere.
    std::string fullPathFor(std::string_view filename) const;
    bool exists(std::string_view filename) const { return !fullPathFor(filename).empty(); }
    void purgeCache() { cache_.clear(); }

    // Whole-file reads; false (and an empty result) when the file is missing or unreadable.
    bool readText(std::string_view filename, std::string& out) const;
    bool readBytes(std::string_view filename, std::vector<uint8_t>& out) const;
    // The text of the file, or "" when it is missing.
    std::string readText(std::string_view filename) const;
    // The top dictionary of a property-list file; empty when the file is missing, and empty
    // with a log line when it is no property list or its top value is no dictionary.
    PlistValue::Dict valueMapFromFile(std::string_view filename) const;

    // The folder for the player's files, ending in '/'. Defaults to
    // $XDG_DATA_HOME/redoubt/ (or ~/.local/share/redoubt/); tests set their own.
    const std::string& getWritablePath() const { return writable_; }
    void setWritablePath(std::string path);
    // Writes a whole file so that a crash never leaves it half written: the data goes to a
    // temporary file beside it, which then replaces the old one. Creates missing folders.
    bool writeFileAtomically(const std::string& path, std::string_view data) const;

    static bool isAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }

private:
    std::string resolveUncached(std::string_view filename) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace eng
