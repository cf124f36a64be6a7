#include "board/auto_player.h"

#include <algorithm>
#include <limits>

#include "board/score_counter.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "units/ml_towers_info.h"
#include "units/unit.h"

namespace {

// A draw in [0, count); count must be above 0.
size_t pick(size_t count) {
    return size_t(nextRandom()) % count;
}

int battleGold() {
    return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

AutoPlayer::AutoPlayer(GameBoard& board, AutoPlayerField& field, bool immortal)
    : board_(board), field_(field), immortal_(immortal) {
    board_.setAutoPlayed(true);
}

void AutoPlayer::update(float dt) {
    // The first wave goes as soon as its icon is there, not at the next step.
    if (!firstWaveCalled_ && !board_.isGameFinished()) callWave();
    untilStep_ -= dt;
    if (untilStep_ > 0) return;
    untilStep_ += kStepInterval;
    step();
}

void AutoPlayer::step() {
    // The board decides the end; the player only reads it.
    if (board_.isGameFinished()) return;
    if (!goldAdded_) {
        goldAdded_ = true;
        ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, battleGold() / 2, false);
    }
    if (immortal_) board_.setHealth(kImmortalHealth);
    callWave();
    bool placeFree = false;
    for (const IntrusivePtr<TowerPlace>& place : field_.getTowerPlaces())
        if (place->getActive()) placeFree = true;
    if (placeFree)
        build();
    else
        upgrade();
}

void AutoPlayer::callWave() {
    const WaveIconClock* wave = field_.getWaitingWave();
    if (!wave) return;
    if (firstWaveCalled_ && !(wave->getElapsed() > wave->getTotal() * kWaveCallShare)) return;
    if (field_.callWave()) firstWaveCalled_ = true;
}

std::vector<std::string> AutoPlayer::buildableTowers() const {
    std::vector<std::string> all, out;
    mlTowersInfo& catalog = mlTowersInfo::shared();
    catalog.fetch(all);
    const std::vector<std::string>& excluded = field_.getExcludedTowers();
    for (const std::string& name : all) {
        if (!catalog.get_playable(name, true) || contains(excluded, name)) continue;
        if (UserData::shared().tower_upgradeLevel(name) < 1) continue;
        out.push_back(name);
    }
    return out;
}

std::string AutoPlayer::chooseTower() const {
    std::vector<std::string> names = buildableTowers();
    // Variety needs a third kind: with two or fewer any of them may follow any.
    if (names.size() >= 3) {
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [&](const std::string& n) { return n == lastTower_ || n == previousTower_; }),
            names.end());
    }
    if (names.empty()) return {};
    return names[pick(names.size())];
}

TowerPlace* AutoPlayer::choosePlace(const std::vector<TowerPlace*>& free) const {
    BoardLayer* layer = board_.getGameLayer();
    std::vector<eng::Node*> bases;
    if (layer) bases = layer->getDecorations("base_point");
    if (bases.empty()) return free[pick(free.size())];
    eng::Vec2 base = bases[pick(bases.size())]->getPosition();
    TowerPlace* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (TowerPlace* place : free) {
        eng::Vec2 d = place->getPosition() - base;
        float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = place;
        }
    }
    return nearest;
}

void AutoPlayer::build() {
    upgrading_ = false;
    if (towerToBuild_.empty()) towerToBuild_ = chooseTower();
    if (towerToBuild_.empty()) return;
    if (int(mlTowersInfo::shared().getCost(towerToBuild_, 1)) > battleGold()) return;
    std::vector<TowerPlace*> free;
    for (const IntrusivePtr<TowerPlace>& place : field_.getTowerPlaces())
        if (place->getActive()) free.push_back(place.get());
    TowerPlace* place = choosePlace(free);
    field_.selectTowerPlace(place);
    IntrusivePtr<Unit> tower = board_.createTower(towerToBuild_, place, true);
    field_.selectTowerPlace(nullptr);
    if (tower) {
        towers_.push_back(tower);
        previousTower_ = lastTower_;
        lastTower_ = towerToBuild_;
    }
    // A tower whose file builds nothing is not tried again and again.
    towerToBuild_.clear();
}

void AutoPlayer::upgrade() {
    upgrading_ = true;
    if (towers_.empty()) towers_.swap(upgraded_);
    if (towers_.empty()) return;
    size_t index = pick(towers_.size());
    IntrusivePtr<Unit> tower = towers_[index];
    unsigned level = tower->getLevel();
    // A tower at its top (or the laboratory's limit) leaves the passes: it would be picked
    // for ever and never go up.
    if (level >= tower->getMaxLevel() || level >= tower->getMaxLevelForLevel()) {
        towers_.erase(towers_.begin() + long(index));
        return;
    }
    if (int(mlTowersInfo::shared().getCost(tower->getName(), level + 1)) > battleGold()) return;
    IntrusivePtr<Unit> next = board_.upgradeTower(tower, false, true);
    if (!next) {
        // Not on the board any more (destroyed or sold): nothing to upgrade.
        towers_.erase(towers_.begin() + long(index));
        return;
    }
    towers_.erase(towers_.begin() + long(index));
    upgraded_.push_back(next);
}
