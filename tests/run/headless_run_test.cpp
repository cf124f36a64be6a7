// redoubt-run played on the fixture level of tests/run/data, as a content author runs it.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>

#include "tests/run/run_folder.h"

namespace {

const std::string kData = std::string(REDOUBT_SOURCE_DIR) + "/tests/run/data";

// Each test starts the tool as a separate process and judges it by its exit status, the report on
// standard output and the messages on standard error. In these tests 0 means that the battle was
// played to its end, won or lost, 3 that the time limit came first, and 2 that it could not start.
class HeadlessRun : public RunFolderTest {
protected:
    std::string commandFile(const std::string& text) { return file("commands.txt", text); }
    // A report that does not parse is recorded as a failure, but the document is still returned
    // and the test goes on.
    static rapidjson::Document json(const ToolRun& r) {
        rapidjson::Document doc;
        doc.Parse(r.out.c_str());
        EXPECT_FALSE(doc.HasParseError()) << r.out;
        EXPECT_TRUE(doc.IsObject()) << r.out;
        return doc;
    }
    // The stderr lines that name command-file lines.
    static std::vector<std::string> refusals(const ToolRun& r) {
        std::vector<std::string> out;
        std::istringstream in(r.err);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("redoubt-run: line ", 0) == 0) out.push_back(line.substr(13));
        return out;
    }
};

}  // namespace

// Each list breaks one rule: no level, a frame time of 0 or above 1, a time limit of 0, an unknown
// mode or wave setting, a seed that is not a number, a user key without a value, two levels, and a
// command file that does not exist. Nothing may reach standard output, so a script never takes a
// bad call for a report.
TEST_F(HeadlessRun, BadArgumentsExitWithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--dt", "0", "0"},
        {"--dt", "2", "0"},
        {"--max-time", "0", "0"},
        {"--mode", "online", "0"},
        {"--waves", "soon", "0"},
        {"--seed", "x", "0"},
        {"--user", "nokey", "0"},
        {"0", "1"},
        {"--commands", "/nonexistent/commands.txt", "0"},
    };
    for (const auto& args : cases) {
        ToolRun r = run(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_TRUE(r.out.empty()) << joined;
        EXPECT_NE(r.err.find("usage: redoubt-run"), std::string::npos) << joined;
    }
}

TEST_F(HeadlessRun, ALevelThatDoesNotLoadExitsWithTwo) {
    ToolRun missing = run({"9"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("level 9 does not load"), std::string::npos) << missing.err;

    // A level file cut off in the middle.
    std::filesystem::copy(kData, folder / "data", std::filesystem::copy_options::recursive);
    // The damage is done to a copy, which leaves the shared fixture whole for other tests. The
    // stream is a temporary, so the file is closed by the end of this statement, before the tool
    // reads it.
    std::ofstream(folder / "data/ini/maps/map1.xml") << "<level><routes><route name=\"0\"";
    ToolRun broken = runTool(REDOUBT_RUN, {"--data", (folder / "data").string(), "1"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("level 1 does not load"), std::string::npos) << broken.err;
}

TEST_F(HeadlessRun, ATimeoutExitsWithThreeAndAFullReport) {
    ToolRun r = run({"--max-time", "20", "0"});
    EXPECT_EQ(r.status, 3) << r.err;
    auto doc = json(r);
    EXPECT_STREQ(doc["result"].GetString(), "timeout");
    EXPECT_EQ(doc["level"].GetInt(), 0);
    EXPECT_STREQ(doc["mode"].GetString(), "normal");
    EXPECT_EQ(doc["seed"].GetUint64(), 1u);
    EXPECT_EQ(doc["stars"].GetInt(), 0);
    EXPECT_EQ(doc["startHealth"].GetInt(), 20);
    EXPECT_EQ(doc["gold"].GetInt(), 220);
    EXPECT_EQ(doc["waves"].GetInt(), 2);
    EXPECT_EQ(doc["frames"].GetUint64(), 1200u);  // 20 s at 60 frames a second
    // The time is a sum of frames of 1/60 s, which binary numbers cannot hold exactly, so it is
    // compared with a tolerance while the frame count is exact.
    EXPECT_NEAR(doc["time"].GetDouble(), 20, 1e-3);
    EXPECT_EQ(doc["creepsSpawned"].GetInt(), 8);
    ASSERT_EQ(doc["towers"].Size(), 1u);
    EXPECT_EQ(doc["towers"][0]["place"].GetInt(), 1);  // the preset tower stands on the second place
    EXPECT_EQ(std::string(doc["stateHash"].GetString()).size(), 16u);
    EXPECT_EQ(r.out.back(), '\n');
    // The first newline is also the last character, which proves that there is just one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // one line; the log goes to standard error
}

// Level 0: twenty lives, a tower that kills half of the eight creeps; level 1: five lives and
// a tower that does not shoot.
TEST_F(HeadlessRun, AFixtureLevelIsPlayedToTheEndInBothResults) {
    // On level 0 four of the eight creeps are killed and four arrive, so health goes from 20 to
    // 16. On level 1 nothing is killed and the fifth arrival takes the last of five lives. A
    // defeat exits with 0 as well, so the result has to be read from the report.
    struct Case {
        const char* level;
        const char* result;
        int stars, health, kills, arrived;
    };
    for (const Case& c : {Case{"0", "victory", 3, 16, 4, 4}, Case{"1", "defeat", 0, 0, 0, 5}}) {
        ToolRun r = run({c.level});
        EXPECT_EQ(r.status, 0) << c.level << r.err;
        auto doc = json(r);
        EXPECT_STREQ(doc["result"].GetString(), c.result) << c.level;
        EXPECT_EQ(doc["stars"].GetInt(), c.stars) << c.level;
        EXPECT_EQ(doc["health"].GetInt(), c.health) << c.level;
        EXPECT_EQ(doc["kills"].GetInt(), c.kills) << c.level;
        EXPECT_EQ(doc["creepsArrived"].GetInt(), c.arrived) << c.level;
        EXPECT_EQ(doc["wavesFinished"].GetInt(), 2) << c.level;
        EXPECT_LT(doc["time"].GetDouble(), 60) << c.level;
    }
}

TEST_F(HeadlessRun, TheSameArgumentsGiveTheSameReportByteForByte) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"0"}, {"--seed", "5", "1"}, {"--max-time", "15", "--mode", "hard", "0"}}) {
        // The two runs are separate processes, so nothing can carry over from one to the other in
        // memory.
        ToolRun first = run(args), second = run(args);
        EXPECT_EQ(first.out, second.out);
        EXPECT_FALSE(first.out.empty());
    }
    // A run on the real clock plays the same battle here, since nothing in it reads the clock yet;
    // it only has to finish.
    ToolRun real = run({"--max-time", "1", "--real-clock", "0"});
    EXPECT_EQ(real.status, 3);
}

