/*
 * Turns the text of a command file into timed commands with two degrees of strictness: a line of
 * the wrong shape ends the whole parse, while a line with only a bad time is set aside and reading
 * goes on. The verb table serves both directions, from word to verb with its argument count and
 * from verb back to word. Arguments stay as text here, checked for their number but not for their
 * meaning.
 */
#include "board/battle_commands.h"

#include <algorithm>
#include <sstream>

#include "board/strict_numbers.h"
#include "board/text_lines.h"

namespace {

struct VerbShape {
    const char* name;
    BattleCommand::Verb verb;
    size_t args;
    const char* argNames;
};

// Each verb with the arguments it takes.
constexpr VerbShape kVerbs[] = {
    {"build", BattleCommand::Verb::kBuild, 2, "PLACE TOWER"},
    {"upgrade", BattleCommand::Verb::kUpgrade, 1, "PLACE"},
    {"sell", BattleCommand::Verb::kSell, 1, "PLACE"},
    {"dig", BattleCommand::Verb::kDig, 1, "PLACE"},
    {"wave", BattleCommand::Verb::kWave, 0, ""},
    {"skill", BattleCommand::Verb::kSkill, 3, "NAME X Y"},
    {"hero", BattleCommand::Verb::kHero, 3, "INDEX X Y"},
    {"bonus", BattleCommand::Verb::kBonus, 3, "NAME X Y"},
    {"speed", BattleCommand::Verb::kSpeed, 1, "FACTOR"},
};

const VerbShape* findVerb(std::string_view name) {
    for (const auto& shape : kVerbs)
        if (name == shape.name) return &shape;
    return nullptr;
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

}  // namespace

std::optional<CommandFile> parseCommands(std::string_view text, std::string& error) {
    CommandFile file;
    TextLines lines(text);
    for (std::string_view line; lines.next(line);) {
        const int number = lines.number();
        auto w = words(line);
        // The stream never yields an empty word, so w[0][0] exists once w is not empty. Only a
        // first word starting with # makes a comment; a later # counts as an argument.
        if (w.empty() || w[0][0] == '#') continue;
        std::string where = "line " + std::to_string(number) + " (" + std::string(line) + "): ";
        if (w.size() < 2) {
            error = where + "a command is TIME VERB ARGS";
            return std::nullopt;
        }
        const VerbShape* shape = findVerb(w[1]);
        if (!shape) {
            error = where + "unknown verb " + w[1];
            return std::nullopt;
        }
        // The size check above keeps this unsigned subtraction from wrapping. "40 bonus mine 500
        // 300" has 5 words, so 3 arguments.
        if (w.size() - 2 != shape->args) {
            error = where + shape->name + " takes " +
                    (shape->args ? std::string(shape->argNames) : std::string("no arguments"));
            return std::nullopt;
        }
        BattleCommand command;
        command.line = number;
        command.verb = shape->verb;
        command.args.assign(w.begin() + 2, w.end());
        command.text = std::string(line);
        auto time = readStrictReal(w[0]);
        // The shape was checked first, so a bad time can only refuse the line, never hide an
        // unknown verb.
        if (!time || *time < 0) {
            file.refused.push_back(
                {number, command.text, "the time " + w[0] + " is not a number of game seconds of 0 or more"});
            continue;
        }
        command.time = *time;
        file.commands.push_back(std::move(command));
    }
    std::stable_sort(file.commands.begin(), file.commands.end(),
                     [](const BattleCommand& a, const BattleCommand& b) { return a.time < b.time; });
    return file;
}

const char* verbName(BattleCommand::Verb verb) {
    for (const auto& shape : kVerbs)
        if (shape.verb == verb) return shape.name;
    // Reached only by a value with no row in the table.
    return "?";
}

std::string refusalLine(int line, const std::string& text, const std::string& reason) {
    return "line " + std::to_string(line) + " (" + text + "): " + reason;
}
