/*
 * Steps the mover while a flag set by the move callbacks is up.
 */
#include "units/unit_unstoppable.h"

void UnitUnstoppable::update(float dt) {
    // A finished move is not stepped even while the flag stands.
    if (walking_ && !getMoveFinished()) mover_.update(dt);
    Unit::update(dt);
}

void UnitUnstoppable::on_move() {
    walking_ = true;
    Unit::on_move();
}

void UnitUnstoppable::on_movefinish() {
    walking_ = false;
    Unit::on_movefinish();
}

void UnitUnstoppable::moveByRoute(const std::vector<eng::Vec2>& points) {
    Unit::moveByRoute(points);
    move();
}
