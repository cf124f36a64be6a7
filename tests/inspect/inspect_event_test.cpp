// redoubt-inspect node --event: the root's event lists run after loading, in the order given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/inspect/tool_run.h"

namespace {

// Runs the inspect tool on a small node file and reads the resulting position from its output.
// SetUp writes the file into a temporary data directory, node() puts the fixed arguments in front
// of a case's own, and TearDown removes the directory.
class InspectEvent : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir =
            std::filesystem::temp_directory_path() / ("redoubt-inspect-event-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "ini");
        std::ofstream(dir / "ini/box.xml") << R"(<b type="nodeext" name="box"><events>
            <list name="left"><setproperty property="x" value="10"/></list>
            <list name="right"><setproperty property="x" value="20"/></list>
            <list name="slide"><runaction action="slide"/></list></events>
            <actions><action name="slide" value="MoveBy[1,0,50]"/></actions></b>)";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    ToolRun node(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir.string(), "node", "ini/box.xml"});
        return inspect(args);
    }
    std::filesystem::path dir;
};

TEST_F(InspectEvent, ListsRunInTheOrderGivenBeforeTheSteps) {
    struct Case {
        std::vector<std::string> args;
        const char* pos;
    };
    // Both setproperty lists write x outright, so the last one run decides the result. The slide
    // moves y by 50 in one second, so half a second in two steps of 0.25 gives 25.
    const Case cases[] = {
        {{"--event", "left", "--event", "right"}, R"("pos": [20, 0])"},
        {{"--event", "right", "--event", "left"}, R"("pos": [10, 0])"},
        {{"--event", "slide", "--step", "0.5", "--dt", "0.25"}, R"("pos": [0, 25])"},
        {{"--event", "missing"}, R"("pos": [0, 0])"},  // reported on the error stream only
        {{}, R"("pos": [0, 0])"},
    };
    for (const auto& c : cases) {
        ToolRun run = node(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(c.pos), std::string::npos) << run.out;
    }
    EXPECT_NE(node({"--event"}).status, 0);
}

}  // namespace
