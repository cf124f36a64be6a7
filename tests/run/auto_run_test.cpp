// redoubt-run --auto: the automatic player plays the fixture level with the laboratory's
// towers open.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "tests/inspect/tool_run.h"

namespace {

const std::string kData = std::string(REDOUBT_SOURCE_DIR) + "/tests/run/data";

ToolRun autoRun(const std::string& seed) {
    return runTool(REDOUBT_RUN, {"--data", kData, "--auto", "--seed", seed, "--user",
                                 "tower_upgrade_levelgun=1", "--user", "tower_upgrade_levelstone=1", "0"});
}

}  // namespace

TEST(AutoRun, PlaysTheLevelToTheEndAndRepeatsItForTheSameSeed) {
    ToolRun first = autoRun("7");
    ASSERT_EQ(first.status, 0) << first.err;
    rapidjson::Document doc;
    doc.Parse(first.out.c_str());
    ASSERT_TRUE(doc.IsObject()) << first.out;
    EXPECT_STREQ(doc["result"].GetString(), "victory");
    // The player built on the free place besides the level's own gun.
    bool built = false;
    for (const auto& tower : doc["towers"].GetArray())
        built = built || (tower["place"].GetInt() >= 0 && std::string(tower["name"].GetString()) != "");
    EXPECT_TRUE(built) << first.out;
    EXPECT_EQ(autoRun("7").out, first.out);
    // Another seed chooses other towers or places: another state.
    bool differs = false;
    for (const char* seed : {"1", "2", "3", "4"}) differs = differs || autoRun(seed).out != first.out;
    EXPECT_TRUE(differs);
}
