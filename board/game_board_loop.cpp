// The board's frame: the walk over both parties, target refresh under load, the three
// removal stages, and the end of the wave and of the game.
#include <algorithm>
#include <cmath>

#include "board/board_reports.h"
#include "board/game_board.h"
#include "board/score_counter.h"
#include "board/unit_list.h"
#include "engine/clock.h"
#include "markup/audio_engine.h"
#include "markup/macros.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "units/ml_towers_info.h"
#include "units/unit.h"
#include "units/unit_desant.h"

namespace {
// A frame's board update longer than this slows the target refresh down.
constexpr double kSlowFrame = 0.033333335;
constexpr float kMaxRefreshInterval = 1.0f;

bool isCreep(const Unit* unit) {
    return unit->getType() == kUnitTypeCreep;
}

// The walk over the parties misses the cache on every unit once thousands are on the
// board: each unit's records (the node, the machine, the mover and its route) lie apart on
// the heap. Asking early for the records of units further down the list lets the memory
// fetch them while the units before them update: first the unit's own lines (node, machine,
// mover, effect, skill list), then, once those have arrived, the route point its mover heads
// for, the angles it may face and its first skill.
constexpr std::size_t kFetchUnitAhead = 16;
constexpr std::size_t kFetchRouteAhead = 8;

void fetchUnit(const Unit* unit) {
    __builtin_prefetch(unit);
    __builtin_prefetch(static_cast<const MachineUnit*>(unit));
    __builtin_prefetch(&unit->getMover());
    __builtin_prefetch(&unit->getEffect());
    __builtin_prefetch(&unit->getSkills());
}

void fetchRoute(const Unit* unit) {
    const Mover& mover = unit->getMover();
    const std::vector<eng::Vec2>& route = mover.getRoute();
    unsigned segment = mover.getRouteCurrentSegment();
    if (segment < route.size()) __builtin_prefetch(&route[segment]);
    const std::vector<unsigned>& angles = mover.getAllowAngles();
    if (!angles.empty()) __builtin_prefetch(angles.data());
    const Unit::Skills& skills = unit->getSkills();
    if (!skills.empty()) __builtin_prefetch(skills.front().get());
}

void updateAll(const GameBoard::UnitList& units, float dt) {
    const std::size_t count = units.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFetchUnitAhead < count) fetchUnit(units[i + kFetchUnitAhead].get());
        if (i + kFetchRouteAhead < count) fetchRoute(units[i + kFetchRouteAhead].get());
        units[i]->update(dt);
    }
}

// An achievement counted once per level: the player-data flag (the name followed by the
// level number) remembers that it was.
void achieveOncePerLevel(const std::string& name, int levelIndex) {
    std::string key = name + intToStr(levelIndex);
    if (UserData::shared().get<bool>(key, false)) return;
    boardReports().processAchievement(name, 1);
    UserData::shared().write(key, true);
}
}  // namespace

bool isExistCreep(const std::vector<IntrusivePtr<Unit>>& units) {
    return std::any_of(units.begin(), units.end(),
                       [](const IntrusivePtr<Unit>& u) { return u && isCreep(u.get()); });
}

// --- the frame

void GameBoard::update(float dt) {
    const double t0 = eng::activeClock().monotonicSeconds();
    updateSkills(dt);
    waveGenerator_.update(dt);
    if (!gameFinished_) refreshTargetsForTowers(dt);
    createPreloadedUnits(dt);
    // Each walk goes over a copy, since an update may add or remove units; the copy reuses
    // one scratch list, so a frame allocates nothing once the list has grown.
    walk_.assign(dyingUnits_.begin(), dyingUnits_.end());
    updateAll(walk_, dt);
    lockUnits();
    for (auto& [party, list] : parties_) {
        walk_.assign(list.begin(), list.end());
        updateAll(walk_, dt);
    }
    walk_.clear();
    unlockUnits();
    dispatchDeathUnits();
    checkWaveFinished();
    checkGameFinished();

    // Load adaptation: a slow frame makes the costly refresh rarer, never more frequent.
    // Whole milliseconds, so a clock's noise below one does not count.
    double elapsed = std::floor((eng::activeClock().monotonicSeconds() - t0) * 1000.0) / 1000.0;
    if (elapsed > kSlowFrame) {
        float candidate = std::min(float(2 * elapsed), kMaxRefreshInterval);
        targetRefreshInterval_ = std::max(targetRefreshInterval_, candidate);
    }
}

