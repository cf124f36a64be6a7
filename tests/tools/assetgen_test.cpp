// Checks the demo pack that redoubt-assetgen writes: sheets, fonts and sounds are readable
// and consistent, the files the game names exist, and two runs write the same bytes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/sheet.h"

// Reads the demo pack as the build left it and, in the last test, runs the generator twice to
// compare the results. GeneratedPack stands for either kind of folder: one that exists already is
// left alone, while one it had generated is waited for and deleted. The AssetPack tests share one
// such object and do not change the folder. Sheets are read by readSheet, a small reader separate
// from the engine's, so that the two can be held against each other.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error, so two missing files would compare equal; callers check existence or size where it
// matters.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of generated files; a run of the generator into a fresh temporary folder when
// started, removed again when the run is dropped.
class GeneratedPack {
public:
    // With no child process, finish() has nothing to wait for, and the destructor leaves the
    // folder in place.
    explicit GeneratedPack(fs::path existing) : dir(std::move(existing)), owned_(false) {}
    // Returns as soon as the generator has started, so several can run at once. Call finish()
    // before reading the files.
    GeneratedPack(const std::string& tag, std::vector<std::string> extra) {
        dir = fs::temp_directory_path() / ("redoubt-assetgen-" + tag + "-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left, as stray files would
        // spoil the comparison.
        fs::remove_all(dir);
        std::vector<std::string> args = {REDOUBT_ASSETGEN, dir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // The pointers lead into the strings of args, so args must not change or go away until
        // posix_spawn has returned. The null at the end marks the end of the list.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child gets this process's environment. A result other than 0 means that no child was
        // started, and pid_ then goes back to its mark for none.
        if (posix_spawn(&pid_, REDOUBT_ASSETGEN, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~GeneratedPack() {
        // Waits before deleting, for a generator still at work would go on writing into the
        // folder. This matters when a failed ASSERT leaves a test early.
        finish();
        if (owned_) fs::remove_all(dir);
    }
    // The value is the one waitpid stores, not the plain exit code: it is 0 for a normal exit with
    // code 0 and something else for another code or a signal. The child is waited for once; later
    // calls return the stored value.
    int finish() {  // the generator's exit status
        if (pid_ > 0) {
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
        return status_;
    }
    fs::path operator/(const std::string& rel) const { return dir / rel; }
    // The extension includes its dot, and an empty one takes all files. Folder iteration has no
    // fixed order, so the list is sorted to let two packs be compared index by index.
    std::vector<fs::path> files(const std::string& ext) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;

private:
    bool owned_ = true;
    pid_t pid_ = -1;
    int status_ = 0;
};

struct Sheet {
    struct Frame {
        // Here w and h are the size of the upright picture. A rotated frame takes up h by w pixels
        // in the texture. The source size is that of the picture before trimming.
        int x, y, w, h, srcW, srcH;
        bool rotated;
    };
    std::map<std::string, Frame> frames;
    std::string texture;
};

// Reads the two- and four-number forms "{a,b}" and "{{a,b},{c,d}}".
std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    std::string cur;
    // The added comma closes a number that ends the text. Anything but a digit or a minus sign
    // separates, so "{{2,3},{10,-4}}" gives 2, 3, 10, -4.
    for (char c : text + ",") {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-')
            cur += c;
        else if (!cur.empty())
            out.push_back(std::stoi(cur)), cur.clear();
    }
    return out;
}

// False for a file that does not load, a frame with a malformed field, or a sheet without a
// texture name or frames. The sheet may be partly filled by then, so use it only on true.
bool readSheet(const fs::path& plist, Sheet& sheet) {
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return false;
    pugi::xml_node root = doc.child("plist").child("dict");
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        // A property list dictionary is flat: each key element is followed by its value as the
        // next sibling.
        pugi::xml_node value = key.next_sibling();
        if (std::string(key.text().get()) == "metadata") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key"))
                if (std::string(k.text().get()) == "textureFileName")
                    sheet.texture = k.next_sibling().text().get();
        } else if (std::string(key.text().get()) == "frames") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key")) {
                // Gathered by name first, so the order of the fields does not matter. A missing
                // field yields an empty node, whose text has no numbers, and so fails the size
                // checks below.
                std::map<std::string, pugi::xml_node> fields;
                for (pugi::xml_node f = k.next_sibling().child("key"); f; f = f.next_sibling("key"))
                    fields[f.text().get()] = f.next_sibling();
                auto rect = numbers(fields["frame"].text().get());
                auto src = numbers(fields["sourceSize"].text().get());
                if (rect.size() != 4 || src.size() != 2 ||
                    numbers(fields["offset"].text().get()).size() != 2 ||
                    numbers(fields["sourceColorRect"].text().get()).size() != 4)
                    return false;
                // A boolean in a property list is an empty element, <true/> or <false/>, so its
                // value is the element's name and not its text.
                sheet.frames[k.text().get()] = {rect[0],
                                                rect[1],
                                                rect[2],
                                                rect[3],
                                                src[0],
                                                src[1],
                                                std::string(fields["rotated"].name()) == "true"};
            }
        }
    }
    return !sheet.texture.empty() && !sheet.frames.empty();
}

// The demo pack as the build made it: generated files and hand-written ones together.
class AssetPack : public ::testing::Test {
protected:
    // Runs once for the whole suite. The pointer has to be static because googletest makes a new
    // fixture object for each test.
    static void SetUpTestSuite() { pack = new GeneratedPack(fs::path(REDOUBT_CONTENT_DIR)); }
    static void TearDownTestSuite() { delete pack; }
    static GeneratedPack* pack;
};
GeneratedPack* AssetPack::pack = nullptr;

TEST_F(AssetPack, EverySheetParsesAndItsFramesLieInsideItsTexture) {
    ASSERT_TRUE(fs::exists(pack->dir / "images/square.png")) << "build the demo_content target first";
    // Sheets live under images/; other property lists of the pack are value maps.
    std::vector<fs::path> sheets;
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    for (const fs::path& p : pack->files(".plist"))
        if (fs::relative(p, pack->dir).string().rfind("images/", 0) == 0) sheets.push_back(p);
    // Without a lower bound, an empty list would let the loop below pass with nothing checked.
    ASSERT_GT(sheets.size(), 10u);
    for (const fs::path& p : sheets) {
        SCOPED_TRACE(p.string());
        Sheet sheet;
        ASSERT_TRUE(readSheet(p, sheet));
        int w = 0, h = 0, n = 0;
        // Reads the size from the image header without decoding it. The texture name is relative
        // to the folder of its sheet.
        ASSERT_TRUE(stbi_info((p.parent_path() / sheet.texture).c_str(), &w, &h, &n));
        for (const auto& [name, f] : sheet.frames) {
            SCOPED_TRACE(name);
            // A rotated frame of 40 by 10 covers 10 by 40 pixels of the texture, so the sides are
            // swapped before the bounds are checked. The comparison with the source size uses them
            // unswapped.
            int fw = f.rotated ? f.h : f.w, fh = f.rotated ? f.w : f.h;
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + fw, w);
            EXPECT_LE(f.y + fh, h);
            EXPECT_LE(f.w, f.srcW);
            EXPECT_LE(f.h, f.srcH);
        }
    }
}

