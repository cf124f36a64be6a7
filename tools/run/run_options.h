#pragma once
// The command line of redoubt-run.
//
//   redoubt-run [--data DIR] [--write DIR] [--lang CODE] [--seed N] [--dt SECONDS]
//               [--mode normal|hard|survival] [--waves timer|now|manual] [--commands FILE]
//               [--user KEY=VALUE]... [--max-time SECONDS] [--real-clock] [--auto]
//               [--record FILE] LEVEL
//   redoubt-run [--data DIR] [--write DIR] [--lang CODE] --replay FILE
//
// Every option takes its value as the next argument. A value that does not read, a value out
// of range, an unknown option, a missing or second LEVEL is a bad argument: `parseRunOptions`
// answers nothing and names the reason. `--record` with `--real-clock` is one: such a battle's
// targeting follows the machine's speed and would not replay. A replay takes the battle's
// settings from its file, so any of them (or a LEVEL) beside `--replay` is one too.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/game_mode.h"
#include "board/headless_layer.h"

struct RunOptions {
    std::string data;      // the content folder; the demo pack when empty
    std::string writable;  // the player-data folder; a fresh temporary one when empty
    std::string language;  // the device language; the system's when empty
    uint64_t seed = 1;
    float dt = 1.0f / 60;
    GameMode mode = kGameModeNormal;
    HeadlessLayer::WaveCall waves = HeadlessLayer::WaveCall::kTimer;
    std::string commands;                                   // the command file; none when empty
    std::vector<std::pair<std::string, std::string>> user;  // player-data keys, in order given
    double maxTime = 3600;
    bool realClock = false;
    // The automatic player plays the battle: it calls the waves itself (the layer waits for
    // its calls whatever --waves says), builds and upgrades; its choices follow the seed.
    bool autoPlay = false;
    std::string record;  // where the battle is recorded for a replay; none when empty
    std::string replay;  // the recorded battle to play back; none when empty
    int level = 0;
};

// The usage line printed with every bad argument.
extern const char* const kRunUsage;

// The options of `args` (without the program name), or nothing with `error` set.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

// The mode's name in reports: "normal", "hard", "survival" ("duel" for the online mode).
const char* gameModeName(GameMode mode);
