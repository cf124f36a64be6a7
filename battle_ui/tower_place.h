#pragma once
// A tower place as the battle shows it.
//
// The board's place (board/tower_place.h) with a look: when "ini/gamescene/towerplace.xml"
// exists the place runs its events "activeSelf", "activeOpponent", "unactiveSelf" or
// "unactiveOpponent" by its two flags; otherwise an inactive place shows one frame and an
// active one pulses through fifteen, each place at its own pace (drawn from the game's one
// generator) so that places do not pulse together.
#include "board/tower_place.h"
#include "board/tower_place_def.h"
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "units/target_rules.h"  // checkRadiusByEllipse, the places' hit rule

class TowerPlaceView : public TowerPlace, public NodeExt {
public:
    static IntrusivePtr<TowerPlaceView> create(const TowerPlaseDef& def);
    bool init(const TowerPlaseDef& def);
    eng::Node* as_node_pointer() override { return this; }

    void setActive(bool active) override;
    // Rebuilds the look from the two flags.
    void changeView();
    bool isViewByEvents() const { return viewByEvents_; }
    // The tag of the pulse an active place plays on its view.
    static constexpr int kPulseActionTag = 0x51;
    eng::Sprite* getView() const { return view_.get(); }

protected:
    IntrusivePtr<eng::Sprite> view_;
    bool viewByEvents_ = false;
};
