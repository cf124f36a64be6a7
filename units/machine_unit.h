#pragma once
// The state machine every unit embeds: ten states, nine events, one shared countdown timer
// and the shooting cycle.
//
// Which transitions exist is data (each definition's `machine_unit` element). The shooting
// cycle definitions are expected to declare:
//   sleep -seetarget-> cocking -ready-> readyfire -charge-> charging -ready-> waittarget
//   readyfire -notarget-> waittarget -seetarget-> readyfire;  waittarget -relax->
//   relaxation -sleep-> sleep
// Moving units add their own move / stop / die transitions.
//
// Ready-fire fires at most one shot per frame on a fixed rhythm: the delay is added to the
// timer, so the remainder of a long frame carries over to the next shot.
#include <pugixml.hpp>

#include "units/machine_ext.h"

class Unit;

class MachineUnit : public MachineExt {
public:
    // Fixed numbers: other code compares them.
    enum StateId : int {
        kStateEnter = 1,
        kStateSleep = 2,
        kStateCocking = 3,
        kStateRelaxation = 4,
        kStateReadyFire = 5,
        kStateCharging = 6,
        kStateWaitTarget = 7,
        kStateMove = 8,
        kStateStop = 9,
        kStateDeath = 10,
    };
    enum EventId : int {
        kEventSeeTarget = 1,
        kEventReady = 2,
        kEventCharge = 3,
        kEventNoTarget = 4,
        kEventRelax = 5,
        kEventSleep = 6,
        kEventMove = 7,
        kEventStop = 8,
        kEventDie = 9,
    };

    MachineUnit();
    ~MachineUnit() override;

    // Builds the states, events and hooks and starts `sleep`; always true.
    bool init();
    // `process()`, then the current state's update with dt. Not virtual: the unit's node
    // update is another function of the same name.
    void update(float dt);

    // Pushes `seetarget` (a unit) or `notarget` (none), keeps the unit, processes at once.
    virtual void capture_target(Unit* target);
    virtual Unit* get_target() const { return target_; }

    // Push `move`, `stop` or `die` and process at once.
    void move();
    void stop();
    void die();

    // The current state's id, 0 when none.
    int current_state_id() const { return Machine::current_state_id(); }

    // --- hooks: nothing here; the unit supplies them. The float of the hooks other than
    // `on_readyfire` and the updates carries no meaning.
    virtual void on_shoot(unsigned index) {}
    virtual void on_sleep(float) {}
    virtual void on_cocking(float) {}
    virtual void on_relaxation(float) {}
    virtual void on_readyfire(float delay) {}
    virtual void on_charging(float) {}
    virtual void on_waittarget(float) {}
    virtual void on_move() {}
    virtual void on_stop() {}
    virtual void on_die() {}
    virtual void on_die_finish() {}
    virtual void on_enter() {}
    virtual void move_update(float dt) {}
    virtual void stop_update(float dt) {}
    virtual void die_update(float dt) {}
    virtual void enter_update(float dt) {}
    virtual void readyfire_update(float dt) {}

    void load_params(const pugi::xml_node& node) override;

    // --- parameters (seconds unless said otherwise)
    float getCockingDuration() const { return cockingDuration_; }
    float getRelaxationDuration() const { return relaxationDuration_; }
    float getChargingDuration() const { return chargingDuration_; }
    float getWaitTargetDuration() const { return waittargetDuration_; }
    float getReadyFireDelay() const { return readyfireDelay_; }
    void setReadyFireDelay(float seconds) { readyfireDelay_ = seconds; }
    bool getHaveTarget() const { return havetarget_; }
    int getChargeVolume() const { return chargeVolume_; }
    int getChargesLeft() const { return chargesLeft_; }
    void setChargesLeft(int charges) { chargesLeft_ = charges; }
    float getDeathDuration() const { return deathDuration_; }
    float getEnterDuration() const { return enterDuration_; }
    float getTimer() const { return timer_; }
    void setTimer(float seconds) { timer_ = seconds; }

protected:
    float cockingDuration_ = 0;
    float relaxationDuration_ = 0;
    float chargingDuration_ = 0;
    float waittargetDuration_ = 0;
    float readyfireDelay_ = 0;
    bool havetarget_ = true;
    int chargesLeft_ = 0;
    int chargeVolume_ = 0;
    float deathDuration_ = 0;
    float enterDuration_ = 0;
    float timer_ = 0;
    Unit* target_ = nullptr;

private:
    void activateEnter();
    void activateSleep();
    void activateCocking();
    void activateRelaxation();
    void activateReadyFire();
    void activateCharging();
    void activateWaitTarget();
    void activateMove();
    void activateStop();
    void activateDeath();
    void deactivateDeath();
    void updateEnter(float dt);
    void updateCocking(float dt);
    void updateRelaxation(float dt);
    void updateReadyFire(float dt);
    void updateCharging(float dt);
    void updateWaitTarget(float dt);
    void updateMove(float dt);
    void updateStop(float dt);
    void updateDeath(float dt);
};