void GameBoard::addActiveSkillUnit(const IntrusivePtr<Unit>& unit, float lifetime) {
    if (!unit) return;
    addUnit(unit);
    activeSkillUnits_.emplace_back(unit, lifetime);
}

void GameBoard::updateSkills(float dt) {
    for (size_t i = 0; i < activeSkillUnits_.size();) {
        float& lifetime = activeSkillUnits_[i].second;
        lifetime -= dt;
        if (lifetime > 0) {
            ++i;
            continue;
        }
        IntrusivePtr<Unit> unit = activeSkillUnits_[i].first;
        activeSkillUnits_.erase(activeSkillUnits_.begin() + std::ptrdiff_t(i));
        // The creeps a paratrooper held walk on, as after its death.
        if (auto* desant = dynamic_cast<UnitDesant*>(unit.get())) desant->releaseCreeps();
        eraseUnit(parties_[kPartyDefenders], unit.get());
        remove(unit.get());
    }
}

void GameBoard::refreshTargetsForTowers(float dt) {
    targetRefreshTimer_ += dt;
    if (targetRefreshTimer_ < targetRefreshInterval_) return;
    targetRefreshTimer_ -= targetRefreshInterval_;
    lockUnits();
    targetAssignment_.assign(parties_[kPartyCreeps], parties_[kPartyDefenders], targetRules_);
    targetAssignment_.assign(parties_[kPartyDefenders], parties_[kPartyCreeps], targetRules_);
    unlockUnits();
}

// --- the removal stages

bool GameBoard::isDeathUnit(Unit* unit) {
    return unit->getCurrentHealth() <= 0;
}

void GameBoard::dispatchDeathUnits() {
    // A unit is either in a party or dying, never both: the stages below move it from one
    // to the other. Dying units are therefore neither killed again nor arrived.
    killed_.clear();
    arrived_.clear();
    for (auto& [party, list] : parties_) {
        for (const IntrusivePtr<Unit>& unit : list) {
            if (isDeathUnit(unit.get()))
                killed_.push_back(unit);
            else if (unit->getMoveFinished() && isCreep(unit.get()))
                arrived_.push_back(unit);
        }
    }
    for (const IntrusivePtr<Unit>& unit : killed_) {
        if (!eraseUnit(parties_[kPartyCreeps], unit.get())) eraseUnit(parties_[kPartyDefenders], unit.get());
        preDeath(unit.get());
    }
    revived_.clear();
    for (const IntrusivePtr<Unit>& unit : dyingUnits_)
        if (unit->getCurrentHealth() > 0) revived_.push_back(unit);
    for (const IntrusivePtr<Unit>& unit : revived_) revive(unit);
    for (const IntrusivePtr<Unit>& unit : arrived_) {
        // One that left during the stages above (a bullet, a tower sold) is left alone.
        if (!eraseUnit(parties_[kPartyCreeps], unit.get()) &&
            !eraseUnit(parties_[kPartyDefenders], unit.get()))
            continue;
        remove(unit.get());
    }
    killed_.clear();
    arrived_.clear();
    revived_.clear();
}