// The creeps' lanes are drawn at random: another seed walks them elsewhere.
TEST_F(HeadlessRun, TheSeedChangesWhatRandomDrawsDecide) {
    ToolRun one = run({"--max-time", "10", "--seed", "1", "0"});
    ToolRun two = run({"--max-time", "10", "--seed", "2", "0"});
    auto a = json(one), b = json(two);
    // The seed does not change how many creeps come, so the different hashes are down to how the
    // battle went and not to its size.
    EXPECT_EQ(a["creepsSpawned"].GetInt(), b["creepsSpawned"].GetInt());
    EXPECT_STRNE(a["stateHash"].GetString(), b["stateHash"].GetString());
}

// Ten seconds without a command bring no creeps. One wave command brings the four creeps of a
// single wave, out of the eight that both waves of this level send.
TEST_F(HeadlessRun, ManualWavesComeOnlyOnAWaveCommand) {
    ToolRun none = run({"--waves", "manual", "--max-time", "10", "0"});
    EXPECT_EQ(json(none)["creepsSpawned"].GetInt(), 0);
    ToolRun called =
        run({"--waves", "manual", "--max-time", "10", "--commands", commandFile("1 wave\n"), "0"});
    EXPECT_EQ(json(called)["creepsSpawned"].GetInt(), 4);
    EXPECT_TRUE(refusals(called).empty()) << called.err;
}

TEST_F(HeadlessRun, CommandsThatCannotBeCarriedOutChangeNothingAndSayWhy) {
    // Each line fails for a reason of its own: an unknown tower, an unreadable time, a tower at
    // its top level, a speed that is not above 0, one that is too high, and a time after the end.
    // At 60 frames a second, a factor of 100 would make a frame of about 1.67 s, more than the 1 s
    // allowed.
    std::string plan =
        "0 build 0 tower\n"
        "soon wave\n"
        "1 upgrade 1\n"
        "2 speed -1\n"
        "2 speed 100\n"
        "50 wave\n";
    ToolRun planned = run({"--waves", "manual", "--max-time", "10", "--commands", commandFile(plan), "0"});
    ToolRun plain = run({"--waves", "manual", "--max-time", "10", "0"});
    EXPECT_EQ(planned.status, 3);
    // Refusals go to standard error only, so the report must equal that of a run without any
    // commands.
    EXPECT_EQ(planned.out, plain.out);
    EXPECT_EQ(refusals(planned),
              (std::vector<std::string>{
                  "line 2 (soon wave): the time soon is not a number of game seconds of 0 or more",
                  "line 1 (0 build 0 tower): no tower tower in the catalog",
                  "line 3 (1 upgrade 1): the tower on place 1 is at its highest level 1",
                  "line 4 (2 speed -1): the speed factor -1 is not a number above 0",
                  "line 5 (2 speed 100): the speed factor 100 makes a frame time outside (0, 1] s",
                  "line 6 (50 wave): the battle was over at 10.00 s",
              }));
}

