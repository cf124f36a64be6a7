// The demo campaign played headless by the automatic player: every level gives a well-formed
// report, and the balance report has one row per level and mode.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <set>
#include <sstream>

#include "tests/inspect/tool_run.h"
#include "tools/balance/balance_report.h"
#include "tools/run/run_options.h"

namespace {

const std::string kDemo = std::string(REDOUBT_BINARY_DIR) + "/content";

// Every tower opened to laboratory level 5, as the laboratory screen would.
std::vector<std::string> withLaboratory(std::vector<std::string> args) {
    // Adds a pair of arguments for each tower, such as --user and tower_upgrade_levelgun=5. They
    // land after whatever the caller passed, including a level number.
    for (const char* tower : {"gun", "rocket", "cannon", "ice"}) {
        args.push_back("--user");
        args.push_back(std::string("tower_upgrade_level") + tower + "=5");
    }
    return args;
}

}  // namespace

TEST(DemoCampaign, EveryLevelPlaysToAnEndWithAWholeReport) {
    std::vector<BalanceLevel> levels = findBalanceLevels(kDemo);
    ASSERT_GE(levels.size(), 5u);
    for (const BalanceLevel& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        // No mode is passed, and the report is expected to say normal. The fixed seed keeps the
        // battles repeatable.
        ToolRun r = runTool(REDOUBT_RUN, withLaboratory({"--data", kDemo, "--auto", "--seed", "1",
                                                         "--max-time", "1800", std::to_string(level.level)}));
        ASSERT_EQ(r.status, 0) << r.err;
        rapidjson::Document doc;
        doc.Parse(r.out.c_str());
        ASSERT_TRUE(doc.IsObject()) << r.out;
        for (const char* field : {"level", "mode", "seed", "result", "stars", "health", "gold", "score",
                                  "kills", "waves", "time", "frames", "towers"})
            EXPECT_TRUE(doc.HasMember(field)) << field << " in " << r.out;
        // A missing field has already been recorded as a failure, which does not stop the test.
        // Reading it would trip the JSON library's own assertion, so this level is left and the
        // next one still gets checked.
        if (!doc.HasMember("result") || !doc.HasMember("level") || !doc.HasMember("mode")) continue;
        EXPECT_EQ(doc["level"].GetInt(), level.level);
        EXPECT_STREQ(doc["mode"].GetString(), "normal");
        const std::string result = doc["result"].GetString();
        EXPECT_TRUE(result == "victory" || result == "defeat") << r.out;
        EXPECT_TRUE(doc["towers"].IsArray());
    }
}

TEST(DemoCampaign, BalanceReportHasOneRowPerLevelAndMode) {
    ToolRun r = runTool(REDOUBT_BALANCE, withLaboratory({"--data", kDemo, "--seeds", "1"}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> expected;
    for (const BalanceLevel& level : findBalanceLevels(kDemo))
        for (GameMode mode : level.modes)
            expected.insert(std::to_string(level.level) + "," + gameModeName(mode));
    // A multiset keeps repeated rows, which a set would hide. Below, the set comparison finds
    // missing or unexpected rows and the size comparison finds duplicates.
    std::multiset<std::string> rows;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        // Finds the second comma: in "3,normal,1,1" the commas are at 1 and 8, so the key is
        // "3,normal". A line without commas wraps the inner search to position 0, finds nothing
        // again and is skipped, as is the column head.
        size_t second = line.find(',', line.find(',') + 1);
        if (second == std::string::npos || line.rfind("level,", 0) == 0) continue;
        rows.insert(line.substr(0, second));
        EXPECT_NE(line.find(",1,"), std::string::npos) << line;  // one battle each
    }
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), expected) << r.out;
    EXPECT_EQ(rows.size(), expected.size()) << r.out;
}
