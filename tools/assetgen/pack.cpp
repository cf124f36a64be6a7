/*
 * Writes pictures, sprite sheets and text files below one root folder and lists them as entries,
 * from which the Markdown asset list is made. A picture goes through full(), which makes its
 * folder, then to disk, then into entries_, and also into previews_ when previews are kept;
 * preview() and contactSheet() read only those previews. A failed write prints a message and
 * clears ok_, but the run goes on and the entry stays, so success has to be read from ok() at the
 * end. Sheets take a longer way: trimming, shelf packing, then a plist that records where each
 * frame sat in its source.
 */
#include "tools/assetgen/pack.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

namespace assetgen {

namespace {

// While this is false, p.rotated is false for every frame and the plist writes <false/>
// throughout.
constexpr bool kTurnTallFrames = false;

// One frame on its way from trimming to the page. The layout must use the size of img, while w and
// h keep the upright size that goes into the plist, because the two differ once a frame is turned.
struct Placed {
    std::string name;
    Image img;  // trimmed, turned when rotated
    int srcW = 0, srcH = 0, trimX = 0, trimY = 0, w = 0, h = 0;
    bool rotated = false;
    int x = 0, y = 0;
};

// The smallest rectangle holding every visible pixel, grown so that its size keeps the
// parity of the source size and the frame's offset stays a whole number.
void trim(const Image& img, int& x0, int& y0, int& w, int& h) {
    auto rgba = img.rgba8();
    // The bounds start inside out, so the first visible pixel replaces all four; maxX still being
    // -1 afterwards means that no pixel was visible.
    int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (rgba[(size_t(y) * img.width() + x) * 4 + 3] > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) {
        // A fully transparent frame keeps a corner of at most 2 x 2 pixels, so it still gets a
        // place on the page and an entry in the plist.
        x0 = y0 = 0, w = h = std::min(2, std::min(img.width(), img.height()));
        return;
    }
    x0 = minX, y0 = minY, w = maxX - minX + 1, h = maxY - minY + 1;
    // Grows to the right if there is room, else to the left. A 140 wide source with visible
    // columns 11 to 47 gives w = 37; 140 - 37 is odd, so w becomes 38.
    if ((img.width() - w) % 2) x0 + w < img.width() ? w++ : (x0--, w++);
    if ((img.height() - h) % 2) y0 + h < img.height() ? h++ : (y0--, h++);
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}
std::string pairText(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

// Enough for text between tags, which is where the names go; quotes would need escaping only
// inside attributes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

Pack::Pack(std::string root, bool keepPreviews) : root_(std::move(root)), keepPreviews_(keepPreviews) {}

// An error while making the folder is dropped here; it shows up when the caller then fails to open
// the file.
std::string Pack::full(const std::string& path) const {
    std::filesystem::path p = std::filesystem::path(root_) / path;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    return p.string();
}

// Previews and entries move together and a failure in either pack sticks. The other pack is left
// with empty lists, but its ok_ is unchanged.
void Pack::merge(Pack&& other) {
    ok_ = ok_ && other.ok_;
    for (Entry& e : other.entries_) entries_.push_back(std::move(e));
    for (auto& p : other.previews_) previews_.push_back(std::move(p));
    other.entries_.clear(), other.previews_.clear();
}

void Pack::fail(const std::string& message) {
    std::fprintf(stderr, "redoubt-assetgen: %s\n", message.c_str());
    ok_ = false;
}

void Pack::keep(const std::string& path, const Image& img) {
    if (keepPreviews_) previews_.push_back({path, img});
}

void Pack::png(const std::string& path, const Image& img, const std::string& what) {
    if (!writePng(full(path), img)) fail("cannot write " + path);
    entries_.push_back({path, what, {}, img.width(), img.height()});
    keep(path, img);
}

void Pack::jpg(const std::string& path, const Image& img, const std::string& what) {
    if (!writeJpg(full(path), img, hex(0x000000), 90)) fail("cannot write " + path);
    entries_.push_back({path, what, {}, img.width(), img.height()});
    keep(path, img);
}

void Pack::text(const std::string& path, const std::string& body, const std::string& what) {
    std::ofstream out(full(path), std::ios::binary);
    out << body;
    // A stream that failed to open stays in the failed state, so this one test after writing
    // covers that case too.
    if (!out) fail("cannot write " + path);
    // A width of 0 marks an entry without a picture size; assetList() then leaves the size out.
    entries_.push_back({path, what, {}, 0, 0});
}

// Only lists the path: nothing is written or checked here, so the caller answers for the file
// being there.
void Pack::record(const std::string& path, const std::string& what) {
    entries_.push_back({path, what, {}, 0, 0});
}

// Builds the preview grid, trims and packs the frames, then writes the plist and its texture as
// two entries. The preview comes first because it needs the untrimmed frames side by side at equal
// cell size.
void Pack::sheet(const std::string& path, std::vector<Frame> frames, const std::string& what) {
    constexpr int kPad = 2;
    if (keepPreviews_) {
        // The preview shows the frames upright in a grid, as the game draws them.
        int cw = 0, ch = 0;
        for (const Frame& f : frames) cw = std::max(cw, f.image.width()), ch = std::max(ch, f.image.height());
        // Rounds the rows up: 11 frames give 8 columns and (11 + 7) / 8 = 2 rows.
        int cols = std::min<int>(int(frames.size()), 8), rows = int((frames.size() + cols - 1) / cols);
        Image grid(cols * cw, rows * ch);
        for (size_t i = 0; i < frames.size(); i++)
            grid.blit(frames[i].image, int(i % cols) * cw, int(i / cols) * ch);
        // Stored under the plist's path, so preview() finds a sheet by "<path>.plist" and not by
        // its texture.
        previews_.push_back({path + ".plist", std::move(grid)});
    }
    std::vector<Placed> placed;
    int area = 0, widest = 0;
    for (Frame& f : frames) {
        Placed p;
        p.name = f.name;
        p.srcW = f.image.width(), p.srcH = f.image.height();
        trim(f.image, p.trimX, p.trimY, p.w, p.h);
        p.img = f.image.crop(p.trimX, p.trimY, p.w, p.h);
        // Tall frames could lie on their side so that shelves stay low, but the desktop
        // backend's software renderer draws turned frames upside down, so every frame is
        // stored upright until it does.
        p.rotated = kTurnTallFrames && p.h > p.w * 5 / 4 && p.h >= 24;
        if (p.rotated) p.img = p.img.rotatedCw();
        area += (p.img.width() + kPad) * (p.img.height() + kPad);
        // Counts the gap on both sides, so that even the widest frame fits on a shelf of its own.
        widest = std::max(widest, p.img.width() + kPad * 2);
        placed.push_back(std::move(p));
    }
    // Doubles until the widest frame fits and a square page would hold the summed area: an area of
    // 100000 passes 256 (65536) and stops at 512. The shelves waste some space, so the height is
    // left to follow from the packing.
    int width = 256;
    while (width < widest || width * width < area) width *= 2;

    // Shelf packing, tallest first; the order is fixed by height then name.
    std::vector<size_t> order(placed.size());
    // Sorts indexes and leaves placed in the order of the input, since the plist later needs a
    // second order by name.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (placed[a].img.height() != placed[b].img.height())
            return placed[a].img.height() > placed[b].img.height();
        return placed[a].name < placed[b].name;
    });
    int x = kPad, y = kPad, shelf = 0;
    for (size_t i : order) {
        Placed& p = placed[i];
        // Starts a new shelf below the tallest frame of the current one. This cannot happen on an
        // empty shelf, because width is at least widest.
        if (x + p.img.width() + kPad > width) x = kPad, y += shelf + kPad, shelf = 0;
        p.x = x, p.y = y;
        x += p.img.width() + kPad;
        shelf = std::max(shelf, p.img.height());
    }
    // Rounds the height up to a multiple of 4, for example 101 to 104.
    int height = (y + shelf + kPad + 3) / 4 * 4;
    Image page(width, height);
    for (const Placed& p : placed) page.blit(p.img, p.x, p.y);