TEST_F(AssetPack, FilesAndFramesTheGameNamesExist) {
    for (const char* file : {"images/square.png",
                             "images/loading.png",
                             "images/logo.plist",
                             "images/maings/progbar1.png",
                             "images/maings/progbar2.png",
                             "images/effects/ice_block.png",
                             "images/effects/ice1.png",
                             "images/effects/ice3.png",
                             "images/map/point.png",
                             "images/map/pointred.png",
                             "images/maps/map1.jpg",
                             "images/gamescene/circle.png",
                             "images/gamescene/unactive_slot.png",
                             "images/gamescene/active_slot/active_slot_15.png",
                             "images/gamescene/opponent_slot/10015.png",
                             "images/gamescene/menucreatetower/menu_lock2.png",
                             "images/gamescene/icon_gold1.png",
                             "images/gamescene/icon_lifes.png",
                             "images/gamescene/icon_x.png",
                             "images/gamescene/empty_touch.png",
                             "images/gamescene/wave_direction3.png",
                             "images/gamescene/button_desant_1_3.png",
                             "images/gamescene/lootdrop/button_picker_d.png",
                             "fonts/font.fnt"})
        EXPECT_TRUE(fs::exists(*pack / file)) << file;

    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, so px has four bytes per pixel even if n says
    // otherwise.
    unsigned char* px = stbi_load((*pack / "images/square.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // Each byte is at most 255, so the sum reaches 1020 only if all four do: one opaque white
    // pixel.
    EXPECT_EQ(px[0] + px[1] + px[2] + px[3], 4 * 255);
    stbi_image_free(px);

    // Sheets whose frame names the game spells out in code.
    const std::pair<const char*, std::vector<std::string>> named[] = {
        {"images/effects/splash.plist", {"splash1_0001.png", "splash1_0011.png"}},
        {"images/effects/lighting.plist", {"lighting0001.png", "lighting0006.png"}},
        {"images/effects/electro.plist", {"electro_tank_0001.png", "electro_man_0004.png"}},
        {"images/effects/fire2.plist", {"fire2_0001.png", "fire2_0010.png"}},
        {"images/effects/healing_blue.plist", {"hill_blue_0001.png", "hill_blue_0019.png"}},
        {"images/effects/healing_red.plist", {"hill_red0001.png", "hill_red0019.png"}},
    };
    // Names must match to the letter, including the underscore that stands before the number in
    // hill_blue_0001 and not in hill_red0001.
    for (const auto& [path, frames] : named) {
        Sheet sheet;
        ASSERT_TRUE(readSheet(*pack / path, sheet)) << path;
        for (const std::string& f : frames) EXPECT_TRUE(sheet.frames.count(f)) << path << " " << f;
    }
}

TEST_F(AssetPack, FontsNameTheirPagesAndCoverAsciiAndCyrillic) {
    for (const char* font : {"whitefont1", "tallowfont2", "helvetica", "helveticastoke", "font"}) {
        SCOPED_TRACE(font);
        std::istringstream in(readFile(*pack / ("fonts/" + std::string(font) + ".fnt")));
        std::set<int> ids;
        int scaleW = 0, scaleH = 0, pw = 0, ph = 0, n = 0;
        bool sawInfo = false, sawCommon = false, glyphsInside = true;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string tag, word;
            words >> tag;
            std::map<std::string, std::string> kv;
            // Splits each key=value word at its first equals sign and passes over words without
            // one. A quoted value with a space in it would be cut at the space.
            while (words >> word)
                if (auto eq = word.find('='); eq != std::string::npos)
                    kv[word.substr(0, eq)] = word.substr(eq + 1);
            if (tag == "info") sawInfo = true;
            if (tag == "common") {
                sawCommon = kv.count("lineHeight") && kv.count("base") && kv["pages"] == "1";
                scaleW = std::stoi(kv["scaleW"]), scaleH = std::stoi(kv["scaleH"]);
            }
            if (tag == "page") {
                // Takes off the quotes around the page's file name, which is relative to the fonts
                // folder.
                std::string file = kv["file"].substr(1, kv["file"].size() - 2);
                ASSERT_TRUE(stbi_info((*pack / "fonts" / file).c_str(), &pw, &ph, &n)) << file;
            }
            // Exact comparison keeps the "chars" count line from being taken for a glyph.
            if (tag == "char") {
                ids.insert(std::stoi(kv["id"]));
                // One glyph beyond the page's edge turns this false for good, and it is reported
                // once after the loop instead of for each glyph.
                glyphsInside &= std::stoi(kv["x"]) + std::stoi(kv["width"]) <= scaleW &&
                                std::stoi(kv["y"]) + std::stoi(kv["height"]) <= scaleH;
            }
        }
        EXPECT_TRUE(sawInfo);
        EXPECT_TRUE(sawCommon);
        // Glyph positions are given in pixels of a page of scaleW by scaleH, so the image must
        // have that very size. Without a page line pw stays 0 and this fails.
        EXPECT_EQ(pw, scaleW);
        EXPECT_EQ(ph, scaleH);
        EXPECT_TRUE(glyphsInside);
        // Printable ASCII from the space to the tilde, then a run of Cyrillic, then single signs:
        // the numero sign, the ellipsis, the em dash and the two angle quotes.
        for (int c = 32; c <= 126; c++) EXPECT_TRUE(ids.count(c)) << c;
        for (int c = 0x400; c <= 0x45f; c++) EXPECT_TRUE(ids.count(c)) << c;
        for (int c : {0x2116, 0x2026, 0x2014, 0xab, 0xbb}) EXPECT_TRUE(ids.count(c)) << c;
    }
}

// The engine's own readers take every generated sheet and font as the generator meant it.
TEST_F(AssetPack, TheEngineReadsEverySheetAndFont) {
    for (const fs::path& p : pack->files(".plist")) {
        if (fs::relative(p, pack->dir).string().rfind("images/", 0) != 0) continue;
        SCOPED_TRACE(p.string());
        Sheet mine;
        ASSERT_TRUE(readSheet(p, mine));
        auto parsed = eng::parseSpriteSheet(readFile(p));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->textureFile, mine.texture);
        // With equal counts, finding each of the engine's names in the other map shows that
        // neither reader dropped a frame, as long as names do not repeat.
        ASSERT_EQ(parsed->frames.size(), mine.frames.size());
        for (const eng::SheetFrameInfo& f : parsed->frames) {
            ASSERT_TRUE(mine.frames.count(f.name)) << f.name;
            const Sheet::Frame& m = mine.frames.at(f.name);
            EXPECT_EQ(f.rotated, m.rotated) << f.name;
            // Holds for rotated frames too: the engine's rect, like Frame, keeps the upright
            // width.
            EXPECT_EQ(f.rect.size.width, float(m.w)) << f.name;
            EXPECT_EQ(f.sourceSize.height, float(m.srcH)) << f.name;
        }
    }
    for (const char* font : {"whitefont1", "tallowfont2", "helvetica", "helveticastoke", "font"}) {
        auto f = eng::BitmapFont::parse(readFile(*pack / ("fonts/" + std::string(font) + ".fnt")));
        ASSERT_TRUE(f) << font;
        EXPECT_GT(f->lineHeight(), 0) << font;
        for (char32_t cp : {U'A', U'z', U'Ж', U'я', U'№', U'…'})
            EXPECT_NE(f->glyph(cp), nullptr) << font << " " << int(cp);
    }
}

