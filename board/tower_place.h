#pragma once
// A tower place on the map: where it is, whether it has been bought, and its number in the
// level file. The battle layer draws it; the headless layer keeps it as it is.
#include "board/tower_place_def.h"
#include "engine/node.h"
#include "markup/intrusive_ptr.h"

class TowerPlace : public eng::Node {
public:
    static IntrusivePtr<TowerPlace> create(const TowerPlaseDef& def) {
        IntrusivePtr<TowerPlace> place = eng::make<TowerPlace>();
        place->setPosition(def.position);
        place->active_ = def.active;
        place->opponent_ = def.opponent;
        place->index_ = def.index;
        return place;
    }

    bool getActive() const { return active_; }
    virtual void setActive(bool active) { active_ = active; }
    bool isOpponent() const { return opponent_; }
    int getIndex() const { return index_; }

private:
    bool active_ = false;
    bool opponent_ = false;
    int index_ = -1;
};
