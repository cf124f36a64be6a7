// redoubt-run: plays one level headless and prints what came of it, for content authors,
// balancing and tests. See tools/run/run_options.h for the command line.
#include <cstdio>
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

// `kExitBadArguments` also covers a level that does not load and a record that cannot be written.
// `kExitTimeout` is for runs without `--replay`; a replay that has been played answers only
// whether it matched.
constexpr int kExitFinished = 0;
constexpr int kExitBadArguments = 2;
constexpr int kExitTimeout = 3;
constexpr int kExitReplayDiffers = 4;

int badArguments(const std::string& why) {
    std::cerr << "redoubt-run: " << why << '\n' << kRunUsage;
    return kExitBadArguments;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes next to the file and renames, so an interrupted run never leaves half a record.
bool writeFileAtomically(const std::string& path, const std::string& text) {
    // The partial file lies in the same folder as the target, as a rename cannot cross file
    // systems.
    const std::string partial = path + ".partial";
    {
        // The inner block closes the stream before the rename. The flush is tested because a full
        // disk may show only when the buffered text is written out.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) == 0) return true;
    std::remove(partial.c_str());
    return false;
}

// The battle settings of the replay file in place of the command line's; the folders stay.
std::optional<ReplayFile> loadReplay(RunOptions& options, std::string& error) {
    auto text = readFile(options.replay);
    if (!text) {
        error = "--replay " + options.replay + ": the file cannot be read";
        return std::nullopt;
    }
    auto replay = parseReplay(*text, error);
    if (!replay) {
        error = "--replay " + options.replay + ": " + error;
        return std::nullopt;
    }
    // Starts from the file's settings and puts back what only the command line knows.
    // `parseReplay` never fills these four fields, so without the lines below the folders given by
    // the user would be lost.
    RunOptions settings = replay->options;
    settings.data = options.data;
    settings.writable = options.writable;
    settings.language = options.language;
    settings.replay = options.replay;
    options = settings;
    return replay;
}

// The recorded battle against the one just played; false, with one line on standard error,
// when they part.
bool matchesReplay(const std::string& path, const ReplayFile& replay, const BattleRun& run,
                   const BattleReport& report) {
    // The trails are compared as well as the ends, so the message can narrow down where the
    // battles parted, not just say that they did.
    auto difference = firstDifference(replay.trail, replay.frames, replay.stateHash, run.trail(),
                                      run.frames(), report.stateHash);
    if (!difference) return true;
    std::cerr << "redoubt-run: the replay of " << path << " differs from its record from frame "
              << difference->frame << " on (the last frame known to match is " << difference->lastSame
              << "; recorded hash " << StateHash::hex(difference->expected) << ", replayed "
              << StateHash::hex(difference->actual) << ")\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return badArguments(error);

    std::optional<ReplayFile> replay;
    if (!options->replay.empty()) {
        replay = loadReplay(*options, error);
        if (!replay) return badArguments(error);
    }

    CommandFile commands;
    if (replay) {
        // Recorded commands go through the same parser as a command file, so both kinds of run
        // feed `BattleRun` alike. The recorded frame numbers are not passed on; each line carries
        // its own time.
        auto parsed = parseCommands(replayCommandText(*replay), error);
        if (!parsed) return badArguments("--replay " + options->replay + ": command " + error);
        commands = std::move(*parsed);
    } else if (!options->commands.empty()) {
        auto text = readFile(options->commands);
        if (!text) return badArguments("--commands " + options->commands + ": the file cannot be read");
        auto parsed = parseCommands(*text, error);
        if (!parsed) return badArguments("--commands " + options->commands + ": " + error);
        commands = std::move(*parsed);
    }

    // Runs never share progress unless asked to: a fresh folder each, gone at exit.
    std::optional<TemporaryFolder> temporary;
    // The holder is declared before `run`, so it is destroyed after it and the folder outlives the
    // battle.
    if (options->writable.empty()) {
        temporary.emplace();
        if (temporary->path().empty()) return badArguments("no temporary folder for the player data");
        options->writable = temporary->path();
    }
    if (options->data.empty()) options->data = REDOUBT_CONTENT_DIR;

    // `run` keeps its own copy of the options, so the folders must be settled by now. Constructing
    // it installs the run's clock; the launch follows and must come before `load`.
    BattleRun run(*options, std::move(commands));
    if (replay || !options->record.empty()) run.keepTrail();
    launchHeadless({options->data, options->writable, options->language, options->seed, options->user});
    if (!run.load(error)) {
        std::cerr << "redoubt-run: " << error << '\n';
        return kExitBadArguments;
    }
    BattleReport report = run.play();
    // Messages from this function go to standard error, which keeps them out of the JSON on
    // standard output.
    std::cout << reportJson(report) << std::endl;
    // A recorded battle that ran into the time limit and does so again exits with 0, because
    // matching the record is what counts.
    if (replay)
        return matchesReplay(options->replay, *replay, run, report) ? kExitFinished : kExitReplayDiffers;
    if (!options->record.empty()) {
        // `received` includes refused commands, so a replay is given them again in the same order.
        ReplayFile record{*options, run.received(), run.trail(), run.frames(), report.stateHash};
        if (!writeFileAtomically(options->record, replayText(record))) {
            std::cerr << "redoubt-run: --record " << options->record << ": the file cannot be written\n";
            return kExitBadArguments;
        }
    }
    return report.result == BattleReport::Result::kTimeout ? kExitTimeout : kExitFinished;
}