TEST_F(AssetPack, SoundsAreNonEmptyMp3Files) {
    auto sounds = pack->files(".mp3");
    EXPECT_GE(sounds.size(), 20u);
    for (const char* name : {"audio/sound/button.mp3", "audio/sound/explosion.mp3", "audio/sound/victory.mp3",
                             "audio/music/mainmenu.mp3", "audio/music/map.mp3", "audio/music/battle.mp3",
                             "audio/music/peace.mp3", "audio/music/defeat.mp3"})
        EXPECT_TRUE(fs::exists(*pack / name)) << name;
    for (const fs::path& p : sounds) {
        std::string bytes = readFile(p);
        // Also makes the reads of the first bytes below valid.
        ASSERT_GT(bytes.size(), 256u) << p;
        bool id3 = bytes.compare(0, 3, "ID3") == 0;
        // An MP3 without a leading ID3 tag begins with a frame header, whose first eleven bits are
        // set: 0xff, then a byte such as 0xfb, where 0xfb & 0xe0 is 0xe0. The casts matter where
        // char is signed, as 0xff would otherwise compare as -1.
        bool frameSync = static_cast<unsigned char>(bytes[0]) == 0xff &&
                         (static_cast<unsigned char>(bytes[1]) & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || frameSync) << p;
    }
    EXPECT_TRUE(pack->files(".wav").empty());
}

