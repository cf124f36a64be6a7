// redoubt-inspect unit NAME and redoubt-inspect towers on the unit test definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tests/inspect/tool_run.h"

namespace {

// The expected names, costs and health values below come from the definitions in this folder, so
// both change together.
const std::string kUnits = std::string(REDOUBT_SOURCE_DIR) + "/tests/units/data";

// Parse copies strings into the document, so the result stays valid after the run is gone. Text
// that is not JSON leaves a null document, which is why callers assert IsObject before they index
// into it.
rapidjson::Document parsed(const ToolRun& run) {
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    return doc;
}

}  // namespace

TEST(InspectUnits, AUnitSummaryFollowsItsTemplatesAndAMissingUnitIsAllZero) {
    ToolRun grunt = inspect({"--data", kUnits, "unit", "grunt"});
    ASSERT_EQ(grunt.status, 0) << grunt.err;
    rapidjson::Document doc = parsed(grunt);
    ASSERT_TRUE(doc.IsObject()) << grunt.out;
    EXPECT_TRUE(doc["exists"].GetBool());
    EXPECT_STREQ(doc["layerName"].GetString(), "sky");
    EXPECT_STREQ(doc["typeName"].GetString(), "hero");
    EXPECT_DOUBLE_EQ(doc["health"].GetDouble(), 50);
    EXPECT_DOUBLE_EQ(doc["velocity"].GetDouble(), 20);

    // An unknown unit is not a command error: the tool still exits 0 and prints an object, with
    // exists false and the numbers at zero.
    ToolRun ghost = inspect({"--data", kUnits, "unit", "ghost"});
    ASSERT_EQ(ghost.status, 0);
    rapidjson::Document missing = parsed(ghost);
    EXPECT_FALSE(missing["exists"].GetBool());
    EXPECT_DOUBLE_EQ(missing["health"].GetDouble(), 0);
}

TEST(InspectUnits, TheTowerCatalogListsTowersInFileOrderWithTheirLevels) {
    ToolRun run = inspect({"--data", kUnits, "towers"});
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc = parsed(run);
    ASSERT_TRUE(doc.IsObject()) << run.out;
    EXPECT_EQ(doc["digcost"].GetInt(), 50);
    const auto& towers = doc["towers"];
    // The size is asserted first because the lines below index both entries.
    ASSERT_EQ(towers.Size(), 2u);
    EXPECT_STREQ(towers[0]["name"].GetString(), "cannon");
    EXPECT_STREQ(towers[1]["name"].GetString(), "archer");
    std::vector<int> costs, bars;
    for (const auto& cost : towers[0]["cost"].GetArray()) costs.push_back(cost.GetInt());
    for (const auto& bar : towers[0]["dmg"].GetArray()) bars.push_back(bar.GetInt());
    // Arrays are copied to vectors so that one comparison checks both length and order.
    EXPECT_EQ(costs, (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(bars, (std::vector<int>{5, 1, 10}));
    EXPECT_EQ(towers[1]["sellCost"][0].GetInt(), 37);
    EXPECT_DOUBLE_EQ(towers[1]["sell"].GetDouble(), 0.5);
    EXPECT_FALSE(towers[1]["purchased"].GetBool());
}

// Both a missing and a surplus argument count as a bad command line, hence status 2.
TEST(InspectUnits, UnitNeedsExactlyOneName) {
    EXPECT_EQ(inspect({"--data", kUnits, "unit"}).status, 2);
    EXPECT_EQ(inspect({"--data", kUnits, "towers", "extra"}).status, 2);
}
