#pragma once
// One battle played headless from start to end: the board on a headless layer, a fixed frame
// time, the player's commands at their game times, and the report at the end.
//
// A frame is the board and its wave icons (`HeadlessLayer::update`), then the scheduler and
// the action manager with the same dt, as the battle layer steps them. Frames cost no clock
// time: the runner installs a manual clock that moves by dt between frames, so the board's
// load adaptation sees every frame as instant and a battle does not depend on the machine's
// speed. With `realClock` the system clock stays and frames take what they take.
#include <memory>
#include <string>

#include "board/auto_player.h"
#include "board/battle_command_player.h"
#include "board/battle_commands.h"
#include "board/game_board.h"
#include "board/headless_layer.h"
#include "engine/clock.h"
#include "tools/run/battle_report.h"
#include "tools/run/replay_file.h"
#include "tools/run/run_options.h"

// The board of a run: counts the creeps that reach the end of their route, which take lives.
class RunBoard : public GameBoard {
public:
    void subHealth(int lives) override;
    int getArrivals() const { return arrivals_; }

private:
    int arrivals_ = 0;
};

// The layer of a run: counts the creeps the board creates.
class RunLayer : public HeadlessLayer {
public:
    using HeadlessLayer::HeadlessLayer;
    void onCreateUnit(Unit* unit) override;
    int getCreepsSpawned() const { return creepsSpawned_; }

private:
    int creepsSpawned_ = 0;
};

class BattleRun {
public:
    // Installs the run's clock (a manual one unless `options.realClock`); the engine must be
    // launched (`launchHeadless`) before `load`. The system clock comes back at the end.
    BattleRun(const RunOptions& options, CommandFile commands);
    ~BattleRun();

    // Loads the level; false, with `error` set, when it does not load.
    bool load(std::string& error);
    // Plays until the game finishes or the time limit passes; refused commands are printed on
    // standard error as they come up.
    BattleReport play();

    // The automatic player of an `autoPlay` run once loaded; null otherwise.
    const AutoPlayer* autoPlayer() const { return autoPlayer_.get(); }

    // Keeps the state hash once per game second and every command with the frame it came up
    // in, for a replay file; call before `play`.
    void keepTrail() { keepTrail_ = true; }
    const std::vector<TrailPoint>& trail() const { return trail_; }
    // Every command received, carried out or refused, in the order it came up.
    const std::vector<RecordedCommand>& received() const { return received_; }
    uint64_t frames() const { return frames_; }

    // The report of the battle as it stands, its hash included (what a replay's trail compares).
    BattleReport report() const;

    RunBoard& board() { return *board_; }
    RunLayer& layer() { return *layer_; }

private:
    void frame(float dt);
    void runDueCommands();
    // "speed FACTOR": the frame time becomes the run's dt times the factor.
    bool setSpeed(const std::string& factor, std::string& reason);
    void refuse(const BattleCommand& command, const std::string& reason);

    RunOptions options_;
    eng::ManualClock* clock_ = nullptr;  // owned by the engine while installed
    CommandFile commands_;
    size_t nextCommand_ = 0;
    IntrusivePtr<RunBoard> board_;
    std::unique_ptr<RunLayer> layer_;
    std::unique_ptr<AutoPlayer> autoPlayer_;
    std::unique_ptr<BattleCommandPlayer> player_;
    float dt_;
    double time_ = 0;
    double segmentStart_ = 0;     // the game time at the last change of the frame time
    uint64_t segmentFrames_ = 0;  // frames since then
    uint64_t frames_ = 0;
    bool keepTrail_ = false;
    int64_t trailSecond_ = 0;  // the last whole game second in the trail
    std::vector<TrailPoint> trail_;
    std::vector<RecordedCommand> received_;
};
