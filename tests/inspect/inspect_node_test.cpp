// redoubt-inspect node: a node file loaded into a running scene, printed as JSON.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/inspect/tool_run.h"

namespace {

// Writes node files into a temporary data directory, runs the inspect tool on them and checks its
// exit status and printed JSON. A test calls write() before node(), which adds the data directory
// and the command in front of the test's arguments. The output is compared as exact text, searched
// for single fields or parsed back, depending on what the test is after. The last test runs
// without this fixture, on the demo's own files.
class InspectNode : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("redoubt-inspect-node-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "ini");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool starts.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    ToolRun node(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir.string(), "node"});
        return inspect(args);
    }
    std::filesystem::path dir;
};

TEST_F(InspectNode, PrintsEveryNodeAsOneObjectAfterSteppingTheDirector) {
    write("ini/box.xml", R"(<b type="node" name="box" tag="4" pos="10x20" size="30x40" center="0.5x0.5" z="2"
        opacity="128" color="FF8000" animation="MoveBy[1,100,0]">
        <children><node type="node" name="inner" visible="no" scale="2x3" rotation="45"/></children></b>)");
    // Four steps of 0.25 cover the whole second of the move, which takes x from 10 to 110.
    ToolRun run = node({"ini/box.xml", "--step", "1", "--dt", "0.25"});
    ASSERT_EQ(run.status, 0);
    // The child prints its own opacity and colour, 255 and FFFFFF, and not the parent's 128 and
    // FF8000.
    EXPECT_EQ(run.out, R"({
  "class": "Node",
  "name": "box",
  "tag": 4,
  "pos": [110, 20],
  "scale": [1, 1],
  "rotation": 0,
  "anchor": [0.5, 0.5],
  "size": [30, 40],
  "visible": true,
  "z": 2,
  "opacity": 128,
  "color": "FF8000",
  "children": [{
      "class": "Node",
      "name": "inner",
      "tag": -1,
      "pos": [0, 0],
      "scale": [2, 3],
      "rotation": 45,
      "anchor": [0, 0],
      "size": [0, 0],
      "visible": false,
      "z": 0,
      "opacity": 255,
      "color": "FFFFFF",
      "children": []
    }]
}
)");
}

TEST_F(InspectNode, MenuItemsShowTheirTextAlsoWithoutAnImageToCarryIt) {
    write("ini/menu.xml", R"(<m type="menu"><children>
        <node type="menuitem" name="bare" text="Hello"/><node type="menuitem" name="empty"/>
        <node type="node" name="plain"/></children></m>)");
    ToolRun run = node({"ini/menu.xml"});
    ASSERT_EQ(run.status, 0);
    auto textAfter = [&](const std::string& name) {
        size_t at = run.out.find("\"name\": \"" + name + "\"");
        size_t children = run.out.find("\"children\"", at);
        size_t text = run.out.find("\"text\": ", at);
        // A text field found after the node's children list belongs to a later node, so this one
        // has none.
        if (at == std::string::npos || text > children) return std::string("(none)");
        // Skips the 8 characters of the key, its colon and the space, then reads up to the next
        // comma, so the texts used here must not contain one.
        return run.out.substr(text + 8, run.out.find(',', text) - text - 8);
    };
    EXPECT_EQ(textAfter("bare"), "\"Hello\"");
    EXPECT_EQ(textAfter("empty"), "\"\"");
    EXPECT_EQ(textAfter("plain"), "(none)");
}

TEST_F(InspectNode, AnyNameAndNumberGivesJsonThatReadsBackAsWritten) {
    // The name holds a quote, a backslash, a tab, a control character and a two-byte UTF-8 letter,
    // which the JSON has to escape or pass on unchanged.
    write("ini/odd.xml",
          "<b type=\"node\" name=\"say &quot;hi&quot;\\&#9;&#1;\xC3\xA9\" pos=\"0.66666x-1e-9\" "
          "scale=\"1e20x1\"><children><node type=\"node\" name=\"&lt;/&gt;\"/></children></b>");
    ToolRun run = node({"ini/odd.xml"});
    ASSERT_EQ(run.status, 0);
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    EXPECT_STREQ(doc["name"].GetString(), "say \"hi\"\\\t\x01\xC3\xA9");
    EXPECT_DOUBLE_EQ(doc["pos"][0].GetDouble(), 0.6667);
    EXPECT_EQ(doc["pos"][1].GetDouble(), 0) << "rounded to four decimals, and never \"-0\"";
    // The float nearest to 1e20 is about 2e12 away from it, which is inside this margin.
    EXPECT_NEAR(doc["scale"][0].GetDouble(), 1e20, 1e13);
    EXPECT_STREQ(doc["children"][0]["name"].GetString(), "</>");
}

TEST_F(InspectNode, RefusesBadArgumentsAndFilesThatGiveNoNode) {
    write("ini/dragon.xml", R"(<d type="dragon"/>)");
    EXPECT_EQ(node({"ini/dragon.xml"}).status, 1);
    EXPECT_EQ(node({"ini/missing.xml"}).status, 1);
    // Status 1 means that the file gave no node, and 2 that the arguments were bad. This file
    // alone gives 1, so a 2 here shows that the arguments decide first.
    EXPECT_EQ(node({"ini/dragon.xml", "--dt", "0"}).status, 2);
    EXPECT_EQ(node({"ini/dragon.xml", "--step"}).status, 2);
    EXPECT_EQ(node({"ini/dragon.xml", "--sheet", "nosign"}).status, 2);
    // This would take 1e9 / 0.0001 = 1e13 steps, and the tool refuses it.
    EXPECT_EQ(node({"ini/dragon.xml", "--step", "1e9", "--dt", "0.0001"}).status, 2);
}

TEST(InspectShowcase, TheDemoShowcaseLoadsWithItsLabelsAndSheetSprites) {
    ToolRun run =
        inspect({"node", "ini/showcase/showcase.xml", "--sheet", "gun=images/towers/gun.plist", "--sheet",
                 "tesla=images/towers/tesla.plist", "--sheet", "ice=images/towers/ice.plist"});
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"text\": \"Markup showcase\""), std::string::npos);
    EXPECT_NE(run.out.find("\"text\": \"Tesla coil\""), std::string::npos);
    // The menu's buttons come from one template with their own captions.
    EXPECT_NE(run.out.find("\"class\": \"mlMenuItem\",\n          \"name\": \"settings\""),
              std::string::npos);
    EXPECT_NE(run.out.find("\"text\": \"Settings\""), std::string::npos);
    // The tower sprites show their sheet frames (112 x 128), not empty pictures.
    size_t frames = 0;
    // Each search resumes one character after the last match, so the loop counts the matches and
    // ends when none is left.
    for (size_t at = run.out.find("\"size\": [112, 128]"); at != std::string::npos;
         at = run.out.find("\"size\": [112, 128]", at + 1))
        ++frames;
    EXPECT_EQ(frames, 3u);
}

}  // namespace
