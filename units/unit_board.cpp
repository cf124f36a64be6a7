#include "units/unit_board.h"

const std::vector<TripleRoute>& UnitBoard::getCreepsRoutes() const {
    static const std::vector<TripleRoute> none;
    return none;
}

bool UnitBoard::getSkillLevel(const std::string&, int, int& count, float& lifetime) const {
    count = 1;
    lifetime = 0;
    return false;
}
