#include "tools/run/battle_run.h"

#include <iostream>

#include "board/level_sheets.h"
#include "board/score_counter.h"
#include "board/strict_numbers.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "units/hero.h"
#include "units/ml_towers_info.h"
#include "units/unit.h"
#include "units/unit_types.h"

namespace {

// Two game times closer than this share of a frame are the same instant: frame times in
// binary are not the decimal times of a command file or a time limit.
constexpr double kSameInstant = 1e-3;

}  // namespace

void RunBoard::subHealth(int lives) {
    ++arrivals_;
    GameBoard::subHealth(lives);
}

void RunLayer::onCreateUnit(Unit* unit) {
    if (unit && unit->getType() == kUnitTypeCreep) ++creepsSpawned_;
    HeadlessLayer::onCreateUnit(unit);
}

BattleRun::BattleRun(const RunOptions& options, CommandFile commands)
    : options_(options), commands_(std::move(commands)), dt_(options.dt) {
    if (!options_.realClock) {
        auto clock = std::make_unique<eng::ManualClock>();
        clock_ = clock.get();
        eng::setClock(std::move(clock));
    }
}

BattleRun::~BattleRun() {
    // The board keeps a plain pointer to its layer: it must not outlive the layer's use.
    if (board_) board_->setLayer(nullptr);
    autoPlayer_.reset();
    layer_.reset();
    board_.reset();
    if (clock_) eng::setClock(nullptr);
}

bool BattleRun::load(std::string& error) {
    std::string path = kDirectoryToMaps + "map" + intToStr(options_.level) + ".xml";
    if (!eng::FileService::instance().exists(path)) {
        error = "level " + intToStr(options_.level) + " does not load: no file " + path;
        return false;
    }
    // The sheets the loading screen would preload, so that every sprite finds its frame.
    loadLevelSheets("ini/gamescene/loading.xml", options_.level, options_.mode,
                    UserData::shared().hero_getSelected());
    board_ = eng::make<RunBoard>();
    layer_ = std::make_unique<RunLayer>(
        board_.get(), options_.autoPlay ? HeadlessLayer::WaveCall::kManual : options_.waves);
    board_->setLayer(layer_.get());
    board_->loadLevel(options_.level, options_.mode);
    // A file that does not parse leaves the board without routes and waves (the loader has
    // logged why); nothing could ever walk or come on it.
    if (board_->getCreepsRoutes().empty() && board_->getWaveGenerator().getWavesCount() == 0) {
        error =
            "level " + intToStr(options_.level) + " does not load: " + path + " gives no routes and no waves";
        return false;
    }
    for (const RefusedCommand& refused : commands_.refused) {
        received_.push_back({0, refused.text});
        std::cerr << "redoubt-run: " << refusalLine(refused.line, refused.text, refused.reason) << '\n';
    }
    player_ = std::make_unique<BattleCommandPlayer>(
        *board_, *layer_,
        [this](const std::string& factor, std::string& reason) { return setSpeed(factor, reason); },
        "headless battles");
    if (options_.autoPlay) autoPlayer_ = std::make_unique<AutoPlayer>(*board_, *layer_);
    return true;
}

BattleReport BattleRun::play() {
    while (!board_->isGameFinished() && time_ < options_.maxTime - dt_ * kSameInstant) {
        runDueCommands();
        if (autoPlayer_) autoPlayer_->update(dt_);
        frame(dt_);
    }
    for (size_t i = nextCommand_; i < commands_.commands.size(); ++i) {
        received_.push_back({frames_, commands_.commands[i].text});
        refuse(commands_.commands[i], "the battle was over at " + floatToStr(float(time_)) + " s");
    }
    nextCommand_ = commands_.commands.size();
    return report();
}

void BattleRun::frame(float dt) {
    // The layer's frame runs the board, the loot and the engine's scheduler and actions.
    layer_->update(dt);
    ++frames_;
    // Game time is counted in frames of the current frame time, not summed frame by frame: a
    // tiny frame time added to a large sum would vanish in rounding and the battle never end.
    ++segmentFrames_;
    time_ = segmentStart_ + double(dt) * double(segmentFrames_);
    if (clock_) {
        // The monotonic time follows the game exactly; the wall clock by whole seconds.
        clock_->advance(dt);
        clock_->setWallSeconds(int64_t(time_));
    }
    // Once per game second, so a replay that parts from its record is found near where.
    if (keepTrail_ && int64_t(time_ + dt * kSameInstant) > trailSecond_) {
        trailSecond_ = int64_t(time_ + dt * kSameInstant);
        trail_.push_back({frames_, report().stateHash});
    }
}

void BattleRun::runDueCommands() {
    auto& list = commands_.commands;
    while (nextCommand_ < list.size() && list[nextCommand_].time <= time_ + dt_ * kSameInstant) {
        const BattleCommand& command = list[nextCommand_++];
        received_.push_back({frames_, command.text});
        std::string reason;
        if (!player_->execute(command, reason)) refuse(command, reason);
    }
}

bool BattleRun::setSpeed(const std::string& text, std::string& reason) {
    // The game's fast mode scales the frame time, so the same factor here gives the same
    // spawn spacing and movement as the game would.
    auto factor = readStrictReal(text);
    if (!factor || !(*factor > 0)) {
        reason = "the speed factor " + text + " is not a number above 0";
        return false;
    }
    double dt = options_.dt * *factor;
    if (!(dt <= 1) || !(float(dt) > 0)) {
        reason = "the speed factor " + text + " makes a frame time outside (0, 1] s";
        return false;
    }
    dt_ = float(dt);
    segmentStart_ = time_;
    segmentFrames_ = 0;
    return true;
}

void BattleRun::refuse(const BattleCommand& command, const std::string& reason) {
    std::cerr << "redoubt-run: " << refusalLine(command.line, command.text, reason) << '\n';
}

BattleReport BattleRun::report() const {
    GameBoard& board = *board_;
    BattleReport r;
    r.level = options_.level;
    r.mode = gameModeName(options_.mode);
    r.seed = options_.seed;
    const FinishLevelParams& finish = board.getFinishParams();
    if (board.isGameFinished())
        r.result = board.getHealth() >= 1 ? BattleReport::Result::kVictory : BattleReport::Result::kDefeat;
    // Stars are decided when the game finishes; a battle cut off by the time limit has none.
    r.stars = r.result == BattleReport::Result::kTimeout ? 0 : finish.stars;
    r.health = board.getHealth();
    r.startHealth = board.getStartHealth();
    r.gold = ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
    r.score = ScoreCounter::shared().getMoney(ScoreCounter::kBattleScore);
    r.kills = finish.kills;
    r.waves = int(board.getWaveGenerator().getWavesCount());
    r.wavesFinished = finish.wavesFinished;
    r.time = time_;
    r.frames = frames_;
    r.creepsSpawned = layer_->getCreepsSpawned();
    r.creepsArrived = board_->getArrivals();
    if (const LootDropManager* loot = layer_->getLootDropManager()) {
        r.lootDropped = loot->getDroppedCount();
        r.lootCollected = loot->getCollectedCount();
    }
    for (const IntrusivePtr<Unit>& unit : board.getParty(GameBoard::kPartyDefenders)) {
        if (unit->getType() != kUnitTypeTower) continue;
        r.towers.push_back(
            {player_ ? player_->towerPlace(*unit) : -1, unit->getName(), int(unit->getLevel())});
    }
    StateHash hash;
    hashReportFigures(hash, r);
    hashBoardUnits(hash, board);
    r.stateHash = hash.value();
    return r;
}
