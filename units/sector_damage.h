#pragma once
// Damage over a circular sector in front of a shooter.
//
// Every enemy of the shooter's party that the shooter may attack by type and layer, that
// lies inside its attack ellipse and inside its sector takes one hit from it, and the
// shooter's shot effect is shown from the shooter to it. Health, state, the map margin and
// the target count play no part: a sector hits everything in front, however many.
#include <vector>

#include "markup/intrusive_ptr.h"

class TargetRules;
class Unit;

// The enemies are party 2 for a creep shooter, party 1 for any other; the board passes
// them in.
void applyDamageBySector(Unit& shooter, const std::vector<IntrusivePtr<Unit>>& enemies,
                         const TargetRules& rules);
