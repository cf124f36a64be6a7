#pragma once
// A tower place on the map: where it is, whether it has been bought, its price, and its
// number in the level file. The battle layer draws it (battle_ui/tower_place.h); the
// headless layer keeps it as it is.
#include <vector>

#include "board/tower_place_def.h"
#include "engine/node.h"
#include "markup/intrusive_ptr.h"

class TowerPlace : public eng::Node {
public:
    // A click within this radius of the place (squeezed by "isometricValue") finds it.
    static constexpr float kClickRadius = 50;

    static IntrusivePtr<TowerPlace> create(const TowerPlaseDef& def) {
        IntrusivePtr<TowerPlace> place = eng::make<TowerPlace>();
        place->assign(def);
        return place;
    }

    virtual unsigned getCost() const { return cost_; }
    virtual void setCost(unsigned cost) { cost_ = cost; }
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    virtual bool getActive() const { return active_; }
    virtual void setActive(bool active) { active_ = active; }
    bool isOpponent() const { return opponent_; }
    // Marking and unmarking a place the player tapped; a plain place shows nothing.
    virtual void selected() {}
    virtual void unselected() {}
    // Whether a click at the point finds the place; `distance` receives the straight
    // distance from the place to the point.
    bool checkClick(const eng::Vec2& point, float& distance) const;

protected:
    void assign(const TowerPlaseDef& def) {
        setPosition(def.position);
        active_ = def.active;
        opponent_ = def.opponent;
        index_ = def.index;
    }

private:
    unsigned cost_ = 0;
    bool active_ = false;
    bool opponent_ = false;
    int index_ = -1;
};

// Among the places that answer a click at the point, the nearest one's position in the
// list (the earlier on a tie); -1 when none answers.
int nearestTowerPlace(const std::vector<IntrusivePtr<TowerPlace>>& places, const eng::Vec2& point);