void GameBoard::preDeath(Unit* unit) {
    IntrusivePtr<Unit> hold(unit);
    // Only creeps pay, and each pays once: one healed while dying and killed again does not.
    if (isCreep(unit) && paidKills_.insert(unit->getId()).second) {
        int gold = int(unit->getCost());
        addLevelScore(gold);
        boardReports().processAchievement("collect_gold", gold);
        boardReports().processAchievement("kill_enemies", 1);
    }
    if (gameLayer_) gameLayer_->onDeathUnit(unit);
    dropTargetsOn(unit, false);
    auto skill = std::find_if(activeSkillUnits_.begin(), activeSkillUnits_.end(),
                              [unit](const auto& entry) { return entry.first.get() == unit; });
    if (skill != activeSkillUnits_.end()) activeSkillUnits_.erase(skill);
    unit->capture_targets({});
    // A unit already dying by its own machine (a bullet that landed) is left to end that
    // death: stopping it would cut the death short before the board holds it.
    if (unit->current_state_id() != MachineUnit::kStateDeath) {
        unit->stop();
        unit->die();
    }
    dyingUnits_.push_back(hold);
}

void GameBoard::revive(const IntrusivePtr<Unit>& unit) {
    if (gameLayer_) gameLayer_->onDeathCanceled(unit.get());
    int party = isCreep(unit.get()) ? kPartyCreeps : kPartyDefenders;
    (lockCount_ > 0 ? pendingUnits_ : parties_)[party].push_back(unit);
    // Out of the dying list first: leaving the death state tells the board the death is
    // over, which must not take the unit off the map now.
    eraseUnit(dyingUnits_, unit.get());
    // A creep walks on from where it fell; any other unit starts its cycle again.
    unit->start(isCreep(unit.get()) ? MachineUnit::kStateMove : MachineUnit::kStateSleep);
}

void GameBoard::death(Unit* unit) {
    if (!containsUnit(dyingUnits_, unit)) return;
    IntrusivePtr<Unit> hold(unit);
    // A tower destroyed in battle gives its place back, unpaid.
    if (unit->getType() == kUnitTypeTower && mlTowersInfo::shared().isExist(unit->getName())) {
        removeTower(hold, false, true);
        return;
    }
    scoreUnit(hold);
    unit->stopAllLoopedSounds();
    removeObject(unit);
    unit->removeFromParent();
    eraseUnit(dyingUnits_, unit);
    unit->releaseHeldUnits();
}

void GameBoard::scoreUnit(const IntrusivePtr<Unit>& unit) {
    // A creep still dying when the game ends was scored then; its death adds nothing more.
    if (!isCreep(unit.get()) || !scoredKills_.insert(unit->getId()).second) return;
    finishParams_.score += getScoreForUnit(unit);
    writeGameScore(finishParams_.score);
}

void GameBoard::remove(Unit* unit) {
    if (!unit) return;
    IntrusivePtr<Unit> hold(unit);
    unit->stopAllLoopedSounds();
    int life = unit->getLifeCost();
    if (life > 0) {
        AudioEngine::shared().playEffect(macros::parse("##sound_gameplayerdamage##"));
        boardReports().processAchievement("skip_enemies", 1);
        subHealth(life);
    }
    removeObject(unit);
    dropTargetsOn(unit, true);
    unit->releaseHeldUnits();
}

void GameBoard::dropTargetsOn(const Unit* unit, bool wholeList) {
    // By index: telling a unit of its targets runs its machine, whose hooks may add units.
    for (auto& [party, list] : parties_) {
        for (size_t i = 0; i < list.size(); ++i) {
            IntrusivePtr<Unit> holder = list[i];
            if (wholeList) {
                const Unit::Targets& held = holder->targets();
                if (containsUnit(held, unit)) holder->capture_targets({});
            } else if (holder->get_target() == unit) {
                holder->capture_target(nullptr);
            }
        }
    }
}

void GameBoard::onKill(Unit* attacker, Unit* target) {
    if (target && isCreep(target) && countedKills_.insert(target->getId()).second) ++finishParams_.kills;
}

// --- the end of a wave and of the game

bool GameBoard::checkWaveFinished() {
    if (!someWaveFinished_ || isExistCreep(parties_[kPartyCreeps])) return false;
    if (gameLayer_) gameLayer_->onWaveFinished();
    return true;
}