// Level 2: 500 gold, places 0 and 1 bought, place 2 to dig for 40; a cannon costs 100, 80
// and 120 by level and sells for half of its level's price.
TEST_F(HeadlessRun, TowerCommandsPayAsTheMenusDoAndACommandShortOfGoldIsRefused) {
    std::string plan =
        "0 build 0 cannon\n"   // 400
        "1 upgrade 0\n"        // 320
        "2 upgrade 0\n"        // 200
        "3 sell 0\n"           // 260: 120 x 0.5
        "4 dig 2\n"            // 220
        "5 build 2 cannon\n"   // 120
        "6 build 1 cannon\n"   // 20
        "7 upgrade 2\n"        // 80 is more than 20
        "8 build 1 cannon\n";  // the place is taken
    ToolRun r = run({"--waves", "manual", "--max-time", "10", "--user", "tower_upgrade_levelcannon=3",
                     "--commands", commandFile(plan), "2"});
    EXPECT_EQ(r.status, 3) << r.err;
    auto doc = json(r);
    // The last two commands are refused and cost nothing, so the gold stays at the 20 left after
    // the seventh line.
    EXPECT_EQ(doc["gold"].GetInt(), 20);
    ASSERT_EQ(doc["towers"].Size(), 2u);
    // Towers are listed in the order they were built, so place 2 comes before place 1. The cannon
    // sold on place 0 is no longer listed.
    EXPECT_EQ(doc["towers"][0]["place"].GetInt(), 2);
    EXPECT_EQ(doc["towers"][1]["place"].GetInt(), 1);
    EXPECT_STREQ(doc["towers"][1]["name"].GetString(), "cannon");
    EXPECT_EQ(doc["towers"][1]["level"].GetInt(), 1);
    EXPECT_EQ(refusals(r), (std::vector<std::string>{"line 8 (7 upgrade 2): level 2 costs 80, the gold is 20",
                                                     "line 9 (8 build 1 cannon): no free place 1"}));
    // Without the laboratory the menus cannot upgrade at all.
    ToolRun plain = run({"--waves", "manual", "--max-time", "2", "--commands",
                         commandFile("0 build 0 cannon\n1 upgrade 0\n"), "2"});
    // Only the 100 for building is taken from the 500; the refused upgrade leaves the gold alone.
    EXPECT_EQ(json(plain)["gold"].GetInt(), 400);
    EXPECT_EQ(refusals(plain),
              (std::vector<std::string>{"line 2 (1 upgrade 0): the laboratory allows level 1 at most"}));
}

TEST_F(HeadlessRun, AFasterSpeedTakesFewerFramesForTheSameTime) {
    ToolRun r = run({"--max-time", "10", "--commands", commandFile("5 speed 2\n"), "0"});
    auto doc = json(r);
    EXPECT_EQ(doc["frames"].GetUint64(), 450u);  // 300 frames to 5 s, then 150 of double length
    EXPECT_TRUE(refusals(r).empty()) << r.err;
}

// Unlike a command that is refused during play, an unknown verb stops the run before the battle,
// and the good first line is not played either.
TEST_F(HeadlessRun, ACommandFileThatDoesNotParseIsABadArgument) {
    ToolRun r = run({"--commands", commandFile("1 wave\n2 launch rockets\n"), "0"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("line 2 (2 launch rockets): unknown verb launch"), std::string::npos) << r.err;
}

// With --write the player's data stays in the given folder after the run, so the keys can be read
// back from the file there. A value may be a number or a word.
TEST_F(HeadlessRun, UserKeysAreSetBeforeTheBattleInTheWritableFolder) {
    ToolRun r = run({"--write", folder.string(), "--user", "tower_upgrade_levelarrow=5", "--user",
                     "hero_0=yes", "--max-time", "1", "0"});
    EXPECT_EQ(r.status, 3) << r.err;
    std::ifstream in(folder / "xmlfile_pugi.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<tower_upgrade_levelarrow value=\"5\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<hero_0 value=\"yes\" />"), std::string::npos) << text;
}

