/*
 * Runs an air strike as a set of timers: init picks the drop spots, loads the unit with them, then
 * queues a delayed explosion per bomb and a delayed removal. The delays are the durations of the
 * definition's own actions, so blasts keep time with the bombs' moves. Both run later as actions
 * on the unit itself.
 */
#include "units/airbomb.h"

#include <algorithm>

#include "engine/action.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/values.h"

bool Airbomb::init(UnitBoard* board, const std::string& folder, const std::string& file,
                   const eng::Vec2& point) {
    point_ = point;
    eng::Vec2 spots[kBombs];
    std::vector<std::pair<std::string, std::string>> positions;
    for (int k = 0; k < kBombs; ++k) {
        spots[k] = point + eng::Vec2((randomUnit() * 2 - 1) * kSpread, (randomUnit() * 2 - 1) * kSpread);
        std::string index = std::to_string(k + 1);
        positions.emplace_back("airplane_bomb_posx" + index, floatToStr(spots[k].x));
        positions.emplace_back("airplane_bomb_posy" + index, floatToStr(spots[k].y));
    }
    {
        // The spots are chosen before Unit::init because the definition takes them from these
        // macros while it loads.
        macros::Temporal bombPositions(std::move(positions));
        if (!Unit::init(board, folder, file)) return false;
    }
    float last = 0;
    for (int k = 0; k < kBombs; ++k) {
        std::string name = std::to_string(k + 1) + "_bomb_move";
        float duration = 0;
        if (!actionDuration(name, duration)) {
            log_once("air strike without its action, bomb skipped: [%s] action=[%s]", joinPath(folder, file),
                     name);
            continue;
        }
        last = std::max(last, duration);
        eng::Vec2 spot = spots[k];
        runAction(eng::Sequence::create(
            {eng::DelayTime::create(duration), eng::CallFunc::create([this, spot] { explosion(spot); })}));
    }
    // A failed lookup leaves place untouched, so it stays at last, or 0 when no bomb was timed.
    float place = last;
    if (!actionDuration("3_place", place))
        log_once("air strike without its action, it leaves after its bombs: [%s] action=[3_place]",
                 joinPath(folder, file));
    runAction(
        eng::Sequence::create({eng::DelayTime::create(place), eng::CallFunc::create([this] { die(); })}));
    runUnitEvent("run");
    return true;
}

bool Airbomb::actionDuration(const std::string& name, float& duration) const {
    // Casting null gives null, so a missing action and one without a finite duration both return
    // false.
    auto* timed = dynamic_cast<eng::FiniteTimeAction*>(getAction(name));
    if (!timed) return false;
    duration = timed->getDuration();
    return true;
}

void Airbomb::explosion(const eng::Vec2& spot) {
    // The damage call takes only the unit, so the strike stands on the spot for that call and then
    // returns.
    eng::Vec2 position = getPosition();
    int z = getLocalZOrder();
    setPosition(spot);
    if (gameBoard_) gameBoard_->applyDamageBySector(this);
    setPosition(position);
    setLocalZOrder(z);
    if (gameBoard_) gameBoard_->shake(1);
}

void Airbomb::die() {
    removeFromParent();
}
