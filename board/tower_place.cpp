/*
 * Finds the tower place a click belongs to: an ellipse test decides whether a place answers, and
 * straight distance ranks those that do.
 */
#include "board/tower_place.h"

#include "units/target_rules.h"

bool TowerPlace::checkClick(const eng::Vec2& point, float& distance) const {
    // Filled in even when the click misses, so the return value must be checked too.
    distance = getPosition().distance(point);
    return checkRadiusByEllipse(point, getPosition(), kClickRadius);
}

int nearestTowerPlace(const std::vector<IntrusivePtr<TowerPlace>>& places, const eng::Vec2& point) {
    int best = -1;
    float bestDistance = 999999;
    for (size_t i = 0; i < places.size(); ++i) {
        float distance = 0;
        // The strict comparison keeps the earlier place on a tie.
        if (places[i]->checkClick(point, distance) && distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}
