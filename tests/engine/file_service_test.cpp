/*
 * Checks how the file service resolves names, caches lookups, writes files and reads property
 * lists. The fixture builds a small tree of real files and makes it the resource root. The same
 * file name exists in two folders with different text, so the text read shows which folder won.
 */
#include "engine/file_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct FileServiceTest : EngineTest {
    fs::path root;
    void SetUp() override {
        // The base reset must come first, since the resource root set at the end is part of the
        // process-wide service.
        EngineTest::SetUp();
        // Each test has a folder named after it, and clearing that folder removes what an earlier
        // run left.
        root = fs::path(REDOUBT_BINARY_DIR) / "test-files" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "hd");
        fs::create_directories(root / "base");
        write("hd/a.txt", "hd a");
        write("base/a.txt", "base a");
        write("base/b.txt", "base b");
        write("c.txt", "root c");
        files().setResourceRoot(root.string());
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    FileService& files() { return FileService::instance(); }
};

TEST_F(FileServiceTest, NamesResolveThroughTheSearchPathsInOrderThenTheRoot) {
    files().setSearchPaths({"hd", "base/"});
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"hd", "base/"}));
    EXPECT_EQ(files().readText("a.txt"), "hd a");
    EXPECT_EQ(files().readText("b.txt"), "base b");
    EXPECT_EQ(files().readText("c.txt"), "root c");
    EXPECT_EQ(files().fullPathFor("missing.txt"), "");
    // Starts non-empty to show that a failed read clears the output.
    std::string out = "stale";
    EXPECT_FALSE(files().readText("missing.txt", out));
    EXPECT_EQ(out, "");
    files().setSearchPaths({"base"});
    // The same name resolved to the hd folder above, so changing the search paths must also
    // discard remembered lookups.
    EXPECT_EQ(files().readText("a.txt"), "base a");
}

TEST_F(FileServiceTest, ExistenceOfContentIsCachedButWritableFilesAreCheckedEveryTime) {
    EXPECT_FALSE(files().exists("late.txt"));
    write("late.txt", "x");
    EXPECT_FALSE(files().exists("late.txt"));  // cached until purged
    files().purgeCache();
    EXPECT_TRUE(files().exists("late.txt"));

    files().setWritablePath((root / "save").string());
    std::string save = files().getWritablePath() + "player.xml";
    // This miss must not be remembered the way the one for late.txt was, or the check after the
    // write would fail.
    EXPECT_FALSE(files().exists(save));
    EXPECT_TRUE(files().writeFileAtomically(save, "<data/>"));
    EXPECT_TRUE(files().exists(save));
    EXPECT_EQ(files().readText(save), "<data/>");
    EXPECT_FALSE(fs::exists(save + ".tmp"));
}

TEST_F(FileServiceTest, ValueMapsComeFromPropertyListFilesAndBrokenOnesGiveNothing) {
    write("good.plist",
          "<plist><dict><key>name</key><string>knight</string><key>hp</key><integer>12</integer></dict></"
          "plist>");
    write("list.plist", "<plist><array><string>a</string></array></plist>");
    write("broken.plist", "<plist><dict><key>name</key>");
    auto map = files().valueMapFromFile("good.plist");
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["name"].asString(), "knight");
    EXPECT_EQ(map["hp"].asInt(), 12);
    // This file is well formed, but its root is an array and so has no keys to give. The broken
    // one stops inside its dict and yields an empty map, not a partial one.
    EXPECT_TRUE(files().valueMapFromFile("list.plist").empty());
    EXPECT_TRUE(files().valueMapFromFile("broken.plist").empty());
    EXPECT_TRUE(files().valueMapFromFile("missing.plist").empty());
}

}  // namespace
