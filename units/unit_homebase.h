#pragma once
// The player's base on maps that show one: its health is the player's lives. Damage lowers
// the lives in proportion (ceil(health / maximum x lives at start)); the game does not end
// at 0 lives until the base has finished dying. Under automatic play the base ignores
// every health change.
#include <string>

#include "units/unit.h"

class UnitHomebase : public Unit {
public:
    static IntrusivePtr<UnitHomebase> create(UnitBoard* board, const std::string& folder,
                                             const std::string& file) {
        return createUnit<UnitHomebase>(board, folder, file);
    }

    bool init(UnitBoard* board, const std::string& folder, const std::string& file);
    void setGameBoard(UnitBoard* board) override;
    void setCurrentHealth(float value) override;
    void on_die() override;
    void on_die_finish() override;

    bool isDead() const { return dead_; }
    int getLivesShown() const { return livesShown_; }

private:
    bool dead_ = false;
    int livesAtStart_ = 0;
    int livesShown_ = 0;
    bool autoPlay_ = false;
};
