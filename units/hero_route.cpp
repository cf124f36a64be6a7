// How a hero finds its way over the lanes of the creep routes.
#include <cmath>

#include "markup/geometry.h"
#include "units/hero.h"
#include "units/route_helpers.h"

namespace {
// The loose limit applies only to the start of a walk, so a hero standing off the lane can still
// join it; the destination is held to the strict one.
constexpr float kLooseDistance = 200;
constexpr float kStrictDistance = 50;

// A linear scan that keeps the lower index on a tie. An empty lane also yields 0, so callers test
// for emptiness before indexing with the result.
std::size_t nearestIndex(const TripleRoute::Points& lane, const eng::Vec2& point) {
    std::size_t index = 0;
    float best = 9999;
    for (std::size_t i = 0; i < lane.size(); ++i) {
        float distance = lane[i].distance(point);
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

// Ranks paths rather than measuring them: one step of 10 counts 100, two steps of 5 count 50.
float squaredLength(const Hero::Route& path) {
    float sum = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        eng::Vec2 step = path[i] - path[i - 1];
        sum += step.x * step.x + step.y * step.y;
    }
    return sum;
}
}  // namespace

void Hero::checkRoute(const TripleRoute& lane, const eng::Vec2& from, const eng::Vec2& to, Route& out,
                      bool loose) {
    if (lane.main.empty()) return;
    if (!checkPointOnRoute(from, lane, loose ? kLooseDistance : kStrictDistance) ||
        !checkPointOnRoute(to, lane, kStrictDistance))
        return;
    // Both indexes are taken before the first push_back: findTwoRoute passes path.back() as `from`
    // and path as `out`, and growing the vector could invalidate that reference.
    const std::size_t a = nearestIndex(lane.main, from);
    const std::size_t b = nearestIndex(lane.main, to);
    // The loops below would add nothing here, and callers read an unchanged `out` as no way found.
    if (a == b) {
        out.push_back(lane.main[a]);
        return;
    }
    // The walk stops short of b: a = 2, b = 5 adds points 2, 3, 4, while a = 5, b = 2 adds 5, 4,
    // 3. The caller supplies the destination.
    if (b > a)
        for (std::size_t i = a; i < b; ++i) out.push_back(lane.main[i]);
    else
        for (std::size_t i = a; i > b; --i) out.push_back(lane.main[i]);
}

Hero::Route Hero::findOneRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& from,
                               const eng::Vec2& target) {
    Route route;
    for (const TripleRoute& lane : routes) {
        checkRoute(lane, from, target, route, true);
        if (!route.empty()) break;
    }
    return route;
}

Hero::Route Hero::findTwoRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& from,
                               const eng::Vec2& target) {
    // Lanes the hero can step onto, then lanes that reach the target (a lane may be both).
    std::vector<const TripleRoute*> lanes;
    Route probe;
    for (const TripleRoute& lane : routes) {
        probe.clear();
        if (!lane.main.empty()) checkRoute(lane, from, lane.main.front(), probe, true);
        if (!probe.empty()) lanes.push_back(&lane);
    }
    for (const TripleRoute& lane : routes) {
        probe.clear();
        if (!lane.main.empty()) checkRoute(lane, target, lane.main.front(), probe, false);
        if (!probe.empty()) lanes.push_back(&lane);
    }

    Route best;
    float bestLength = 0;
    for (const TripleRoute* start : lanes) {
        for (const eng::Vec2& point : start->main) {
            Route path;
            checkRoute(*start, from, point, path, true);
            if (path.empty()) continue;
            path.push_back(point);
            const std::size_t started = path.size();
            // path.back() is read anew for each lane, so a lane that extends the path moves the
            // start of the next check.
            for (const TripleRoute* next : lanes) checkRoute(*next, path.back(), target, path, false);
            if (path.size() == started) continue;
            // Equal lengths keep the path found first.
            float length = squaredLength(path);
            if (best.empty() || length < bestLength) {
                best = std::move(path);
                bestLength = length;
            }
        }
    }
    return best;
}

// The target goes in first, so the loop has a last point it cannot drop. From (0,0) with points
// (-10,0) and (20,0), the steps are (-10,0) and (30,0), opposite ways, so the first point goes.
void Hero::finalizateRoute(const eng::Vec2& from, const eng::Vec2& target, Route& route) {
    route.push_back(target);
    std::size_t first = 0;
    while (route.size() - first >= 2 &&
           std::fabs(getAngle(route[first] - from, route[first + 1] - route[first])) > 90)
        ++first;
    route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(first));
    route.insert(route.begin(), from);
}

bool Hero::moveTo(const eng::Vec2& target) {
    if (!gameBoard_) return false;
    const std::vector<TripleRoute>& routes = gameBoard_->getCreepsRoutes();
    // A path on one lane wins even where changing lanes would be shorter. Until a path is found,
    // the base position and the mover stay as they were.
    Route route = findOneRoute(routes, getPosition(), target);
    if (route.empty()) route = findTwoRoute(routes, getPosition(), target);
    if (route.empty()) return false;
    finalizateRoute(getPosition(), target, route);
    setBasePosition(target);
    mover_.setRoute(route);
    move();
    return true;
}
