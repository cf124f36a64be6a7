// redoubt-run: plays one level headless and prints what came of it, for content authors,
// balancing and tests. See tools/run/run_options.h for the command line.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/run/battle_run.h"
#include "tools/run/headless_launch.h"
#include "units/unit.h"

namespace {

constexpr int kExitFinished = 0;
constexpr int kExitBadArguments = 2;
constexpr int kExitTimeout = 3;

int badArguments(const std::string& why) {
    std::cerr << "redoubt-run: " << why << '\n' << kRunUsage;
    return kExitBadArguments;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return badArguments(error);

    CommandFile commands;
    if (!options->commands.empty()) {
        auto text = readFile(options->commands);
        if (!text) return badArguments("--commands " + options->commands + ": the file cannot be read");
        auto parsed = parseCommands(*text, error);
        if (!parsed) return badArguments("--commands " + options->commands + ": " + error);
        commands = std::move(*parsed);
    }

    // Runs never share progress unless asked to: a fresh folder each, gone at exit.
    std::optional<TemporaryFolder> temporary;
    if (options->writable.empty()) {
        temporary.emplace();
        if (temporary->path().empty()) return badArguments("no temporary folder for the player data");
        options->writable = temporary->path();
    }
    if (options->data.empty()) options->data = REDOUBT_CONTENT_DIR;

    BattleRun run(*options, std::move(commands));
    launchHeadless({options->data, options->writable, options->language, options->seed, options->user});
    if (!run.load(error)) {
        std::cerr << "redoubt-run: " << error << '\n';
        return kExitBadArguments;
    }
    BattleReport report = run.play();
    std::cout << reportJson(report) << std::endl;
    return report.result == BattleReport::Result::kTimeout ? kExitTimeout : kExitFinished;
}
