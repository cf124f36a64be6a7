/*
 * Walks the given list once and puts each unit through the type, layer, radius and sector tests in
 * that order. A unit that passes them all loses 1 through applyDamage, and then the shooter's
 * board, if it has one, is asked for the shot effect.
 */
#include "units/sector_damage.h"

#include "units/target_rules.h"
#include "units/unit.h"

void applyDamageBySector(Unit& shooter, const std::vector<IntrusivePtr<Unit>>& enemies,
                         const TargetRules& rules) {
    // Holds the shooter for the whole loop, since a hit may drop other references to it.
    IntrusivePtr<Unit> keep(&shooter);
    const eng::Vec2 center = shooter.getPosition();
    // By index, holding each victim: a hit may run skills that add units to the list.
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        IntrusivePtr<Unit> enemy = enemies[i];
        if (!enemy || enemy.get() == &shooter) continue;
        if (!TargetRules::checkTargetByUnitType(*enemy, shooter) ||
            !TargetRules::checkTargetByUnitLayer(*enemy, shooter))
            continue;
        if (!rules.checkTargetByRadius(*enemy, center, shooter.getRadius())) continue;
        if (!TargetRules::checkTargetBySector(*enemy, shooter)) continue;
        enemy->applyDamage(&shooter, 1);
        UnitBoard* board = shooter.getGameBoard();
        if (board && !shooter.getEffectOnShoot().empty())
            board->createEffect(&shooter, enemy.get(), shooter.getEffectOnShoot());
    }
}
