/*
 * Carries out one parsed command at a time and explains a refusal in `reason`. `execute` picks the
 * operation by verb and passes the tower verbs and the hero verb to their own methods. Arguments
 * are read by index, so a command must already carry as many as its verb uses. Place numbers and
 * coordinates arrive as text and are parsed before the board is asked to act. A place number leads
 * to the place itself for building and digging, and to the tower standing there for upgrading and
 * selling.
 */
#include "board/battle_command_player.h"

#include "board/score_counter.h"
#include "board/strict_numbers.h"
#include "markup/values.h"
#include "units/hero.h"
#include "units/ml_towers_info.h"
#include "units/unit.h"
#include "units/unit_types.h"

// The board and the field are kept by reference and must outlive this object.
BattleCommandPlayer::BattleCommandPlayer(GameBoard& board, AutoPlayerField& field, SpeedSetter speed,
                                         std::string where)
    : board_(board), field_(field), speed_(std::move(speed)), where_(std::move(where)) {}

// Compares the place's own number, not its position in the list, because the list loses places as
// they are built on. Null therefore means either an unknown number or a place already taken.
TowerPlace* BattleCommandPlayer::findTowerPlace(int index) const {
    for (const auto& place : field_.getTowerPlaces())
        if (place->getIndex() == index) return place.get();
    return nullptr;
}

bool BattleCommandPlayer::execute(const BattleCommand& command, std::string& reason) {
    switch (command.verb) {
        case BattleCommand::Verb::kWave:
            if (field_.callWave()) return true;
            reason = "no wave is waiting to be called";
            return false;
        case BattleCommand::Verb::kSpeed:
            return speed_ && speed_(command.args[0], reason);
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
            if (board_.createBonusItem(eng::Vec2(float(*x), float(*y)), command.args[0])) return true;
            reason = "no route for " + command.args[0] + " lies within the distance to road of " +
                     command.args[1] + " " + command.args[2];
            return false;
        }
        // Any verb without a case above ends here as a refusal, so a new verb needs its own case
        // before it does anything.
        default:
            reason = std::string(verbName(command.verb)) + " is not available yet in " + where_;
            return false;
    }
}

// The tower commands call the board as the tower menus do, so the gold, the laboratory's
// level limit and the refusals are the game's.
bool BattleCommandPlayer::executeTowerCommand(const BattleCommand& command, std::string& reason) {
    auto index = readStrictInt(command.args[0]);
    if (!index) {
        reason = "the place " + command.args[0] + " is not a whole number";
        return false;
    }
    const std::string where = "place " + command.args[0];
    // Taken before the board acts and used only in the refusal texts; the board operations decide
    // for themselves whether the gold is enough.
    const int gold = ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
    switch (command.verb) {
        case BattleCommand::Verb::kBuild: {
            const std::string& name = command.args[1];
            TowerPlace* place = findTowerPlace(*index);
            if (!place) {
                reason = "no free " + where;
                return false;
            }
            // Checked before building, so that an unknown name gets its own message and not the
            // one about the price.
            if (!mlTowersInfo::shared().isExist(name)) {
                reason = "no tower " + name + " in the catalog";
                return false;
            }
            // This createTower call is given no place, so the selection has to be set first. It is
            // cleared on success and on failure alike, so that no place stays selected after the
            // command.
            field_.selectTowerPlace(place);
            bool built = bool(board_.createTower(name, true));
            field_.selectTowerPlace(nullptr);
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
                board_.removeTower(tower, true, false);
                return true;
            }
            if (board_.upgradeTower(tower, false, true)) return true;
            // The upgrade has already been refused; these tests only choose the message. The
            // tower's own top level is tested first, so a tower at both limits is reported as
            // being at its highest. At level 3 with a top of 5 and a laboratory limit of 3, the
            // second message is given; at level 2 with the same limits, the cost of level 3 is.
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
            TowerPlace* place = findTowerPlace(*index);
            // Only an inactive place can be dug, so an active one is refused like a missing one.
            if (!place || place->getActive()) {
                reason = "no " + where + " to dig";
                return false;
            }
            if (board_.activateTowerPlace(place)) return true;
            reason = "digging costs " + intToStr(mlTowersInfo::shared().getDigCost()) + ", the gold is " +
                     intToStr(gold);
            return false;
        }
        default:
            return false;
    }
}

// Works out the place of each defending tower in turn and returns the first that matches, so
// towers from the level file are found as well as built ones. Null when no tower matches.
IntrusivePtr<Unit> BattleCommandPlayer::towerOnPlace(int index) const {
    for (const IntrusivePtr<Unit>& unit : board_.getParty(GameBoard::kPartyDefenders))
        if (unit->getType() == kUnitTypeTower && towerPlace(*unit) == index) return unit;
    return nullptr;
}

int BattleCommandPlayer::towerPlace(const Unit& tower) const {
    int index = board_.getTowerPlaceIndex(&tower);
    if (index >= 0) return index;
    // A tower of the level file stands on a place without having been built there.
    int found = nearestTowerPlace(field_.getTowerPlaces(), tower.getPosition());
    // nearestTowerPlace gives a position in the list, which is turned into the place's own number:
    // position 2 holding a place numbered 7 returns 7. A negative position means that no place was
    // found.
    return found < 0 ? -1 : field_.getTowerPlaces()[size_t(found)]->getIndex();
}

bool BattleCommandPlayer::moveHero(const BattleCommand& command, std::string& reason) {
    auto index = readStrictUnsigned(command.args[0]);
    auto x = readStrictReal(command.args[1]);
    auto y = readStrictReal(command.args[2]);
    if (!x || !y) {
        reason = "the point " + command.args[1] + " " + command.args[2] + " is not two numbers";
        return false;
    }
    const auto& heroes = board_.getHeroes();
    // The index is compared with the list's size before it is used: with two heroes, 0 and 1 pass
    // and 2 does not. Text that is not an unsigned number, an index past the end and a unit that
    // is not a `Hero` all give null and share one message.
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
