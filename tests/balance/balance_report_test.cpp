// redoubt-balance over the runner's fixture levels: one row per level and mode.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/inspect/tool_run.h"
#include "tools/balance/balance_report.h"
#include "tools/run/run_options.h"

namespace {
const std::string kData = std::string(REDOUBT_SOURCE_DIR) + "/tests/run/data";
}  // namespace

TEST(BalanceReport, BadArgumentsAreRefused) {
    std::string error;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--seeds", "0"},
                                                                                      {"--seeds", "x"},
                                                                                      {"--user", "novalue"},
                                                                                      {"--user", "1bad=2"},
                                                                                      {"--data"},
                                                                                      {"--what", "1"}}) {
        EXPECT_FALSE(parseBalanceOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(BalanceReport, PlaysEveryLevelAndModeOverTheSeeds) {
    ToolRun r =
        runTool(REDOUBT_BALANCE, {"--data", kData, "--seeds", "2", "--user", "tower_upgrade_levelgun=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::vector<std::string> csv;
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "user tower_upgrade_levelgun=1");  // the keys head the table
    for (std::string line; std::getline(in, line);)
        if (line.find(',') != std::string::npos) csv.push_back(line);
    // The head, then one row per level and mode the files have, in level order.
    std::vector<std::string> expected;
    for (const BalanceLevel& level : findBalanceLevels(kData))
        for (GameMode mode : level.modes)
            expected.push_back(std::to_string(level.level) + "," + gameModeName(mode) + ",");
    ASSERT_GE(expected.size(), 2u);
    ASSERT_EQ(csv.size(), expected.size() + 1) << r.out;
    EXPECT_EQ(csv[0], "level,mode,victories,battles,mean_stars,mean_health,mean_gold,mean_time");
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(csv[i + 1].rfind(expected[i], 0), 0u) << csv[i + 1];
        EXPECT_NE(csv[i + 1].find(",2,"), std::string::npos) << csv[i + 1];  // two battles each
    }
    // Level 0 is won every time; level 1 is lost every time, its gold still counted.
    EXPECT_EQ(csv[1].rfind("0,normal,2,2,3.000,", 0), 0u) << csv[1];
    EXPECT_EQ(csv[2].rfind("1,normal,0,2,0.000,0.000,", 0), 0u) << csv[2];
}
