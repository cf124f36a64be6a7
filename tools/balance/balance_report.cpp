/*
 * Plays a folder's levels in batches of seeded battles and turns the results into text. The parsed
 * options set the folder, seed count and player data; the folder scan gives level numbers with
 * their modes, and each such pair becomes one row of sums. Means are worked out only when a row is
 * formatted, a step the table and the CSV share. Battles use process-wide state, so they run one
 * after another with a reset between them.
 */
#include "tools/balance/balance_report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <regex>

#include <pugixml.hpp>

#include "board/score_counter.h"
#include "engine/service.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "tools/run/battle_run.h"
#include "tools/run/headless_launch.h"
#include "board/strict_numbers.h"

const char* const kBalanceUsage = "usage: redoubt-balance [--data DIR] [--seeds N] [--user KEY=VALUE]...\n";

// Reads arguments as name and value pairs, and checks the pairing before the name. So a lone
// `--data` fails with "needs a value", a lone `x` with "is not an option", and `x y` with "unknown
// option x". A repeated `--data` or `--seeds` keeps the last value, while `--user` pairs add up.
std::optional<BalanceOptions> parseBalanceOptions(const std::vector<std::string>& args, std::string& error) {
    BalanceOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = name + (name.rfind("--", 0) == 0 ? " needs a value" : " is not an option");
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (name == "--data") {
            o.data = value;
        } else if (name == "--seeds") {
            // The range is checked before the cast to int, and its lower bound gives a row at
            // least one battle.
            auto seeds = readStrictInt(value);
            if (!seeds || *seeds < 1 || *seeds > 100000) {
                error = "--seeds " + value + ": a count from 1 to 100000";
                return std::nullopt;
            }
            o.seeds = int(*seeds);
        } else if (name == "--user") {
            // Splits at the first '=', so a=b=c gives key a and value b=c; an empty value after
            // the '=' is accepted.
            auto equals = value.find('=');
            // The key becomes an element name of the player-data file.
            if (equals == std::string::npos || !UD::isValidKey(value.substr(0, equals))) {
                error = "--user " + value + ": a valid player-data key as KEY=VALUE";
                return std::nullopt;
            }
            o.user.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    return o;
}

std::vector<BalanceLevel> findBalanceLevels(const std::string& data) {
    namespace fs = std::filesystem;
    std::vector<BalanceLevel> levels;
    const fs::path folder = fs::path(data) / kDirectoryToMaps;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::cerr << "redoubt-balance: " << folder.string() << ": no level folder\n";
        return levels;
    }
    // The whole name has to match, and at most six digits keep std::stoi within int.
    static const std::regex name("map([0-9]{1,6})\\.xml");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, match, name)) continue;
        pugi::xml_document doc;
        if (!doc.load_file(entry.path().string().c_str())) {
            std::cerr << "redoubt-balance: " << entry.path().string() << ": does not parse, left out\n";
            continue;
        }
        BalanceLevel level;
        level.level = std::stoi(match[1]);
        pugi::xml_node root = doc.document_element();
        // A mode is played where the level has waves for it.
        if (root.child("waves")) level.modes.push_back(kGameModeNormal);
        // Only the element's presence counts, and the order of these checks is the order in which
        // the level's modes are listed.
        if (root.child("waves_hard")) level.modes.push_back(kGameModeHard);
        if (root.child("waves_survival")) level.modes.push_back(kGameModeSurvival);
        if (level.modes.empty()) {
            std::cerr << "redoubt-balance: " << entry.path().string() << ": no waves in any mode, left out\n";
            continue;
        }
        levels.push_back(level);
    }
    // Directory order is unspecified, and sorting by number puts level 2 before level 10, which
    // sorting by name would not.
    std::sort(levels.begin(), levels.end(),
              [](const BalanceLevel& a, const BalanceLevel& b) { return a.level < b.level; });
    return levels;
}

// Lost battles go into the sums as well, so the means are over all battles and not over victories.
void BalanceRow::add(bool victory, int starCount, int healthLeft, int goldLeft, double seconds) {
    ++battles;
    if (victory) ++victories;
    stars += starCount;
    health += healthLeft;
    gold += goldLeft;
    time += seconds;
}

BalanceRow playBalanceRow(const BalanceOptions& options, int level, GameMode mode) {
    BalanceRow row;
    row.level = level;
    row.mode = mode;
    for (int seed = 1; seed <= options.seeds; ++seed) {
        // Nothing of the battle before: services, singletons, counters and player data.
        eng::resetProcessState();
        TemporaryFolder folder;
        RunOptions run;
        run.data = options.data;
        run.writable = folder.path();
        run.seed = uint64_t(seed);
        run.mode = mode;
        run.user = options.user;
        run.maxTime = options.maxTime;
        run.autoPlay = true;
        run.level = level;
        std::string error;
        BattleReport report;
        {
            BattleRun battle(run, CommandFile{});
            launchHeadless({run.data, run.writable, run.language, run.seed, run.user});
            if (!battle.load(error)) {
                std::cerr << "redoubt-balance: " << error << '\n';
                // A failed load still counts as a battle, lost with zeros, so the row's count
                // stays equal to the seed count.
                row.add(false, 0, 0, 0, 0);
                continue;
            }
            report = battle.play();
            // Gold comes from the shared counter and not from the report, so it has to be read
            // before the next reset.
            row.add(report.result == BattleReport::Result::kVictory, report.stars, report.health,
                    ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold), report.time);
        }
    }
    eng::resetProcessState();
    return row;
}

namespace {

struct Means {
    double stars, health, gold, time;
};

Means means(const BalanceRow& row) {
    // A row without battles divides by 1 and gives zeros; 25 stars in 10 battles give 2.5.
    double n = row.battles > 0 ? row.battles : 1;
    return {row.stars / n, row.health / n, row.gold / n, row.time / n};
}

std::string userLines(const BalanceOptions& options, const char* prefix) {
    std::string out;
    for (const auto& [key, value] : options.user) out += prefix + key + "=" + value + "\n";
    return out;
}

// The pattern must take, in this order, an int, a string, two ints and four doubles, since
// snprintf gets the same arguments for the table and the CSV.
std::string format(const char* pattern, const BalanceRow& row) {
    Means m = means(row);
    char line[256];
    std::snprintf(line, sizeof line, pattern, row.level, gameModeName(row.mode), row.victories, row.battles,
                  m.stars, m.health, m.gold, m.time);
    return line;
}

}  // namespace

std::string balanceTable(const BalanceOptions& options, const std::vector<BalanceRow>& rows) {
    std::string out = userLines(options, "user ");
    char head[160];
    // Widths repeat those of the row pattern: the 9 of victories is 5 digits, a slash and 3
    // digits.
    std::snprintf(head, sizeof head, "%5s  %-8s  %9s  %5s  %7s  %7s  %8s\n", "level", "mode", "victories",
                  "stars", "health", "gold", "time");
    out += head;
    for (const BalanceRow& row : rows)
        out += format("%5d  %-8s  %5d/%-3d  %5.2f  %7.1f  %7.1f  %8.1f\n", row);
    return out;
}

std::string balanceCsv(const BalanceOptions& options, const std::vector<BalanceRow>& rows) {
    std::string out = userLines(options, "# user ");
    out += "level,mode,victories,battles,mean_stars,mean_health,mean_gold,mean_time\n";
    for (const BalanceRow& row : rows) out += format("%d,%s,%d,%d,%.3f,%.3f,%.3f,%.3f\n", row);
    return out;
}
