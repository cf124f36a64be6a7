#pragma once
// Carries out the lines of a command file on a board, through the operations the tower
// menus and the head-up display use, so gold, prices and refusals are the game's.
//
// PLACE is a tower place's number in the level file. The field is the battle layer as the
// automatic player sees it (its places, the selection and the wave call). "speed" goes to
// the caller, which knows how its frames are timed; verbs the battle cannot carry out yet
// are refused with "VERB is not available yet in " + `where`.
#include <functional>
#include <string>

#include "board/auto_player.h"
#include "board/battle_commands.h"
#include "board/game_board.h"
#include "markup/intrusive_ptr.h"

class BattleCommandPlayer {
public:
    // Sets the game's speed to the factor (the text as written); false with a reason when it
    // cannot.
    using SpeedSetter = std::function<bool(const std::string& factor, std::string& reason)>;

    BattleCommandPlayer(GameBoard& board, AutoPlayerField& field, SpeedSetter speed, std::string where);

    // Carries out one command; false with `reason` set when it cannot be.
    bool execute(const BattleCommand& command, std::string& reason);
    // The tower built on the place with that number (or standing on it from the level file).
    IntrusivePtr<Unit> towerOnPlace(int index) const;
    // The number of the place the tower stands on; -1 when none.
    int towerPlace(const Unit& tower) const;

private:
    // build, upgrade, sell and dig.
    bool executeTowerCommand(const BattleCommand& command, std::string& reason);
    // "hero INDEX X Y": the board's hero at that place of its list walks toward the point.
    bool moveHero(const BattleCommand& command, std::string& reason);
    TowerPlace* findTowerPlace(int index) const;

    GameBoard& board_;
    AutoPlayerField& field_;
    SpeedSetter speed_;
    std::string where_;
};
