/*
 * Creates traps that carry their shooter's combat values, and works out where along the line of
 * fire they can lie.
 */
#include "units/line_trap.h"

#include <cmath>
#include <numbers>

#include "markup/geometry.h"
#include "markup/log.h"
#include "markup/random.h"

IntrusivePtr<Linetrap> Linetrap::create(UnitBoard* board, const std::string& trapName, Unit* shooter) {
    IntrusivePtr<Linetrap> trap = IntrusivePtr<Linetrap>::adopt(new Linetrap());
    if (!trap->init(board, trapName, shooter)) trap.reset();
    return trap;
}

bool Linetrap::init(UnitBoard* board, const std::string& trapName, Unit* shooter) {
    if (!Unit::init(board, "", trapName)) return false;
    if (shooter) {
        // Copied after the base init, so the shooter's values replace whatever that left; copyFrom
        // keeps the trap's own owner.
        damageBySector_ = shooter->getDamageBySector();
        allowTargets_ = shooter->getAllowTargets();
        effect_.copyFrom(shooter->getEffect());
    }
    return true;
}

void Linetrap::computePositions(const Unit& shooter, const Unit& target, std::vector<eng::Vec2>& out,
                                float segment) {
    float start = randomUnit() * segment;
    // Written as a negation so that NaN is turned away too.
    if (!(segment > 0)) {
        log_once("line trap %s: segment size %g lays no traps", shooter.getTrapName(), double(segment));
        return;
    }
    UnitBoard* board = shooter.getGameBoard();
    float theta =
        getDirectionByVector(target.getPosition() - shooter.getPosition()) * std::numbers::pi_v<float> / 180;
    eng::Vec2 step(segment * std::cos(theta), -segment * std::sin(theta));
    // Each distance is computed afresh: a running sum would stop growing with a small segment.
    for (int i = 1; start + float(i - 1) * segment < shooter.getRadius(); ++i) {
        eng::Vec2 point = shooter.getPosition() + step * float(i);
        if (board && board->checkPointOnRoute(point, kMaxDistanceToRoute, shooter.getUnitLayer()))
            out.push_back(point);
    }
}
