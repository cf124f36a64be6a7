#pragma once
// A command file played in the battles of one run of the game (`redoubt --commands FILE`),
// as the runner plays it: each line at its time in battle seconds since the battle layer
// started the game, carried out through the board operations the menus and the head-up
// display use. A battle played again (a restart) starts the file again. A line that cannot
// be carried out is printed once on standard error with its line number and the reason;
// "speed FACTOR" sets the game's time scale.
#include <memory>
#include <string>

#include "board/battle_commands.h"

class GameLayer;

class BattleScript {
public:
    // Reads the file; null, with `error` naming the line or the problem, when it cannot.
    static std::unique_ptr<BattleScript> load(const std::string& path, std::string& error);
    explicit BattleScript(CommandFile file) : file_(std::move(file)) {}
    ~BattleScript();

    // Looks for a battle in every frame from now on.
    void install();
    // Carries out the commands due in the battle of this layer.
    void update(GameLayer* layer);
    size_t getCarriedOut() const { return carriedOut_; }

private:
    void refuse(int line, const std::string& text, const std::string& reason) const;

    CommandFile file_;
    uint64_t battle_ = 0;  // the object number of the layer being played
    size_t next_ = 0;
    size_t carriedOut_ = 0;
    bool installed_ = false;
};
