#pragma once
// A trap unit a shooter lays in a line toward its target instead of shooting.
//
// The trap is a unit built from the trap name (full path, empty folder) that takes over its
// shooter's sector damage, allowed targets and effect; what it does once laid is its
// definition's.
#include <string>
#include <vector>

#include "units/unit.h"

class Linetrap : public Unit {
public:
    // Points further from the route than this get no trap.
    static constexpr float kMaxDistanceToRoute = 20;

    static IntrusivePtr<Linetrap> create(UnitBoard* board, const std::string& trapName, Unit* shooter);

    bool init(UnitBoard* board, const std::string& trapName, Unit* shooter);

    // Points every `segment` along the line from the shooter toward the target, as far as
    // the shooter's radius, that lie on a main lane of the shooter's layer. The walk starts
    // a random part of a segment in, which only decides whether the last point is laid. A
    // segment of 0 or less lays nothing (the walk would never end).
    static void computePositions(const Unit& shooter, const Unit& target, std::vector<eng::Vec2>& out,
                                 float segment);
};