bool GameBoard::checkGameFinished() {
    if (getHealth() > 0 || waitAfterLose_) {
        if (isExistCreep(parties_[kPartyCreeps]) || !allWavesDone_) return false;
    }
    finishGame();
    return true;
}

int GameBoard::computeStars(int health, const int thresholds[3]) {
    if (health < 1) return 0;
    int stars = 0;
    if (health >= thresholds[0]) stars = 1;
    if (health >= thresholds[1]) stars = 2;
    if (health >= thresholds[2]) stars = 3;
    return stars;
}

void GameBoard::finishGame() {
    if (gameFinished_) return;
    lockUnits();
    for (auto& [party, list] : parties_)
        for (size_t i = 0; i < list.size(); ++i) IntrusivePtr<Unit>(list[i])->stop();
    unlockUnits();

    const int health = getHealth();
    finishParams_.health = health;
    // The creeps killed on the last frames count although their death has not ended.
    const UnitList stillDying = dyingUnits_;
    for (const IntrusivePtr<Unit>& unit : stillDying) scoreUnit(unit);
    const int stars = computeStars(health, starThresholds_);
    finishParams_.stars = stars;

    if (health < 1) {
        boardReports().processAchievement("level_failed", 1);
    } else {
        UserData& data = UserData::shared();
        if (gameMode_ != kGameModeHard && gameMode_ != kGameModeMultiplayer) {
            data.level_complite(levelIndex_);
            data.level_setScoresByIndex(levelIndex_, stars);
        }
        bool normal = gameMode_ == kGameModeNormal;
        achieveOncePerLevel(normal ? "level_successfull" : "level_successfull_hard", levelIndex_);
        if (stars >= 3) {
            achieveOncePerLevel(normal ? "level_star3normal" : "level_star3hard", levelIndex_);
            achieveOncePerLevel("level_3star", levelIndex_);
        }
        // The level's result is a commit point of the player data.
        data.save();
    }

    dispatchLeaderboards();
    mlTowersInfo::shared().checkAvailabledTowers();
    if (gameLayer_) gameLayer_->onLevelFinished(FinishLevelParams(finishParams_));
    gameFinished_ = true;
    onFinishGame(health > 0);
}

void GameBoard::onFinishGame(bool victory) {
    if (gameLayer_) gameLayer_->onFinishGame(&finishParams_);
    event_levelFinished();
    finishObservers_.pushevent(finishParams_.stars > 0);
    online_onGameFinished(victory);
}

void GameBoard::event_levelFinished() {
    const int mode = gameMode_ == kGameModeNormal ? 1 : 2;
    const std::string flag =
        "GameBoard_event_levelFinished_flurry" + intToStr(levelIndex_) + "_mode_" + intToStr(mode);
    UserData& data = UserData::shared();
    const bool first = !data.get<bool>(flag, false);
    const int health = getHealth();

    ParamCollection params;
    // These thresholds are the report's own; the result itself is a victory above 0.
    params.set("event", health < 2 ? "Leve_lFailed" : "Level_Complete");
    params.set("level", intToStr(levelIndex_));
    params.set("mode", gameMode_ == kGameModeHard ? "hard" : "normal");
    params.set("stars", intToStr(finishParams_.stars));
    params.set("health", intToStr(health));
    params.set("gear", intToStr(levelGold()));
    params.set("leveltime", intToStr(int(double(eng::activeClock().wallSeconds()) - startTime_)));
    boardReports().logEvent(kAnalyticsFlurry | kAnalyticsFacebook | kAnalyticsFirebase | kAnalyticsAppsflyer,
                            params);
    if (first) {
        data.write(flag, true);
        params.set("event", "LevelFirstFinish");
        params.set("win", boolToStr(health > 1));
        boardReports().logEvent(kAnalyticsFlurry, params);
    }
    if (health > 1) boardReports().onLevelFinish(levelIndex_ + 1, first);
}
