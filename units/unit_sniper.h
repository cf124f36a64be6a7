#pragma once
// A sniper: waits `delay` seconds, aims at one creep for `prepare` seconds (an aim mark
// sits on the creep), shoots it with its own effect, then cools down for `colling`
// seconds. A unit that starts moving while aiming drops its aim and waits again.
//
//   <sniper delay="1" prepare="0.5" colling="2" radius="300">
//       <aim_action value="..."/><aim type="sprite" .../><effects>...</effects>
//   </sniper>
#include "engine/action.h"
#include "engine/node.h"
#include "units/ml_effect.h"
#include "units/unit_skill.h"

class UnitSniper : public UnitSkill {
public:
    enum Phase : int { kWaiting = 0, kAiming = 1, kCooling = 2 };

    static IntrusivePtr<UnitSniper> create(const pugi::xml_node& node, Unit* unit);
    ~UnitSniper() override;
    bool init(const pugi::xml_node& node, Unit* unit) override;
    void update(float dt, Unit* unit) override;
    // A target is held and the aim or the cool-down runs.
    bool execution() const override { return target_ && phase_ != kWaiting; }

    int getPhase() const { return phase_; }
    Unit* getTarget() const { return target_.get(); }
    const mlEffect& getEffect() const { return effect_; }

private:
    void capture(Unit* unit);
    void shoot(Unit* unit);
    void releaseTarget();

    IntrusivePtr<Unit> target_;
    IntrusivePtr<eng::Action> aimAction_;
    IntrusivePtr<eng::Node> aim_;
    int phase_ = kWaiting;
    float timer_ = 0;
    float delay_ = 0;
    float prepare_ = 0;
    float colling_ = 0;
    float radius_ = 0;
    mlEffect effect_;
    bool direct_ = false;
    std::vector<IntrusivePtr<Unit>> candidates_;
};
