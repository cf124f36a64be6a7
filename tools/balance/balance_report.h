#pragma once
// The balance report: every level of a content folder in every mode it has, played by the
// automatic player over a number of seeds, summed up per level and mode.
//
//   redoubt-balance [--data DIR] [--seeds N] [--user KEY=VALUE]...
//
// Each battle starts from a fresh process state and fresh player data, so no gold or counter
// carries over from one to the next; the `--user` keys are set in every battle's player data.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/game_mode.h"

struct BalanceOptions {
    std::string data;  // the content folder; the demo pack when empty
    int seeds = 10;    // seeds 1..N
    std::vector<std::pair<std::string, std::string>> user;
    double maxTime = 3600;  // a battle longer than this counts as not won
};

extern const char* const kBalanceUsage;

std::optional<BalanceOptions> parseBalanceOptions(const std::vector<std::string>& args, std::string& error);

struct BalanceLevel {
    int level = 0;
    std::vector<GameMode> modes;  // the modes the level file has waves for
};

// The levels "ini/maps/map<N>.xml" of the folder in number order, each with its modes; a file
// that does not parse is logged and left out.
std::vector<BalanceLevel> findBalanceLevels(const std::string& data);

struct BalanceRow {
    int level = 0;
    GameMode mode = kGameModeNormal;
    int battles = 0;
    int victories = 0;
    double stars = 0, health = 0, gold = 0, time = 0;  // sums; the table shows means

    // Adds one battle.
    void add(bool victory, int starCount, int healthLeft, int goldLeft, double seconds);
};

// Plays one level in one mode over the seeds.
BalanceRow playBalanceRow(const BalanceOptions& options, int level, GameMode mode);

// The table for people, and the same rows as CSV; both start with the user keys.
std::string balanceTable(const BalanceOptions& options, const std::vector<BalanceRow>& rows);
std::string balanceCsv(const BalanceOptions& options, const std::vector<BalanceRow>& rows);
