#pragma once
// One creep route: three lanes side by side (main, left and right) on one unit layer.
//
// Creeps name a route by its position in the board's route list and a lane by
// `RouteSubType`. The left and right lanes may be empty.
#include <string_view>
#include <vector>

#include "engine/types.h"

// Which lane of a route a creep follows. The numbers are stored in level files and the
// duel protocol; the unit keeps its lane as the same plain integer.
using RouteSubType = int;
inline constexpr RouteSubType kRouteSubTypeRandom = -1;  // one of the route's lanes, drawn when the creep is made
inline constexpr RouteSubType kRouteSubTypeMain = 0;
inline constexpr RouteSubType kRouteSubTypeLeft = 1;
inline constexpr RouteSubType kRouteSubTypeRight = 2;

// "random" and "-1" give random, "main" 0, "left" 1, "right" 2; any other text random.
RouteSubType strToRouteSubType(std::string_view text);

struct TripleRoute {
    using Points = std::vector<eng::Vec2>;

    int type = 1;  // unit layer bits: 1 earth, 2 sky, 4 sea, 7 any
    bool onlyForHero = false;
    Points main;
    Points left;
    Points right;

    // The lane of `subType`; the main lane for random.
    const Points& lane(RouteSubType subType) const;
};
