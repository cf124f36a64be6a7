#include "tools/run/battle_run.h"

#include <iostream>

#include "board/level_sheets.h"
#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "tools/run/strict_numbers.h"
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
        if (!execute(command, reason)) refuse(command, reason);
    }
}

bool BattleRun::execute(const BattleCommand& command, std::string& reason) {
    switch (command.verb) {
        case BattleCommand::Verb::kWave:
            if (layer_->callWave()) return true;
            reason = "no wave is waiting to be called";
            return false;
        case BattleCommand::Verb::kSpeed: {
            // The game's fast mode scales the frame time, so the same factor here gives the same
            // spawn spacing and movement as the game would.
            auto factor = readStrictReal(command.args[0]);
            if (!factor || !(*factor > 0)) {
                reason = "the speed factor " + command.args[0] + " is not a number above 0";
                return false;
            }
            double dt = options_.dt * *factor;
            if (!(dt <= 1) || !(float(dt) > 0)) {
                reason = "the speed factor " + command.args[0] + " makes a frame time outside (0, 1] s";
                return false;
            }
            dt_ = float(dt);
            segmentStart_ = time_;
            segmentFrames_ = 0;
            return true;
        }
        case BattleCommand::Verb::kBuild:
        case BattleCommand::Verb::kUpgrade:
        case BattleCommand::Verb::kSell:
        case BattleCommand::Verb::kDig:
            return executeTowerCommand(command, reason);
        case BattleCommand::Verb::kHero:
            return moveHero(command, reason);
        case BattleCommand::Verb::kBonus: {
            auto x = readStrictReal(command.args[1]);
            auto y = readStrictReal(command.args[2]);
            if (!x || !y) {
                reason = "the point " + command.args[1] + " " + command.args[2] + " is not two numbers";
                return false;
            }
            if (board_->createBonusItem(eng::Vec2(float(*x), float(*y)), command.args[0])) return true;
            reason = "no route for " + command.args[0] + " lies within the distance to road of " +
                     command.args[1] + " " + command.args[2];
            return false;
        }
        default:
            reason = std::string(verbName(command.verb)) + " is not available yet in headless battles";
            return false;
    }
}

// The tower commands call the board as the tower menus do, so the gold, the laboratory's
// level limit and the refusals are the game's.
bool BattleRun::executeTowerCommand(const BattleCommand& command, std::string& reason) {
    auto index = readStrictInt(command.args[0]);
    if (!index) {
        reason = "the place " + command.args[0] + " is not a whole number";
        return false;
    }
    const std::string where = "place " + command.args[0];
    const int gold = ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
    switch (command.verb) {
        case BattleCommand::Verb::kBuild: {
            const std::string& name = command.args[1];
            TowerPlace* place = layer_->findTowerPlace(*index);
            if (!place) {
                reason = "no free " + where;
                return false;
            }
            if (!mlTowersInfo::shared().isExist(name)) {
                reason = "no tower " + name + " in the catalog";
                return false;
            }
            layer_->selectTowerPlace(place);
            bool built = bool(board_->createTower(name, true));
            layer_->selectTowerPlace(nullptr);
            if (built) return true;
            reason = name + " costs " + intToStr(int(mlTowersInfo::shared().getCost(name, 1))) +
                     ", the gold is " + intToStr(gold);
            return false;
        }
        case BattleCommand::Verb::kUpgrade:
        case BattleCommand::Verb::kSell: {
            IntrusivePtr<Unit> tower = towerOnPlace(*index);
            if (!tower) {
                reason = "no tower stands on " + where;
                return false;
            }
            if (command.verb == BattleCommand::Verb::kSell) {
                board_->removeTower(tower, true, false);
                return true;
            }
            if (board_->upgradeTower(tower, false, true)) return true;
            unsigned level = tower->getLevel();
            if (level >= tower->getMaxLevel())
                reason = "the tower on " + where + " is at its highest level " + intToStr(int(level));
            else if (level >= tower->getMaxLevelForLevel())
                reason =
                    "the laboratory allows level " + intToStr(int(tower->getMaxLevelForLevel())) + " at most";
            else
                reason = "level " + intToStr(int(level) + 1) + " costs " +
                         intToStr(int(mlTowersInfo::shared().getCost(tower->getName(), level + 1))) +
                         ", the gold is " + intToStr(gold);
            return false;
        }
        case BattleCommand::Verb::kDig: {
            TowerPlace* place = layer_->findTowerPlace(*index);
            if (!place || place->getActive()) {
                reason = "no " + where + " to dig";
                return false;
            }
            if (board_->activateTowerPlace(place)) return true;
            reason = "digging costs " + intToStr(mlTowersInfo::shared().getDigCost()) + ", the gold is " +
                     intToStr(gold);
            return false;
        }
        default:
            return false;
    }
}

IntrusivePtr<Unit> BattleRun::towerOnPlace(int index) const {
    for (const IntrusivePtr<Unit>& unit : board_->getParty(GameBoard::kPartyDefenders))
        if (unit->getType() == kUnitTypeTower && towerPlace(*unit) == index) return unit;
    return nullptr;
}

int BattleRun::towerPlace(const Unit& tower) const {
    int index = board_->getTowerPlaceIndex(&tower);
    if (index >= 0) return index;
    // A tower of the level file stands on a place without having been built there.
    TowerPlace* place = layer_->getTowerPlaceInLocation(tower.getPosition());
    return place ? place->getIndex() : -1;
}

bool BattleRun::moveHero(const BattleCommand& command, std::string& reason) {
    auto index = readStrictUnsigned(command.args[0]);
    auto x = readStrictReal(command.args[1]);
    auto y = readStrictReal(command.args[2]);
    if (!x || !y) {
        reason = "the point " + command.args[1] + " " + command.args[2] + " is not two numbers";
        return false;
    }
    const auto& heroes = board_->getHeroes();
    Hero* hero = index && *index < heroes.size() ? dynamic_cast<Hero*>(heroes[*index].get()) : nullptr;
    if (!hero) {
        reason = "no hero " + command.args[0] + " on the board (" + intToStr(int(heroes.size())) + " heroes)";
        return false;
    }
    if (!hero->moveTo(eng::Vec2(float(*x), float(*y)))) {
        reason = "hero " + command.args[0] + " finds no way along the lanes to that point";
        return false;
    }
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
        r.towers.push_back({towerPlace(*unit), unit->getName(), int(unit->getLevel())});
    }
    StateHash hash;
    hashReportFigures(hash, r);
    hashBoardUnits(hash, board);
    r.stateHash = hash.value();
    return r;
}