TEST_F(HeadlessRun, RunsWithoutAWritableFolderLeaveNoProgressBehind) {
    auto temporary = folder / "tmp";
    std::filesystem::create_directories(temporary);
    // The tool is started through env so that TMPDIR applies to that process alone. Its temporary
    // files then go to a folder that starts out empty, where anything left behind is easy to see.
    // The user key gives the run some progress to store.
    ToolRun r = runTool("env", {"TMPDIR=" + temporary.string(), REDOUBT_RUN, "--data", kData, "--user",
                                "level_passed=3", "--max-time", "1", "0"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// Level 0's tower kills four creeps; before the loot tutorial every death leaves loot.
TEST_F(HeadlessRun, LootCountsAreReportedAndRepeatByteForByte) {
    ToolRun first = run({"0"}), second = run({"0"});
    EXPECT_EQ(first.out, second.out);
    auto doc = json(first);
    // Four deaths give four pieces of loot. No command picks them up, so the collected count stays
    // at 0.
    EXPECT_EQ(doc["lootDropped"].GetInt(), 4);
    EXPECT_EQ(doc["lootCollected"].GetInt(), 0);
}

TEST_F(HeadlessRun, ABonusItemIsPlacedNearARouteAndRefusedFarFromIt) {
    ToolRun r = run({"--waves", "manual", "--max-time", "2", "--commands",
                     commandFile("1 bonus mine 500 330\n1 bonus mine 500 400\n1 bonus mine 500 x\n"), "0"});
    // The first command is missing from the refusals, so the mine at 500 330 was accepted, while
    // the one 70 further along Y is too far from the road. The third line passes the parser, which
    // only counts its arguments, and is refused when its point is read.
    EXPECT_EQ(refusals(r), (std::vector<std::string>{
                               "line 2 (1 bonus mine 500 400): no route for mine lies within the distance to "
                               "road of 500 400",
                               "line 3 (1 bonus mine 500 x): the point 500 x is not two numbers",
                           }));
    ToolRun plain = run({"--waves", "manual", "--max-time", "2", "0"});
    // The only difference between the two runs is the placed mine, so it has to show in the state
    // hash.
    EXPECT_STRNE(json(r)["stateHash"].GetString(), json(plain)["stateHash"].GetString());
}

// Heroes come from the player's selection (--user) on the fixture of tests/run/hero_data,
// whose level has a base point; "hero INDEX X Y" sends one along the lanes.
TEST_F(HeadlessRun, HeroesSentByCommandGiveTheSameReportTwice) {
    const std::string heroData = std::string(REDOUBT_SOURCE_DIR) + "/tests/run/hero_data";
    std::string commands =
        commandFile("1 hero 0 900 300\n2 hero 1 1000 800\n3 hero 0 500 900\n4 hero 5 1 1\n");
    // The two variants differ only in the command file. The level is added last, after the
    // optional pair, as in the other runs.
    auto heroRun = [&](bool withCommands) {
        std::vector<std::string> args = {"--data",           heroData,     "--user",
                                         "hero_current=0,1", "--max-time", "20"};
        if (withCommands) args.insert(args.end(), {"--commands", commands});
        args.push_back("0");
        return run(args);
    };
    ToolRun first = heroRun(true), second = heroRun(true);
    // A status of 0 means that the battle ended by itself before the limit of 20 s, so the whole
    // battle is compared and not just a part cut off by time.
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
    // The heroes' walks are part of the battle's state.
    EXPECT_NE(first.out, heroRun(false).out);
    // The first two commands are carried out and so are missing here. Heroes are numbered from 0,
    // so with two on the board only 0 and 1 exist.
    EXPECT_EQ(refusals(first),
              (std::vector<std::string>{
                  "line 3 (3 hero 0 500 900): hero 0 finds no way along the lanes to that point",
                  "line 4 (4 hero 5 1 1): no hero 5 on the board (2 heroes)"}));
}

// The runner loads the level's sheets as the loading screen does: every sprite finds its frame.
TEST_F(HeadlessRun, TheDemoPackFindsEverySpriteFrame) {
    // The exit status is not checked, since only the images matter here. The brace in the output
    // shows that a report was written, so a run that stopped before loading images cannot pass
    // just because its log is silent.
    ToolRun r = runTool(REDOUBT_RUN, {"--data", REDOUBT_CONTENT_DIR, "--max-time", "5", "0"});
    EXPECT_EQ(r.err.find("cannot read image"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find('{'), std::string::npos) << r.err;
}
