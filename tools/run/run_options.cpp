/*
 * Reads the arguments of a run in one pass: switches on the spot, options with values through
 * `applyOption`, anything else as the level. The rules that join several options wait until the
 * pass is over, so the order of the arguments does not matter to them. `applyLine` of the replay
 * reader uses the same parser, so a change to the accepted values also changes which recorded
 * files can be read.
 */
#include "tools/run/run_options.h"

#include <cmath>

#include "markup/user_data.h"
#include "board/strict_numbers.h"

const char* const kRunUsage =
    "usage: redoubt-run [--data DIR] [--write DIR] [--lang CODE] [--seed N] [--dt SECONDS] "
    "[--mode normal|hard|survival] [--waves timer|now|manual] [--commands FILE] [--user KEY=VALUE]... "
    "[--max-time SECONDS] [--real-clock] [--auto] [--record FILE] LEVEL\n"
    "       redoubt-run [--data DIR] [--write DIR] [--lang CODE] --replay FILE\n";

namespace {

std::optional<GameMode> readMode(const std::string& text) {
    if (text == "normal") return kGameModeNormal;
    if (text == "hard") return kGameModeHard;
    if (text == "survival") return kGameModeSurvival;
    return std::nullopt;
}

std::optional<HeadlessLayer::WaveCall> readWaveCall(const std::string& text) {
    if (text == "timer") return HeadlessLayer::WaveCall::kTimer;
    if (text == "now") return HeadlessLayer::WaveCall::kNow;
    if (text == "manual") return HeadlessLayer::WaveCall::kManual;
    return std::nullopt;
}

// Takes one option with its value; false with `error` set when it is not one.
bool applyOption(RunOptions& o, const std::string& name, const std::string& value, std::string& error) {
    // Answers false in every case, so a failed check can set the message and return in one
    // statement.
    auto bad = [&](const char* why) {
        error = name + " " + value + ": " + why;
        return false;
    };
    if (name == "--data") {
        o.data = value;
    } else if (name == "--write") {
        o.writable = value;
    } else if (name == "--lang") {
        o.language = value;
    } else if (name == "--commands") {
        o.commands = value;
    } else if (name == "--record") {
        o.record = value;
    } else if (name == "--replay") {
        o.replay = value;
    } else if (name == "--seed") {
        auto seed = readStrictUnsigned(value);
        if (!seed) return bad("the seed is a whole number of 0 or more");
        o.seed = *seed;
    } else if (name == "--dt") {
        auto dt = readStrictReal(value);
        // Written as a negation so that NaN, for which both comparisons are false, is refused as
        // well.
        if (!dt || !(*dt > 0 && *dt <= 1)) return bad("the frame time lies above 0 and at most 1 second");
        o.dt = float(*dt);
        // A value so small that it rounds to 0 as a frame time would never advance the game.
        if (!(o.dt > 0)) return bad("the frame time lies above 0 and at most 1 second");
    } else if (name == "--max-time") {
        auto seconds = readStrictReal(value);
        if (!seconds || !(*seconds > 0)) return bad("the time limit lies above 0 seconds");
        o.maxTime = *seconds;
    } else if (name == "--mode") {
        auto mode = readMode(value);
        if (!mode) return bad("the mode is normal, hard or survival");
        o.mode = *mode;
    } else if (name == "--waves") {
        auto call = readWaveCall(value);
        if (!call) return bad("waves are called by timer, now or manual");
        o.waves = *call;
    } else if (name == "--user") {
        // The value may be empty or hold further '=' signs. A key given twice stays in the list
        // twice, and `launchHeadless` writes both in order.
        auto equals = value.find('=');
        if (equals == std::string::npos) return bad("a player-data key is given as KEY=VALUE");
        std::string key = value.substr(0, equals);
        // The key becomes an element name of the player-data file; one that is not would make
        // the whole file unreadable.
        if (!UD::isValidKey(key)) return bad("the key is not a valid player-data key");
        o.user.emplace_back(key, value.substr(equals + 1));
    } else {
        error = "unknown option " + name;
        return false;
    }
    return true;
}

}  // namespace

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    bool haveLevel = false;
    std::string battleSetting;  // the first option a replay file would set instead
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Notes the first argument a replay would not allow, as `--replay` may still follow: in
        // "--seed 3 --replay f" it is "--seed". Option values never get here, since the loop steps
        // over them with their option.
        if (battleSetting.empty() && arg != "--data" && arg != "--write" && arg != "--lang" &&
            arg != "--replay")
            battleSetting = arg;
        if (arg == "--real-clock") {
            o.realClock = true;
            continue;
        }
        if (arg == "--auto") {
            o.autoPlay = true;
            continue;
        }
        // A leading '-' makes an option of the argument, "-3" included; a lone "-" goes on to be
        // read as a level.
        if (arg.size() > 1 && arg[0] == '-') {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // The next argument is the value whatever it looks like, so a folder named "-x" can be
            // given.
            if (!applyOption(o, arg, args[i + 1], error)) return std::nullopt;
            ++i;
            continue;
        }
        auto level = readStrictInt(arg);
        // This is tested before the number itself, so a second plain argument is reported as a
        // second level even when it is no number.
        if (haveLevel) {
            error = "one level only, " + arg + " is a second";
            return std::nullopt;
        }
        if (!level || *level < 0) {
            error = "the level " + arg + " is a number of 0 or more";
            return std::nullopt;
        }
        o.level = *level;
        haveLevel = true;
    }
    // Comes before the check for a level because a replay is given none: `o.level` stays 0 until
    // `loadReplay` puts the file's settings in.
    if (!o.replay.empty()) {
        if (!battleSetting.empty()) {
            error = "--replay " + o.replay + ": the replay file sets the battle, " + battleSetting +
                    " is not taken with it";
            return std::nullopt;
        }
        return o;
    }
    if (!haveLevel) {
        error = "no level given";
        return std::nullopt;
    }
    if (!o.record.empty() && o.realClock) {
        error = "--record " + o.record +
                ": a battle on the real clock aims by the machine's speed and does not replay";
        return std::nullopt;
    }
    return o;
}

// For normal, hard and survival the name is the one `readMode` accepts, so the mode `replayText`
// writes can be read back. `readMode` does not take "duel", so the online mode cannot be chosen on
// the command line.
const char* gameModeName(GameMode mode) {
    switch (mode) {
        case kGameModeNormal:
            return "normal";
        case kGameModeHard:
            return "hard";
        case kGameModeSurvival:
            return "survival";
        case kGameModeMultiplayer:
            return "duel";
    }
    return "normal";
}
