// Building, upgrading and selling towers, and buying tower places.
//
// A tower is an ordinary unit of unit type tower in party 2; an upgrade replaces it by a new
// unit built from the next level's file. Prices and refunds come from the tower catalog;
// the money is the battle gold of the money counter.
#include <cstdio>

#include "board/board_reports.h"
#include "board/game_board.h"
#include "board/in_game_resources.h"
#include "board/score_counter.h"
#include "board/unit_list.h"
#include "engine/file_service.h"
#include "markup/audio_engine.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/values.h"
#include "units/ml_towers_info.h"
#include "units/unit.h"

namespace {
// A tap closer than this to a tower finds it.
constexpr float kTowerTapRadius = 10;
// A freshly built tower goes at minus its y; an upgraded one above the map's objects.
constexpr int kUpgradedTowerZOrder = 20;
// The health a new tower starts with.
constexpr float kNewTowerHealth = 100;

// The sounds are macros of "ini/sounds.xml", as the music names are.
constexpr const char* kSoundGameTowerBuy = "##sound_towerbuy##";
constexpr const char* kSoundGameTowerBuyCancel = "##sound_towerbuycancel##";
constexpr const char* kSoundGameTowerUpgrade = "##sound_towerupgrade##";
constexpr const char* kSoundGameTowerPlaceActivate = "##sound_towerplaceactivate##";

void playSound(const char* macro) {
    AudioEngine::shared().playEffect(macros::parse(macro));
}

std::string towerFile(const std::string& name, int level) {
    char file[256];
    std::snprintf(file, sizeof file, "%s%d.xml", name.c_str(), level);
    return file;
}
}  // namespace

bool GameBoard::spendGold(int cost, const std::string& reason) {
    ScoreCounter& counter = ScoreCounter::shared();
    // Money never goes below zero through a purchase.
    if (counter.getMoney(ScoreCounter::kBattleGold) < cost) return false;
    counter.subMoney(ScoreCounter::kBattleGold, cost, false, reason);
    return true;
}

void GameBoard::refundTower(const std::string& name, int level, int cost) {
    // The price was taken for a level whose file builds no unit: it goes back (nothing when
    // nothing was paid), and the place or the old tower stays as it was.
    log_once("tower %s: %s builds no unit; the price of %d is refunded", name, towerFile(name, level), cost);
    if (cost <= 0) return;
    ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, cost, false);
    finishParams_.goldInTowers -= cost;
}

IntrusivePtr<Unit> GameBoard::buildTower(const std::string& name, int level, Unit* previous) {
    loadInGameResources(name + intToStr(level));
    macros::set("unit_name", name);
    macros::set("tower_level", intToStr(level));
    const std::string folder = Unit::getFolderPath(kUnitTypeTower);
    const std::string file = towerFile(name, level);
    IntrusivePtr<Unit> tower;
    // A level without its file would be a blank unit that never shoots: it is no tower.
    if (eng::FileService::instance().exists(Unit::joinPath(folder, file))) {
        tower = IntrusivePtr<Unit>::adopt(new Unit());
        // Named before its file loads, so the catalog's prices and the laboratory's level
        // are found even when the file does not name the unit.
        tower->setName(name);
        if (!tower->init(this, folder, file, previous)) tower.reset();
    }
    macros::erase("unit_name");
    macros::erase("tower_level");
    if (tower) tower->setLevel(unsigned(level));
    return tower;
}

IntrusivePtr<Unit> GameBoard::createTower(const std::string& name, bool pay) {
    TowerPlace* place = gameLayer_ ? gameLayer_->getSelectedTowerPlaces() : nullptr;
    return place ? createTower(name, place, pay) : nullptr;
}

IntrusivePtr<Unit> GameBoard::createTower(const std::string& name, const eng::Vec2& point, bool pay) {
    TowerPlace* place = gameLayer_ ? gameLayer_->getTowerPlaceInLocation(point) : nullptr;
    return place ? createTower(name, place, pay) : nullptr;
}

IntrusivePtr<Unit> GameBoard::createTower(const std::string& name, TowerPlace* place, bool pay) {
    if (!place) return nullptr;
    IntrusivePtr<TowerPlace> keepPlace(place);
    int cost = pay ? int(mlTowersInfo::shared().getCost(name, 1)) : 0;
    if (pay) {
        if (!spendGold(cost, "game:buildtower:" + name)) {
            playSound(kSoundGameTowerBuyCancel);
            return nullptr;
        }
        finishParams_.goldInTowers += cost;
        playSound(kSoundGameTowerBuy);
        boardReports().processAchievement("spend_gold", cost);
        boardReports().processAchievement("build_tower", 1);
    }
    IntrusivePtr<Unit> tower = buildTower(name, 1, nullptr);
    if (!tower) {
        refundTower(name, 1, cost);
        return nullptr;
    }
    tower->setPosition(place->getPosition());
    tower->setCurrentHealth(kNewTowerHealth);
    towerPlaceIndices_[tower->getId()] = place->getIndex();
    addUnit(tower);
    online_onTowerWasCreated(tower.get(), place);
    if (gameLayer_) {
        gameLayer_->eraseTowerPlace(place);
        gameLayer_->onCreateUnit(tower.get());
    }
    event_towerBuild(place, tower.get());
    return tower;
}

