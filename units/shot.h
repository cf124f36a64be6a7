#pragma once
// What a shot launches when it is no direct hit: bullets or line traps.
#include "units/ml_effect.h"

class Unit;

// With a bullet name: one bullet per target, starting from the shooter's position plus the
// bullet table's offset for its facing, and added to the board. A sector shooter launches
// one bullet at its main target, so the sector is dealt once per shot. A bullet fired with
// a borrowed effect (`borrowed` not null) keeps that effect. False without a bullet name.
bool launchBullets(Unit& shooter, const mlEffect* borrowed);

// With a trap name: traps along the line toward every target, added to the board. False
// without a trap name.
bool layLineTraps(Unit& shooter);