TEST(AssetGenerator, TwoRunsWriteTheSameBytesAndTheAssetListIsCurrent) {
    // Both runs go at once; they share nothing but the program.
    fs::path list = fs::temp_directory_path() / ("redoubt-assets-" + std::to_string(getpid()) + ".md");
    // The list is written beside the two folders and not inside one, so the first pack has no
    // extra file when the two are compared.
    GeneratedPack a("first", {"--list", list.string()});
    GeneratedPack b("second", {});
    // Both runs must be over before any file is read. If this fails, the destructors still wait
    // for the second run and delete both folders.
    ASSERT_EQ(a.finish(), 0);
    ASSERT_EQ(b.finish(), 0);
    auto fa = a.files(""), fb = b.files("");
    ASSERT_EQ(fa.size(), fb.size());
    for (size_t i = 0; i < fa.size(); i++) {
        // Paths are compared relative to their own folders, whose names differ. Both lists are
        // sorted, so a file missing from one shows up here as a mismatch.
        ASSERT_EQ(fs::relative(fa[i], a.dir), fs::relative(fb[i], b.dir));
        // Compared inside EXPECT_TRUE so that a failure names the file and does not print its
        // bytes.
        EXPECT_TRUE(readFile(fa[i]) == readFile(fb[i])) << fa[i];
    }
    std::string generated = readFile(list);
    // Neither pack owns the list, so it is removed here, before the checks that could fail.
    fs::remove(list);
    EXPECT_FALSE(generated.empty());
    EXPECT_TRUE(generated == readFile(fs::path(REDOUBT_SOURCE_DIR) / "content/ASSETS.md"))
        << "content/ASSETS.md is out of date: run redoubt-assetgen OUTDIR --list content/ASSETS.md";
}

}  // namespace
