#pragma once
// The air strike: three bombs dropped around a point, each exploding with the unit's sector
// damage and shaking the map, after which the strike removes itself.
//
// The definition places its bombs through the macros "airplane_bomb_posx1" ..
// "airplane_bomb_posy3" (set while it loads) and times them with its actions "1_bomb_move",
// "2_bomb_move", "3_bomb_move" and "3_place"; its event "run" starts its own actions. A bomb
// whose action is missing is skipped; without "3_place" the strike leaves after its last
// bomb.
#include <string>

#include "units/unit.h"

class Airbomb : public Unit {
public:
    static IntrusivePtr<Airbomb> create(UnitBoard* board, const std::string& folder, const std::string& file,
                                        const eng::Vec2& point) {
        return createAndInit<Airbomb>(board, folder, file, point);
    }

    bool init(UnitBoard* board, const std::string& folder, const std::string& file, const eng::Vec2& point);
    // One bomb: the unit's sector damage around the spot, then a shake.
    virtual void explosion(const eng::Vec2& spot);
    // The strike leaves the map.
    virtual void die();

    const eng::Vec2& getTargetPoint() const { return point_; }

    static constexpr int kBombs = 3;
    static constexpr float kSpread = 50;

private:
    // The duration of the named action; false when the definition has none.
    bool actionDuration(const std::string& name, float& duration) const;

    eng::Vec2 point_;
};
