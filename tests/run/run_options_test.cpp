#include <gtest/gtest.h>

#include "tools/run/run_options.h"

namespace {

std::optional<RunOptions> parse(const std::vector<std::string>& args) {
    std::string error;
    auto options = parseRunOptions(args, error);
    EXPECT_EQ(options.has_value(), error.empty()) << error;
    return options;
}

}  // namespace

TEST(RunOptions, ALevelAloneTakesEveryDefault) {
    auto o = parse({"3"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->level, 3);
    EXPECT_EQ(o->seed, 1u);
    EXPECT_FLOAT_EQ(o->dt, 1.0f / 60);
    EXPECT_EQ(o->mode, kGameModeNormal);
    EXPECT_EQ(o->waves, HeadlessLayer::WaveCall::kTimer);
    EXPECT_DOUBLE_EQ(o->maxTime, 3600);
    EXPECT_FALSE(o->realClock);
    EXPECT_FALSE(o->autoPlay);
    EXPECT_TRUE(o->data.empty());
    EXPECT_TRUE(o->writable.empty());
    EXPECT_TRUE(o->commands.empty());
    EXPECT_TRUE(o->user.empty());
}

TEST(RunOptions, EveryOptionIsTaken) {
    auto o = parse({"--data", "d",   "--write", "w",        "--lang",     "de",     "--seed",       "42",
                    "--dt",   "1",   "--mode",  "survival", "--waves",    "manual", "--commands",   "c.txt",
                    "--user", "a=1", "--user",  "b=x=y",    "--max-time", "0.5",    "--real-clock", "0"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->data, "d");
    EXPECT_EQ(o->writable, "w");
    EXPECT_EQ(o->language, "de");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_FLOAT_EQ(o->dt, 1);
    EXPECT_EQ(o->mode, kGameModeSurvival);
    EXPECT_EQ(o->waves, HeadlessLayer::WaveCall::kManual);
    EXPECT_EQ(o->commands, "c.txt");
    using Key = std::pair<std::string, std::string>;
    EXPECT_EQ(o->user, (std::vector<Key>{{"a", "1"}, {"b", "x=y"}}));
    EXPECT_DOUBLE_EQ(o->maxTime, 0.5);
    EXPECT_TRUE(o->realClock);
    EXPECT_EQ(o->level, 0);
    EXPECT_EQ(parse({"--mode", "hard", "--waves", "now", "1"})->mode, kGameModeHard);
    EXPECT_EQ(parse({"--waves", "now", "1"})->waves, HeadlessLayer::WaveCall::kNow);
    EXPECT_TRUE(parse({"--auto", "1"})->autoPlay);
}

TEST(RunOptions, BadArgumentsAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {},                                       // no level
        {"1", "2"},                               // two levels
        {"-1"},                                   // negative level
        {"one"},                                  // level not a number
        {"1.5"},                                  // level not whole
        {"--dt", "0", "1"},                       // dt at 0
        {"--dt", "-0.1", "1"},                    // dt below 0
        {"--dt", "1.01", "1"},                    // dt above 1
        {"--dt", "nan", "1"},                     // dt not a number
        {"--dt", "1e-50", "1"},                   // dt that is 0 as a frame time
        {"--dt", "0.1s", "1"},                    // trailing text
        {"--max-time", "0", "1"},                 // no time at all
        {"--max-time", "-5", "1"},                // negative time
        {"--max-time", "inf", "1"},               // endless
        {"--seed", "-1", "1"},                    // negative seed
        {"--seed", "1.5", "1"},                   // seed not whole
        {"--seed", "99999999999999999999", "1"},  // beyond 64 bits
        {"--mode", "duel", "1"},                  // not a headless mode
        {"--mode", "Normal", "1"},                // names are exact
        {"--waves", "later", "1"},                // no such policy
        {"--user", "novalue", "1"},               // no '='
        {"--user", "=1", "1"},                    // empty key
        {"--user", "1abc=1", "1"},                // not an element name
        {"--user", "a b=1", "1"},                 // not an element name
        {"--frobnicate", "1", "1"},               // unknown option
        {"1", "--seed"},                          // value missing
        {"--autoplay", "1", "1"},                 // unknown option, not --auto
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        std::string error;
        EXPECT_FALSE(parseRunOptions(args, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}
