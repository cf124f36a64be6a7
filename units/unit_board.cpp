/*
 * Default answers for boards without skill units: no routes, no skill levels, and placement
 * forwarded to createActiveSkillUnit.
 */
#include "units/unit_board.h"

#include "units/unit.h"

const std::vector<TripleRoute>& UnitBoard::getCreepsRoutes() const {
    // Static because the caller receives a reference that must outlive the call.
    static const std::vector<TripleRoute> none;
    return none;
}

bool UnitBoard::getSkillLevel(const std::string&, int, int& count, float& lifetime) const {
    count = 1;
    lifetime = 0;
    return false;
}

IntrusivePtr<Unit> UnitBoard::placeSkillUnits(const std::string& name, const eng::Vec2& point, float lifetime,
                                              int count) {
    return createActiveSkillUnit(name, point, lifetime, count);
}
