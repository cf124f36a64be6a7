// Recorded battles played back: the same battle gives the same hashes, a changed one is
// caught near where it changed, and a battle that could not replay is not recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/run/run_folder.h"
#include "tools/run/replay_file.h"

namespace {

// Runs redoubt-run as a separate process to record a battle, replays the record and compares
// status, output and hash. What passes from one run to the next is the record file in the test's
// own folder, which a test may also edit or write by hand. The two ReplayFile tests at the end
// start no process: they call replayText, parseReplay and firstDifference directly on values built
// in memory.
class Replay : public RunFolderTest {
protected:
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Empty when the output holds no lowercase hex stateHash, so callers must check for that
    // before trusting a comparison.
    static std::string stateHash(const ToolRun& r) {
        std::smatch match;
        std::regex_search(r.out, match, std::regex("\"stateHash\":\"([0-9a-f]+)\""));
        return match.size() > 1 ? match[1].str() : std::string();
    }
};

const char* const kPlan =
    "0 build 0 cannon\n"
    "5 build 2 cannon\n"
    "7 upgrade 0\n"
    "x build 1 cannon\n";  // refused before the battle, and again in its replay

}  // namespace

TEST_F(Replay, ARecordedBattleReplaysWithTheSameHash) {
    const std::vector<std::vector<std::string>> battles = {
        {"--max-time", "20", "--commands", file("plan.txt", kPlan), "2"},
        {"--auto", "--seed", "7", "--user", "tower_upgrade_levelgun=1", "--user",
         "tower_upgrade_levelstone=1", "0"},
        {"--waves", "now", "--mode", "hard", "--dt", "0.05", "--max-time", "30", "0"},
    };
    for (auto args : battles) {
        const std::string record = (folder / "battle.replay").string();
        // The level has to stay the last argument, so the option goes in just before it:
        // {"--auto", ..., "0"} becomes {"--auto", ..., "--record", path, "0"}. This is why the
        // loop copies args.
        args.insert(args.end() - 1, {"--record", record});
        ToolRun played = run(args);
        ASSERT_TRUE(played.status == 0 || played.status == 3) << played.err;
        ASSERT_FALSE(stateHash(played).empty()) << played.out;
        // The leading newline ties the match to the start of a line. Without trail points a
        // difference could be pinned to the end of the battle at best.
        EXPECT_NE(read(record).find("\ntrail "), std::string::npos);

        ToolRun replayed = run({"--replay", record});
        // A replay ends with 0 when it matches, even where the battle itself ended with 3.
        EXPECT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.out, played.out) << "the replay reports the battle byte for byte";
        EXPECT_EQ(replayed.err.find("differs"), std::string::npos) << replayed.err;
    }
}

TEST_F(Replay, ABuildMovedOneSecondLaterIsNamedAsTheFirstDifference) {
    const std::string record = (folder / "battle.replay").string();
    ASSERT_EQ(
        run({"--max-time", "20", "--commands", file("plan.txt", kPlan), "--record", record, "2"}).status, 3);
    std::string text = read(record);
    // At 60 frames a second the build at 5 s came up after frame 300; one second later is 360.
    const std::string line = "command 300 5 build 2 cannon\n";
    size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    // Only the time changes from 5 to 6. The trail and final hash are still those of the battle as
    // played, so the replay is measured against a battle it no longer repeats. The build used to
    // act after frame 300, so the point at 300 agrees and the one at 360 is the first to miss it.
    text.replace(at, line.size(), "command 300 6 build 2 cannon\n");

    ToolRun replayed = run({"--replay", file("moved.replay", text)});
    EXPECT_EQ(replayed.status, 4);
    EXPECT_NE(
        replayed.err.find("differs from its record from frame 360 on (the last frame known to match is 300"),
        std::string::npos)
        << replayed.err;
}

