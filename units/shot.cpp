/*
 * Turns one shot into new units on the board: bullets sent at the shooter's targets, or traps laid
 * along the lines to them. Both functions answer whether the shooter's definition names such a
 * weapon, not whether anything was created. `Unit::on_shoot` relies on that: it tries bullets
 * first, then traps, and deals direct damage only when both answer false.
 */
#include "units/shot.h"

#include <vector>

#include "units/bullet.h"
#include "units/line_trap.h"

bool launchBullets(Unit& shooter, const mlEffect* borrowed) {
    if (shooter.getBulletName().empty()) return false;
    UnitBoard* board = shooter.getGameBoard();
    // A missing table entry counts as all zeros.
    Unit::BulletParams params;
    // The key is compared exactly, so a facing of 45 finds the entry read for angle 45 and no
    // neighbouring one.
    auto entry = shooter.getBulletParams().find(float(shooter.getMover().getCurrentAngle()));
    if (entry != shooter.getBulletParams().end()) params = entry->second;
    // Copied: adding a bullet to the board may run code that changes the shooter's targets.
    Unit::Targets targets = shooter.targets();
    if (shooter.getDamageBySector() && targets.size() > 1) targets.resize(1);
    for (const IntrusivePtr<Unit>& target : targets) {
        IntrusivePtr<Bullet> bullet = Bullet::create(board, shooter.getBulletName(), &shooter, target.get(),
                                                     params.rotation, shooter.getPosition() + params.offset);
        // A bullet that cannot be made costs this target its hit; the result stays true, so no
        // direct hit replaces it.
        if (!bullet) continue;
        if (borrowed) bullet->keepEffect(*borrowed);
        if (board) board->addUnit(IntrusivePtr<Unit>(bullet.get()));
    }
    return true;
}

bool layLineTraps(Unit& shooter) {
    if (shooter.getTrapName().empty()) return false;
    UnitBoard* board = shooter.getGameBoard();
    // A copy here too: a trap added to the board may change the shooter's list during the walk.
    Unit::Targets targets = shooter.targets();
    std::vector<eng::Vec2> points;
    for (const IntrusivePtr<Unit>& target : targets) {
        if (!target) continue;
        // One buffer serves every target, so the previous line's points are dropped first.
        points.clear();
        Linetrap::computePositions(shooter, *target, points, shooter.getTrapSegmentSize());
        for (const eng::Vec2& point : points) {
            IntrusivePtr<Linetrap> trap = Linetrap::create(board, shooter.getTrapName(), &shooter);
            if (!trap) continue;
            trap->setPosition(point);
            if (board) board->addUnit(IntrusivePtr<Unit>(trap.get()));
        }
    }
    return true;
}
