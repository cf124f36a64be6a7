/*
 * Runs redoubt-inspect as a separate process through inspect() and compares its exit status and
 * printed text with fixed expectations. Valid commands must exit 0 with exact output, and
 * malformed command lines must exit 2 with nothing on standard output. The tests read the demo
 * content, a temporary empty folder, or no data folder, so both real settings and built-in
 * defaults are exercised.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/inspect/tool_run.h"

namespace {

// Used in failure messages so that a failing table row can be told from the others.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += a + " ";
    return text;
}

// The path is fixed at build time, so the tests do not depend on the working directory. Edits to
// that content can change the expected values below.
const std::string kDemo = std::string(REDOUBT_SOURCE_DIR) + "/content";

// An empty resource root of the test's own.
class EmptyFolder : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("redoubt-inspect-empty-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // Also removes whatever a test or the tool put inside, such as a save folder.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// The expected text is the whole standard output, final newline included.
struct Case {
    std::vector<std::string> args;
    std::string out;
};

// Point and size values depend on the design size derived from --frame. For 2560x1440 it is
// 1136x639, so right:-20x10 gives x = 1136 - 20 = 1116. For 800x480 it is 1024x614.4, which is
// also what frame:1x1 prints. For stretch, 200x100:min around 100x100 takes the smaller of 2 and
// 1, and max:0.5 then caps it; a zero width gives factor 1.
TEST(Inspect, PrintsValuesInTheirTextForms) {
    const Case cases[] = {
        {{"value", "bool", "Yes"}, "yes\n"},
        {{"value", "bool", "1"}, "no\n"},
        {{"value", "int", " -12abc"}, "-12\n"},
        {{"value", "int", "99999999999"}, "2147483647\n"},
        {{"value", "float", "1.5"}, "1.50\n"},
        {{"value", "float", "3..3"}, "3.00\n"},
        {{"value", "point", "x5"}, "0.00x5.00\n"},
        {{"--frame", "2560x1440", "value", "point", "right:-20x10"}, "1116.00x10.00\n"},
        {{"--frame", "800x480", "value", "size", "frame:1x1"}, "1024.00x614.40\n"},
        {{"value", "rect", "12x34,100x50"}, "12.00x34.00,100.00x50.00\n"},
        {{"value", "color3", "ff8000"}, "FF8000\n"},
        {{"value", "color4", ""}, "FFFFFFFF\n"},
        {{"value", "blend", "additive"}, "additive\n"},
        {{"value", "blend", "glow"}, "disable\n"},
        {{"value", "key", "LEFT_CTRL"}, "CTRL\n"},
        {{"value", "key", "nokey"}, "\n"},
        {{"value", "params", "b:2,a:1,c"}, "a:1,b:2,c\n"},
        {{"stretch", "200x100:min", "100", "100"}, "1.00x1.00\n"},
        {{"stretch", "200x100:min[max:0.5]", "100", "100"}, "0.50x0.50\n"},
        {{"stretch", "200x100:xy", "0", "100"}, "1.00x1.00\n"},
        {{"--frame", "800x480", "design"}, "1024.00x614.40\n"},
        {{"--frame", "2560x1440", "design"}, "1136.00x639.00\n"},
        {{"--data", kDemo, "macro", "##music_mainmenu##|##use_fuel##|##PLATFORM_ANDROID##"},
         "audio/music/mainmenu.mp3|yes|yes\n"},
        {{"macro", "no marks"}, "no marks\n"},
        {{"--data", kDemo, "--lang", "ru", "string", "window_title"},
         "\xd0\xa0\xd0\xb5\xd0\xb4\xd1\x83\xd1\x82\n"},
        {{"--data", kDemo, "--lang", "fr", "string", "#level# 3: #wave#"}, "Level 3: Wave\n"},
        {{"--data", kDemo, "string", "120 gold"}, "120 gold\n"},
    };
    for (const auto& c : cases) {
        ToolRun run = inspect(c.args);
        std::string shown = joined(c.args);
        EXPECT_EQ(run.status, 0) << shown;
        EXPECT_EQ(run.out, c.out) << shown;
    }
}

TEST(Inspect, ConfigOfTheDemoContentIsSortedWithAndroidOverrides) {
    ToolRun run = inspect({"--data", kDemo, "config"});
    ASSERT_EQ(run.status, 0);
    // The leading newline anchors the match to the start of a line, so a longer key with the same
    // ending cannot satisfy it.
    EXPECT_NE(run.out.find("\nuseAds=no\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nuseHeroRoom=yes\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nallowAllDevicesToTest=no\n"), std::string::npos);
    std::vector<std::string> keys;
    for (size_t at = 0; at < run.out.size();) {
        size_t end = run.out.find('\n', at);
        // Only the text before '=' is compared. Whole lines could order differently: "ab1=" sorts
        // before "ab=" because '1' is less than '=', although key "ab" comes before "ab1".
        keys.push_back(run.out.substr(at, run.out.find('=', at) - at));
        at = end + 1;
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(EmptyFolder, EveryDefaultAppliesWithoutFiles) {
    ToolRun config = inspect({"--data", dir.string(), "config"});
    ASSERT_EQ(config.status, 0);
    EXPECT_NE(config.out.find("SmartSceneOpacityBackLayer=204\n"), std::string::npos);
    EXPECT_NE(config.out.find("maxTowersLevel=5\n"), std::string::npos);
    // One newline per setting, so adding or removing a default setting means changing this count.
    EXPECT_EQ(std::count(config.out.begin(), config.out.end(), '\n'), 43);

    ToolRun paths = inspect({"--data", dir.string(), "paths"});
    ASSERT_EQ(paths.status, 0);
    // The tool prints absolute, normalised paths, so the expected root is brought to the same form
    // before comparing.
    std::string root = std::filesystem::absolute(dir).lexically_normal().string();
    EXPECT_EQ(paths.out, root + "\n" + root + "/en\n" + root + "\n");

    ToolRun text = inspect({"--data", dir.string(), "string", "window_title"});
    // A name with no entry comes back as itself.
    EXPECT_EQ(text.out, "window_title\n");

    // A height of zero leaves no usable aspect ratio; the design size must still come out as
    // finite numbers.
    ToolRun design = inspect({"--data", dir.string(), "--frame", "800x0", "design"});
    EXPECT_EQ(design.status, 0);
    EXPECT_EQ(design.out.find("inf"), std::string::npos);
    EXPECT_EQ(design.out.find("nan"), std::string::npos);
}

TEST_F(EmptyFolder, AcceptsAMissingWritableFolderAndAnyLanguage) {
    // This folder is deliberately not created before the run.
    auto write = dir / "save";
    ToolRun run = inspect({"--data", dir.string(), "--write", write.string(), "--lang", "de", "design"});
    EXPECT_EQ(run.status, 0);
}

// The rows cover a missing or unknown command, missing, surplus or non-numeric arguments, an
// unknown value kind, a malformed frame, an option without its value and an unknown option.
TEST(Inspect, ABadCommandLinePrintsTheUsageAndExitsTwo) {
    const std::vector<std::string> bad[] = {
        {},
        {"frobnicate"},
        {"value", "bool"},
        {"value", "colour", "FFFFFF"},
        {"stretch", "1x1:xy", "ten", "10"},
        {"--frame", "wide", "design"},
        {"--frame", "800x", "design"},
        {"--data"},
        {"--verbose", "yes", "design"},
        {"design", "extra"},
        {"string"},
    };
    for (const auto& args : bad) {
        ToolRun run = inspect(args);
        std::string shown = joined(args);
        EXPECT_EQ(run.status, 2) << shown;
        // Usage goes to standard error only, so a script that captures standard output does not
        // mistake it for a result.
        EXPECT_EQ(run.out, "") << shown;
        // rfind with position 0 can match only at the very start, which makes this a starts-with
        // test; more text may follow the usage line.
        EXPECT_EQ(run.err.rfind("usage: redoubt-inspect [--data DIR] [--frame WxH] [--lang CODE] [--write "
                                "DIR] COMMAND [ARGS]\n",
                                0),
                  0u)
            << shown;
    }
}

}  // namespace