    std::string base = std::filesystem::path(path).filename().string();
    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          << "    <key>frames</key>\n    <dict>\n";
    std::vector<size_t> byName(placed.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(),
              [&](size_t a, size_t b) { return placed[a].name < placed[b].name; });
    Entry entry{path + ".plist", what, {}, width, height};
    for (size_t i : byName) {
        const Placed& p = placed[i];
        // The offset runs from the source's centre to the trimmed frame's centre. Both halves
        // round down, which cancels out only because trim() kept the parity: source 7, trimX 1, w
        // 3 gives (1 + 1) - 3 = -1, the exact distance from 3.5 to 2.5.
        int ox = (p.trimX + p.w / 2) - p.srcW / 2;
        // The operands are swapped because the offset counts upwards while image rows count
        // downwards.
        int oy = p.srcH / 2 - (p.trimY + p.h / 2);
        plist << "        <key>" << xmlEscape(p.name) << "</key>\n        <dict>\n"
              << "            <key>frame</key>\n            <string>" << rectText(p.x, p.y, p.w, p.h)
              << "</string>\n"
              << "            <key>offset</key>\n            <string>" << pairText(ox, oy) << "</string>\n"
              << "            <key>rotated</key>\n            " << (p.rotated ? "<true/>" : "<false/>")
              << "\n"
              << "            <key>sourceColorRect</key>\n            <string>"
              << rectText(p.trimX, p.trimY, p.w, p.h) << "</string>\n"
              << "            <key>sourceSize</key>\n            <string>" << pairText(p.srcW, p.srcH)
              << "</string>\n        </dict>\n";
        // Names are collected in sorted order, which lets compactNames() join neighbours into
        // ranges.
        entry.frames.push_back(p.name);
    }
    plist << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
          << "        <key>format</key>\n        <integer>2</integer>\n"
          << "        <key>size</key>\n        <string>" << pairText(width, height) << "</string>\n"
          << "        <key>textureFileName</key>\n        <string>" << xmlEscape(base) << ".png</string>\n"
          << "    </dict>\n</dict>\n</plist>\n";
    std::ofstream out(full(path + ".plist"), std::ios::binary);
    out << plist.str();
    if (!out) fail("cannot write " + path + ".plist");
    if (!writePng(full(path + ".png"), page)) fail("cannot write " + path + ".png");
    entries_.push_back(std::move(entry));
    entries_.push_back({path + ".png", "texture of " + base + ".plist", {}, width, height});
}

// Joins only names that follow each other in the input, so the caller should pass them sorted. The
// order of the input is kept in the result.
std::string compactNames(const std::vector<std::string>& names) {
    struct Run {
        std::string prefix, suffix;
        size_t digits;
        long first, last;
    };
    std::vector<std::string> out;
    // Holds one open run at most, as flush() empties it before another is started.
    std::vector<Run> runs;
    auto flush = [&] {
        for (const Run& r : runs) {
            // Pads with zeros to the width the names had, so 3 in a two-digit run becomes "03".
            auto num = [&](long v) {
                std::string s = std::to_string(v);
                return std::string(r.digits > s.size() ? r.digits - s.size() : 0, '0') + s;
            };
            out.push_back(r.first == r.last
                              ? r.prefix + num(r.first) + r.suffix
                              : r.prefix + "{" + num(r.first) + ".." + num(r.last) + "}" + r.suffix);
        }
        runs.clear();
    };
    for (const std::string& n : names) {
        // prefix, the digits right before the extension, and the extension
        size_t dot = n.rfind('.'), start = dot;
        while (start != std::string::npos && start > 0 &&
               std::isdigit(static_cast<unsigned char>(n[start - 1])))
            start--;
        // A name without an extension, or without digits right before it, passes through
        // unchanged; the open run is flushed first to keep the order.
        if (dot == std::string::npos || start == dot) {
            flush();
            out.push_back(n);
            continue;
        }
        std::string prefix = n.substr(0, start), digits = n.substr(start, dot - start),
                    suffix = n.substr(dot);
        // Throws std::out_of_range if the digits do not fit a long.
        long v = std::stol(digits);
        // The digit count must match as well: a_09 and a_10 join into {09..10}, but a_9 and a_10
        // stay apart, since one padding width could not print both.
        if (!runs.empty() && runs.back().prefix == prefix && runs.back().suffix == suffix &&
            runs.back().digits == digits.size() && runs.back().last + 1 == v) {
            runs.back().last = v;
        } else {
            flush();
            runs.push_back({prefix, suffix, digits.size(), v, v});
        }
    }
    flush();
    std::string joined;
    for (const std::string& s : out) joined += (joined.empty() ? "" : ", ") + s;
    return joined;
}

std::string Pack::assetList() const {
    std::ostringstream md;
    std::vector<const Entry*> sorted;
    for (const Entry& e : entries_) sorted.push_back(&e);
    // The stable sort leaves entries with equal paths in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry* a, const Entry* b) { return a->path < b->path; });
    std::string section;
    for (const Entry* e : sorted) {
        std::string top = e->path.substr(0, e->path.find('/'));
        // The heading is at most two folders deep: "images/maps/map1.jpg" goes under
        // "images/maps", and a file directly in "images" under "images".
        std::string sub = e->path.find('/', top.size() + 1) == std::string::npos
                              ? top
                              : e->path.substr(0, e->path.find('/', top.size() + 1));
        if (sub != section) {
            section = sub;
            md << "\n### " << section << "/\n\n";
        }
        md << "- `" << e->path << "`";
        if (e->w) md << " (" << e->w << " x " << e->h << ")";
        md << ": " << e->what << "\n";
        if (!e->frames.empty()) md << "  - frames: " << compactNames(e->frames) << "\n";
    }
    return md.str();
}

// The pointer leads into previews_, so it must not be kept across a call that adds previews or
// merges this pack away. The first match wins if a path was stored twice.
const Image* Pack::preview(const std::string& path) const {
    for (const auto& [p, img] : previews_)
        if (p == path) return &img;
    return nullptr;
}

Image Pack::contactSheet(const std::string& prefix) const {
    std::vector<const Image*> shown;
    for (const auto& [path, img] : previews_)
        if (path.rfind(prefix, 0) == 0) shown.push_back(&img);
    // More pictures mean more columns and smaller tiles. Five pictures get 3 columns of 800 pixels
    // and 2 rows, a sheet of 2400 x 1600.
    const int kCols = shown.size() <= 2    ? int(shown.size())
                      : shown.size() <= 6  ? 3
                      : shown.size() <= 20 ? 4
                                           : 6;
    // The std::max here and in the next line avoids a division by zero when no preview matches the
    // prefix.
    const int kTile = 2400 / std::max(kCols, 1);
    int rows = int((shown.size() + kCols - 1) / std::max(kCols, 1));
    Image sheet(kTile * kCols, std::max(1, rows) * kTile);
    Painter p(sheet);
    for (size_t i = 0; i < shown.size(); i++) {
        int cx = int(i % kCols) * kTile, cy = int(i / kCols) * kTile;
        // Alternates two greys like a chessboard, so that neighbouring tiles can be told apart and
        // transparent areas show.
        bool dark = ((i % kCols) + (i / kCols)) % 2;
        p.fill(box({cx + kTile / 2.f, cy + kTile / 2.f}, {kTile / 2.f, kTile / 2.f}),
               hex(dark ? 0x6a7a8a : 0x8a9aaa));
        const Image& img = *shown[i];
        // Fits the picture into the tile less a border of 4 pixels a side, keeping its
        // proportions. Small pictures are enlarged too.
        float s = std::min(float(kTile - 8) / img.width(), float(kTile - 8) / img.height());
        int w = std::max(1, int(img.width() * s)), h = std::max(1, int(img.height() * s));
        Image t = img.resized(w, h);
        sheet.blit(t, cx + (kTile - t.width()) / 2, cy + (kTile - t.height()) / 2);
    }
    return sheet;
}

}  // namespace assetgen
