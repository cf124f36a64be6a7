// The output folder of the generator: writes images, sprite sheets and other files under
// one root and keeps the list of everything written, for the asset list and the contact
// sheet.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct Frame {
    std::string name;
    Image image;
};

class Pack {
public:
    explicit Pack(std::string root, bool keepPreviews);

    void png(const std::string& path, const Image& img, const std::string& what);
    void jpg(const std::string& path, const Image& img, const std::string& what);
    // A sheet: "<path>.plist" and "<path>.png" from frames packed with their empty borders
    // trimmed (frames are stored upright; the reader also takes turned ones).
    void sheet(const std::string& path, std::vector<Frame> frames, const std::string& what);
    void text(const std::string& path, const std::string& body, const std::string& what);
    // A file another step wrote at the path (fonts' pages, encoded sounds).
    void record(const std::string& path, const std::string& what);
    std::string full(const std::string& path) const;  // makes the parent folder
    void fail(const std::string& message);

    bool ok() const { return ok_; }
    // Takes over what another pack of the same root wrote, after this pack's own entries.
    void merge(Pack&& other);
    std::string assetList() const;
    Image contactSheet(const std::string& prefix) const;
    const Image* preview(
        const std::string& path) const;  // null when not kept  // previews of the paths with that prefix

private:
    struct Entry {
        std::string path, what;
        std::vector<std::string> frames;
        int w = 0, h = 0;
    };
    void keep(const std::string& path, const Image& img);
    std::string root_;
    bool keepPreviews_;
    bool ok_ = true;
    std::vector<Entry> entries_;
    std::vector<std::pair<std::string, Image>> previews_;
};

// Collapses numbered names into ranges: "a_01.png a_02.png a_03.png" -> "a_{01..03}.png".
std::string compactNames(const std::vector<std::string>& names);

}  // namespace assetgen