IntrusivePtr<Unit> GameBoard::upgradeTower(IntrusivePtr<Unit> tower, bool ignoreLevelLimit, bool pay) {
    if (!tower) return nullptr;
    unsigned level = tower->getLevel();
    if (level >= tower->getMaxLevel()) return nullptr;
    if (!ignoreLevelLimit && level >= tower->getMaxLevelForLevel()) return nullptr;
    UnitList& defenders = parties_[kPartyDefenders];
    if (!containsUnit(defenders, tower.get())) return nullptr;
    const std::string name = tower->getName();
    int cost = pay ? int(mlTowersInfo::shared().getCost(name, level + 1)) : 0;
    if (pay) {
        if (!spendGold(cost, "game:upgradetower:" + name)) return nullptr;
        playSound(kSoundGameTowerUpgrade);
        if (level + 1 == tower->getMaxLevel()) boardReports().processAchievement("upgrade_towermax", 1);
        finishParams_.goldInTowers += cost;
        boardReports().processAchievement("tower_upgrade_" + name + intToStr(int(level)), 1);
    }
    IntrusivePtr<Unit> next = buildTower(name, int(level) + 1, tower.get());
    if (!next) {
        refundTower(name, int(level) + 1, cost);
        return nullptr;
    }
    next->setLevel(level + 1);
    next->setMaxLevel(tower->getMaxLevel());
    next->setMaxLevelForLevel(tower->getMaxLevelForLevel());
    next->setPosition(tower->getPosition());
    next->setId(tower->getId());
    // The replacement goes to the back of the target-assignment order. Upgrades come from
    // the interface between frames, so the list is not being walked.
    eraseUnit(defenders, tower.get());
    defenders.push_back(next);
    // Nobody keeps shooting the replaced tower, as nobody shoots a removed creep.
    dropTargetsOn(tower.get(), false);
    dropTargetsOn(tower.get(), true);
    if (gameLayer_) {
        gameLayer_->removeObject(tower.get());
        gameLayer_->addObject(next.get(), kUpgradedTowerZOrder);
    }
    event_towerUpgrade(tower.get());
    online_onTowerWasUpgraded(next.get());
    return next;
}

void GameBoard::removeTower(IntrusivePtr<Unit> tower, bool sell, bool fromDyingUnits) {
    if (!tower) return;
    UnitList& list = fromDyingUnits ? dyingUnits_ : parties_[kPartyDefenders];
    if (!eraseUnit(list, tower.get())) return;
    TowerPlaseDef def;
    def.position = tower->getPosition();
    def.active = true;
    def.opponent = false;
    auto index = towerPlaceIndices_.find(tower->getId());
    if (index != towerPlaceIndices_.end()) {
        def.index = index->second;
        towerPlaceIndices_.erase(index);
    }
    if (gameLayer_) gameLayer_->addTowerPlace(def);
    // A sold tower leaves every target list (a creep shooting towers kept shooting it).
    dropTargetsOn(tower.get(), false);
    dropTargetsOn(tower.get(), true);
    tower->stopAllLoopedSounds();
    tower->releaseHeldUnits();
    if (gameLayer_) gameLayer_->removeObject(tower.get());
    if (!sell) return;
    // Only the current level's price counts toward the refund, not the levels before it.
    int refund = int(mlTowersInfo::shared().getSellCost(tower->getName(), tower->getLevel()));
    ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, refund, false);
    finishParams_.goldInTowers -= refund;
    boardReports().processAchievement("collect_gold", refund);
    boardReports().processAchievement("sell_tower", 1);
    event_towerSell(tower.get());
    online_onTowerWasSelled(tower.get());
}

bool GameBoard::activateTowerPlace(IntrusivePtr<TowerPlace> place) {
    if (!place || place->getActive()) return false;
    // The dig menu offers a place only when the player can pay; a call from elsewhere is
    // checked here too, so the gold never goes below zero.
    if (!spendGold(mlTowersInfo::shared().getDigCost(), "game:dig")) return false;
    playSound(kSoundGameTowerPlaceActivate);
    place->setActive(true);
    return true;
}

IntrusivePtr<Unit> GameBoard::getTowerInLocation(const eng::Vec2& point) {
    IntrusivePtr<Unit> found;
    lockUnits();
    for (const IntrusivePtr<Unit>& unit : parties_[kPartyDefenders]) {
        if (unit->getType() != kUnitTypeTower) continue;
        if ((unit->getPosition() - point).lengthSquared() < kTowerTapRadius * kTowerTapRadius) {
            found = unit;
            break;
        }
    }
    unlockUnits();
    return found;
}

bool GameBoard::isTowerPlace(const eng::Vec2& point) const {
    return gameLayer_ && gameLayer_->getTowerPlaceInLocation(point);
}

int GameBoard::getTowerPlaceIndex(const Unit* tower) const {
    if (!tower) return -1;
    auto it = towerPlaceIndices_.find(tower->getId());
    return it == towerPlaceIndices_.end() ? -1 : it->second;
}

void GameBoard::sendTowerEvent(const char* event, Unit* tower) {
    ParamCollection params;
    params.set("event", event);
    params.set("tower", tower->getName());
    params.set("level", intToStr(int(tower->getLevel())));
    params.set("mode", gameMode_ == kGameModeHard ? "hard" : "normal");
    boardReports().logEvent(kAnalyticsFlurry, params);
}

void GameBoard::event_towerBuild(TowerPlace*, Unit* tower) {
    sendTowerEvent("TurretAtPlace", tower);
}

void GameBoard::event_towerUpgrade(Unit* tower) {
    sendTowerEvent("TurretUpgrade", tower);
}

void GameBoard::event_towerSell(Unit* tower) {
    sendTowerEvent("TurretSell", tower);
}
