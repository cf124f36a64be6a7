/*
 * Turns a lane's name into its number and a number into the route's points.
 */
#include "units/triple_route.h"

RouteSubType strToRouteSubType(std::string_view text) {
    if (text == "main") return kRouteSubTypeMain;
    if (text == "left") return kRouteSubTypeLeft;
    if (text == "right") return kRouteSubTypeRight;
    return kRouteSubTypeRandom;
}

const TripleRoute::Points& TripleRoute::lane(RouteSubType subType) const {
    switch (subType) {
        case kRouteSubTypeLeft:
            return left;
        case kRouteSubTypeRight:
            return right;
        // Any other number, -1 for random included, gives the main lane; no lane is drawn here.
        default:
            return main;
    }
}