TEST_F(Replay, ABattleThatCannotReplayOrAReplayThatDoesNotReadIsABadArgument) {
    const std::string record = (folder / "battle.replay").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--record", record, "--real-clock", "0"},
        {"--replay", record, "0"},                 // the file sets the level
        {"--replay", record, "--seed", "2"},       // and the seed
        {"--replay", (folder / "none").string()},  // no such file
        {"--replay", file("bad.replay", "level 0\n")},
        {"--replay", file("torn.replay", "redoubt-replay 1\nlevel 0\nseed x\nhash 00\n")},
        {"--replay", file("cut.replay", "redoubt-replay 1\nlevel 0\ncommand 0 1 wave\n")},  // no final hash
        {"--replay", file("verb.replay", "redoubt-replay 1\ncommand 0 1 launch\nhash 0\n")},
    };
    for (const auto& args : cases) {
        ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args[1] << " " << r.err;
        // The usage text goes to the error stream, and a refused call must print no report at all.
        EXPECT_TRUE(r.out.empty()) << args[1];
        EXPECT_NE(r.err.find("usage: redoubt-run"), std::string::npos) << args[1];
    }
    EXPECT_FALSE(std::filesystem::exists(record)) << "a refused battle leaves no record";
}

TEST(ReplayFile, TextReadsBackToTheSameFile) {
    ReplayFile replay;
    replay.options.level = 3;
    replay.options.mode = kGameModeSurvival;
    replay.options.seed = 42;
    replay.options.dt = 1.0f / 30;
    replay.options.waves = HeadlessLayer::WaveCall::kManual;
    // Neither 0.1 nor 1/30 has an exact binary form, so both show whether enough digits are
    // written.
    replay.options.maxTime = 0.1;
    replay.options.autoPlay = true;
    replay.options.user = {{"hero0", "archer"}, {"bonus_count", "a=b c"}};
    replay.commands = {{0, "x wave"}, {12, "0.2 build 1 cannon"}};
    // The top bit is set here, so a hash read as a signed number would not fit.
    replay.trail = {{30, 0xfedcba9876543210ull}, {60, 1}};
    replay.frames = 75;
    replay.stateHash = 0x0123456789abcdefull;

    const std::string text = replayText(replay);
    std::string error;
    auto back = parseReplay(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(replayText(*back), text);
    // Equal texts would not reveal rounding: a time written as 0.0333 reads back and prints as
    // 0.0333 again. The numbers are therefore compared directly too.
    EXPECT_EQ(back->options.dt, replay.options.dt) << "the frame time comes back to the same float";
    EXPECT_EQ(back->options.maxTime, replay.options.maxTime);
}

TEST(ReplayFile, TheFirstDifferenceIsTheFirstTrailPointOrEndApart) {
    const std::vector<TrailPoint> trail = {{60, 1}, {120, 2}, {180, 3}};
    struct Case {
        const char* what;
        std::vector<TrailPoint> replayed;
        uint64_t frames, hash;
        // Both are empty when no difference is expected. A lastSame of 0 means that not even the
        // first trail point agreed.
        std::optional<uint64_t> frame, lastSame;
    };
    // The record ends at frame 200 with hash 9. When the lengths differ, the earlier end is the
    // difference: a replay that stops at 100 gives 100, not the missing point at 120, and one that
    // runs to 250 gives 200, not its extra point at 240.
    const std::vector<Case> cases = {
        {"the same battle", trail, 200, 9, std::nullopt, std::nullopt},
        {"a second point differs", {{60, 1}, {120, 7}, {180, 3}}, 200, 9, 120, 60},
        {"the first point differs", {{60, 5}, {120, 2}, {180, 3}}, 200, 9, 60, 0},
        {"only the end differs", trail, 200, 8, 200, 180},
        {"the replay ends sooner", {{60, 1}}, 100, 9, 100, 60},
        {"the replay goes on longer", {{60, 1}, {120, 2}, {180, 3}, {240, 4}}, 250, 9, 200, 180},
    };
    for (const Case& c : cases) {
        auto difference = firstDifference(trail, 200, 9, c.replayed, c.frames, c.hash);
        // Must stop the test on a mismatch, as the lines below dereference both optionals.
        ASSERT_EQ(bool(difference), bool(c.frame)) << c.what;
        if (!difference) continue;
        EXPECT_EQ(difference->frame, *c.frame) << c.what;
        EXPECT_EQ(difference->lastSame, *c.lastSame) << c.what;
    }
}
