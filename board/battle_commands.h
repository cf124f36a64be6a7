#pragma once
// The command file of a scripted battle (redoubt-run, and the game's `--commands`): what
// the player does during the battle, one command a line, "TIME VERB ARGS" with TIME in
// game seconds:
//
//   12.5 wave
//   30 speed 2
//   40 bonus mine 500 300      (a bonus item near a route; refused farther than the level's
//                               distance to road)
//   # a comment; blank lines are skipped
//
// The file does not parse (a bad argument) when a line has an unknown verb or the wrong
// number of arguments for its verb. A line whose time or numbers do not read parses but is
// refused: it changes nothing and is reported once, with its line number and the reason.
// Commands run in the order of their times, lines of equal time in file order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BattleCommand {
    enum class Verb { kBuild, kUpgrade, kSell, kDig, kWave, kSkill, kHero, kBonus, kSpeed };

    int line = 0;  // 1-based line in the file
    double time = 0;
    Verb verb = Verb::kWave;
    std::vector<std::string> args;
    std::string text;  // the line as written, for messages
};

// One line that will not be carried out, and why.
struct RefusedCommand {
    int line = 0;
    std::string text;
    std::string reason;
};

struct CommandFile {
    std::vector<BattleCommand> commands;  // sorted by time, stable
    std::vector<RefusedCommand> refused;  // in line order
};

// Reads the text of a command file; nothing, with `error` naming the line, when it does not
// parse.
std::optional<CommandFile> parseCommands(std::string_view text, std::string& error);

// The verb as written in command files.
const char* verbName(BattleCommand::Verb verb);

// "line 3 (12 sell 4): nothing to sell": the one line printed for a command not carried out.
std::string refusalLine(int line, const std::string& text, const std::string& reason);
