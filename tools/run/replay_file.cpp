/*
 * Turns a battle record into text and back, and finds where two battles part. Writing and reading
 * share their key names, so a key added to `replayText` needs a branch in `applyLine`, or the file
 * will be refused. Reading goes line by line, passes several settings through the command line's
 * own parser, and gives up at the first line that does not read. The comparison works on trails,
 * frame counts and final hashes and touches no text.
 */
#include "tools/run/replay_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "board/state_hash.h"
#include "markup/user_data.h"
#include "board/strict_numbers.h"
#include "board/text_lines.h"

namespace {

constexpr std::string_view kHeader = "redoubt-replay 1";

// The names must be those `parseRunOptions` takes for `--waves`, since `applyLine` reads them back
// through it.
const char* waveCallName(HeadlessLayer::WaveCall call) {
    switch (call) {
        case HeadlessLayer::WaveCall::kNow:
            return "now";
        case HeadlessLayer::WaveCall::kManual:
            return "manual";
        default:
            return "timer";
    }
}

std::string realText(double value, int digits) {
    char buffer[40];
    // `%g` counts significant digits, so 17 bring a double back exactly and 9 a float: a `dt` of
    // 1/60 is written as 0.0166666675.
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

std::optional<uint64_t> readHex(std::string_view text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The end is checked because `from_chars` stops at the first character it cannot use: "12g"
    // would pass as 0x12, and "0x12" as 0. A number beyond 64 bits is an error too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<uint64_t> readCount(std::string_view text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "FRAME REST": the frame and what follows its space.
std::optional<std::pair<uint64_t, std::string_view>> framed(std::string_view value) {
    // Only the first space splits: "12 3.5 speed 2" gives frame 12 and "3.5 speed 2". The view
    // still points into the caller's text, so a caller that keeps it must copy it.
    size_t space = value.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    auto frame = readCount(value.substr(0, space));
    if (!frame) return std::nullopt;
    return std::make_pair(*frame, value.substr(space + 1));
}

// Takes one "KEY VALUE" line; false when it does not read.
bool applyLine(ReplayFile& replay, std::string_view key, std::string_view value) {
    RunOptions& o = replay.options;
    const std::string text(value);
    if (key == "level") {
        auto level = readStrictInt(text);
        if (!level || *level < 0) return false;
        o.level = *level;
    } else if (key == "mode") {
        // Through the command line's own reader, so a file accepts exactly what it does.
        std::string error;
        // The "0" fills the place of the level, without which the parser refuses the arguments.
        auto parsed = parseRunOptions({"--mode", text, "0"}, error);
        if (!parsed) return false;
        o.mode = parsed->mode;
    } else if (key == "waves") {
        std::string error;
        auto parsed = parseRunOptions({"--waves", text, "0"}, error);
        if (!parsed) return false;
        o.waves = parsed->waves;
    } else if (key == "seed" || key == "dt" || key == "max-time") {
        std::string error;
        auto parsed = parseRunOptions({"--" + std::string(key), text, "0"}, error);
        if (!parsed) return false;
        // `parsed` holds defaults in the fields its one option did not set, so just the field of
        // this key is taken. Copying all three would let a "dt" line set the seed back to 1.
        o.seed = key == "seed" ? parsed->seed : o.seed;
        o.dt = key == "dt" ? parsed->dt : o.dt;
        o.maxTime = key == "max-time" ? parsed->maxTime : o.maxTime;
    } else if (key == "auto") {
        if (text != "0" && text != "1") return false;
        o.autoPlay = text == "1";
    } else if (key == "user") {
        // The first '=' splits, as on the command line: "a=b=c" is key "a" with value "b=c".
        size_t equals = text.find('=');
        if (equals == std::string::npos || !UD::isValidKey(text.substr(0, equals))) return false;
        o.user.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    } else if (key == "command") {
        auto entry = framed(value);
        if (!entry) return false;
        replay.commands.push_back({entry->first, std::string(entry->second)});
    } else if (key == "trail") {
        auto entry = framed(value);
        auto hash = entry ? readHex(entry->second) : std::nullopt;
        if (!hash) return false;
        replay.trail.push_back({entry->first, *hash});
    } else if (key == "frames") {
        auto frames = readCount(value);
        if (!frames) return false;
        replay.frames = *frames;
    } else if (key == "hash") {
        auto hash = readHex(value);
        if (!hash) return false;
        replay.stateHash = *hash;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string replayText(const ReplayFile& replay) {
    const RunOptions& o = replay.options;
    std::string out(kHeader);
    out += "\nlevel " + std::to_string(o.level);
    out += std::string("\nmode ") + gameModeName(o.mode);
    out += "\nseed " + std::to_string(o.seed);
    out += "\ndt " + realText(o.dt, 9);
    out += std::string("\nwaves ") + waveCallName(o.waves);
    out += "\nmax-time " + realText(o.maxTime, 17);
    out += std::string("\nauto ") + (o.autoPlay ? "1" : "0");
    for (const auto& [key, value] : o.user) out += "\nuser " + key + "=" + value;
    for (const RecordedCommand& command : replay.commands)
        out += "\ncommand " + std::to_string(command.frame) + " " + command.text;
    for (const TrailPoint& point : replay.trail)
        out += "\ntrail " + std::to_string(point.frame) + " " + StateHash::hex(point.hash);
    out += "\nframes " + std::to_string(replay.frames);
    out += "\nhash " + StateHash::hex(replay.stateHash) + "\n";
    return out;
}

std::optional<ReplayFile> parseReplay(std::string_view text, std::string& error) {
    ReplayFile replay;
    bool sawHeader = false, sawHash = false;
    TextLines lines(text);
    for (std::string_view line; lines.next(line);) {
        const int number = lines.number();
        if (line.empty()) continue;
        if (!sawHeader) {
            if (line != kHeader) {
                error = "line 1: not a replay file (it starts with \"" + std::string(kHeader) + "\")";
                return std::nullopt;
            }
            sawHeader = true;
            continue;
        }
        size_t space = line.find(' ');
        std::string_view key = line.substr(0, space);
        std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (!applyLine(replay, key, value)) {
            error = "line " + std::to_string(number) + " (" + std::string(line) + "): does not read";
            return std::nullopt;
        }
        sawHash = sawHash || key == "hash";
    }
    // `replayText` writes the hash last, so a file cut off before it is refused here rather than
    // compared with a final hash of 0.
    if (!sawHeader || !sawHash) {
        error = sawHeader ? "no final hash" : "an empty file";
        return std::nullopt;
    }
    return replay;
}

std::string replayCommandText(const ReplayFile& replay) {
    std::string out;
    for (const RecordedCommand& command : replay.commands) out += command.text + "\n";
    return out;
}

// Walks both trails in step. With (60, A), (120, B) recorded and (60, A), (120, C) replayed, the
// loop passes the first pair, then answers frame 120 with `lastSame` 60.
std::optional<ReplayDifference> firstDifference(const std::vector<TrailPoint>& recorded,
                                                uint64_t recordedFrames, uint64_t recordedHash,
                                                const std::vector<TrailPoint>& replayed,
                                                uint64_t replayedFrames, uint64_t replayedHash) {
    uint64_t lastSame = 0;
    const size_t common = std::min(recorded.size(), replayed.size());
    for (size_t i = 0; i < common; ++i) {
        const TrailPoint& a = recorded[i];
        const TrailPoint& b = replayed[i];
        if (a.frame == b.frame && a.hash == b.hash) {
            lastSame = a.frame;
            continue;
        }
        // Two points may differ in frame as well as in hash; the earlier frame is where the
        // battles can first be told apart.
        return ReplayDifference{std::min(a.frame, b.frame), lastSame, a.hash, b.hash};
    }
    // Equal trails are not enough: the battles can still part after the last shared point, which
    // the frame counts and final hashes show.
    if (recorded.size() == replayed.size() && recordedFrames == replayedFrames &&
        recordedHash == replayedHash)
        return std::nullopt;
    // One battle went on past the common trail, or both ended apart: the first point either
    // has beyond it, or the earlier end.
    uint64_t frame = std::min(recordedFrames, replayedFrames);
    // Say points 60, 120, 180 and an end at 200 were recorded, and 60, 120 with an end at 150
    // replayed: `common` is 2, the earlier end is 150, and point 180 does not lower it, so frame
    // 150 is named with 120 as the last match.
    if (recorded.size() > common) frame = std::min(frame, recorded[common].frame);
    if (replayed.size() > common) frame = std::min(frame, replayed[common].frame);
    return ReplayDifference{frame, lastSame, recordedHash, replayedHash};
}
