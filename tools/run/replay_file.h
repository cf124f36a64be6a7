#pragma once
// A recorded battle: what `redoubt-run --record FILE` writes and `--replay FILE` plays back.
//
// A small text file, one entry a line:
//
//   redoubt-replay 1
//   level 0
//   mode normal
//   seed 1
//   dt 0.0166666675          (nine digits: the frame time comes back to the same float)
//   waves timer
//   max-time 3600
//   auto 0                   (1: the automatic player played; its moves follow the seed)
//   user KEY=VALUE           (one line a key, in the order given)
//   command FRAME TIME VERB ARGS   (the command line as received; FRAME is the number of
//                                   frames played when it was carried out, 0 for a line
//                                   refused before the battle)
//   trail FRAME HASH         (the state hash once per game second)
//   frames N
//   hash HASH                (the final state hash)
//
// Hashes are sixteen hexadecimal digits. The battle's own settings come from the file; only
// where the content and the player data live come from the replay's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/run/run_options.h"

// The state hash of the board after a frame.
struct TrailPoint {
    uint64_t frame = 0;
    uint64_t hash = 0;
};

struct RecordedCommand {
    uint64_t frame = 0;
    std::string text;  // "TIME VERB ARGS" as in a command file
};

struct ReplayFile {
    RunOptions options;  // level, mode, seed, dt, waves, max-time, auto and user keys
    std::vector<RecordedCommand> commands;
    std::vector<TrailPoint> trail;
    uint64_t frames = 0;
    uint64_t stateHash = 0;
};

// The file's text.
std::string replayText(const ReplayFile& replay);
// Reads a replay file's text; nothing, with `error` naming the line, when it does not parse.
std::optional<ReplayFile> parseReplay(std::string_view text, std::string& error);

// The commands of a replay as the text of a command file, in the order they were received.
std::string replayCommandText(const ReplayFile& replay);

// Where a replayed battle first parts from its record.
struct ReplayDifference {
    uint64_t frame = 0;     // the first frame whose hash is known to differ
    uint64_t lastSame = 0;  // the last frame known to match (0: none)
    uint64_t expected = 0;  // the recorded hash there
    uint64_t actual = 0;    // the replayed hash there
};

// Compares the trails point by point, then the ends; nothing when the battles match.
std::optional<ReplayDifference> firstDifference(const std::vector<TrailPoint>& recorded,
                                                uint64_t recordedFrames, uint64_t recordedHash,
                                                const std::vector<TrailPoint>& replayed,
                                                uint64_t replayedFrames, uint64_t replayedHash);
