/*
 * Feeds small command plans to parseCommands and checks the commands, refusals and errors that
 * come back. A plan has one "TIME VERB ARGS" command per line, and the result is ordered by time.
 * There are two kinds of failure: a wrong verb or argument list rejects the whole plan with one
 * message, while an unreadable time only moves its own line to the refused list.
 */
#include <gtest/gtest.h>

#include "tools/run/battle_commands.h"

TEST(BattleCommands, LinesBecomeCommandsInTimeOrder) {
    std::string error;
    auto file = parseCommands(
        "# a plan\n\n5 wave\r\n2 speed 2\n2   build 0 tower\n  0.5 sell 1\n9 hero 0 10 20", error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->commands.size(), 5u);
    std::vector<int> lines;
    for (const auto& c : file->commands) lines.push_back(c.line);
    // Equal times keep the file's order.
    EXPECT_EQ(lines, (std::vector<int>{6, 4, 5, 3, 7}));
    const BattleCommand& build = file->commands[2];
    EXPECT_EQ(build.verb, BattleCommand::Verb::kBuild);
    EXPECT_DOUBLE_EQ(build.time, 2);
    EXPECT_EQ(build.args, (std::vector<std::string>{"0", "tower"}));
    EXPECT_EQ(build.text, "2   build 0 tower");
    EXPECT_EQ(file->commands[3].text, "5 wave");  // without the carriage return
    EXPECT_TRUE(file->refused.empty());
}

// All commands share time 0, so they come back in the order written, and verbName gives back the
// word that was read.
TEST(BattleCommands, EveryVerbReadsWithItsArguments) {
    std::string error;
    auto file = parseCommands(
        "0 build 1 t\n0 upgrade 1\n0 sell 1\n0 dig 1\n0 wave\n0 skill fire 1 2\n0 hero 1 2 3\n0 bonus b 1 "
        "2\n0 speed 3",
        error);
    ASSERT_TRUE(file) << error;
    std::vector<std::string> verbs;
    for (const auto& c : file->commands) verbs.push_back(verbName(c.verb));
    EXPECT_EQ(verbs, (std::vector<std::string>{"build", "upgrade", "sell", "dig", "wave", "skill", "hero",
                                               "bonus", "speed"}));
}

TEST(BattleCommands, AFileThatDoesNotParseNamesItsLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 wave\n2 fly 3", "line 2 (2 fly 3): unknown verb fly"},
        {"1 wave now", "line 1 (1 wave now): wave takes no arguments"},
        {"1 build 2", "line 1 (1 build 2): build takes PLACE TOWER"},
        {"1 skill fire 2", "line 1 (1 skill fire 2): skill takes NAME X Y"},
        {"\n\n7", "line 3 (7): a command is TIME VERB ARGS"},
        {"wave", "line 1 (wave): a command is TIME VERB ARGS"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(parseCommands(text, error)) << text;
        EXPECT_EQ(error, message);
    }
}

// A word, a negative number and a number with trailing text are all refused, so the whole field
// has to read as a time. The good fourth line is kept under its own number.
TEST(BattleCommands, ATimeThatDoesNotReadIsRefusedNotRun) {
    std::string error;
    auto file = parseCommands("soon wave\n-1 wave\n3.5.1 speed 2\n4 wave", error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->commands.size(), 1u);
    EXPECT_EQ(file->commands[0].line, 4);
    ASSERT_EQ(file->refused.size(), 3u);
    EXPECT_EQ(refusalLine(file->refused[0].line, file->refused[0].text, file->refused[0].reason),
              "line 1 (soon wave): the time soon is not a number of game seconds of 0 or more");
    EXPECT_EQ(file->refused[1].line, 2);
    EXPECT_EQ(file->refused[2].line, 3);
}
