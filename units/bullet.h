#pragma once
// A projectile: a unit that flies from its shooter to a point at the target and hits on
// arrival.
//
// Its definition (named by full path, empty folder) is a unit file whose machine must reach
// `readyfire`, where the flight runs, and map `die` to its death state. Flight is a straight
// line at the unit's `velocity` or a parabola over a duration of about 0.3 to 0.7 seconds.
// A plain bullet flies to where the target was when it was fired (plus the aim offset of
// the target's body part); a steering one follows the target. Arriving, it enters its death
// state; it hits when it landed within its radius of the target (or deals sector damage),
// with a copy of the shooter's effect at that moment and itself as the attacker, so the
// shooter's rage does not multiply a bullet's damage. A miss deals nothing.
//
// Hit or miss, when its death state ends the bullet leaves the board without gold, score
// or life cost. A flight that could never end (velocity 0 or less, a parabolic duration of
// 0 or less) is logged once and lands in one frame.
//
// Definition properties, besides the unit's: trajectory "line" | "parabolic",
// parabolicheight (0: 200), steering, bodypart, parabolic_duration, stuck, trigger_radius
// (negative: the bullet's radius), turn_on_appear.
#include <string>

#include "units/unit.h"

class Bullet : public Unit {
public:
    enum Trajectory : int { kTrajectoryLine = 0, kTrajectoryParabolic = 1 };
    // Height of an arc whose definition gives none.
    static constexpr float kDefaultParabolicHeight = 200;

    static IntrusivePtr<Bullet> create(UnitBoard* board, const std::string& name, Unit* shooter, Unit* target,
                                       float rotation, const eng::Vec2& start);

    Bullet();

    bool init(UnitBoard* board, const std::string& name, Unit* shooter, Unit* target, float rotation,
              const eng::Vec2& start);

    // The bullet hits with this effect instead of its shooter's at impact (a shot fired with
    // a borrowed effect).
    void keepEffect(const mlEffect& effect);

    // The position after this frame's flight; landing starts the death state.
    eng::Vec2 computePosition(float dt);
    eng::Vec2 computePositionLine(float dt);
    eng::Vec2 computePositionParabolic(float dt);
    // The target point follows the target while it is unset or the bullet steers.
    void updateTargetPoint();
    void prepare();
    using Unit::turn;
    // Faces the direction of travel toward `point`.
    void turn(const eng::Vec2& point);
    // Faces `point`.
    void updateAngle(const eng::Vec2& point);

    void readyfire_update(float dt) override;
    void on_shoot(unsigned) override {}
    void on_die() override;
    void on_die_finish() override;
    void clear() override;
    using Unit::setProperty;
    bool setProperty(const std::string& name, const std::string& value) override;

    Unit* getShooter() const { return shooter_.get(); }
    Unit* getTarget() const { return bulletTarget_.get(); }
    int getTrajectory() const { return trajectory_; }
    const eng::Vec2& getTargetPoint() const { return targetPoint_; }
    const eng::Vec2& getAimOffset() const { return aimOffset_; }
    const eng::Vec2& getStartPosition() const { return startPosition_; }
    float getParabolicHeight() const { return parabolicHeight_; }
    float getDuration() const { return duration_; }
    bool getSteering() const { return steering_; }
    bool getStuck() const { return stuck_; }

private:
    // The offset named by the body part on `unit`, or (0, 0).
    eng::Vec2 bodyPartOffset(const Unit& unit) const;
    // Lands at `point`: its death state starts at once.
    void arrive(const eng::Vec2& point);
    void stickTo(Unit& target);
    void updateZOrder();

    std::string bodyPart_;
    int trajectory_ = kTrajectoryLine;
    IntrusivePtr<Unit> shooter_;
    IntrusivePtr<Unit> bulletTarget_;
    eng::Vec2 startPosition_;
    eng::Vec2 targetPoint_;
    eng::Vec2 aimOffset_;
    bool steering_ = false;
    bool stuck_ = false;
    float triggerRadius_ = -1;
    bool turnOnAppear_ = false;
    float parabolicHeight_ = 0;
    float elapsed_ = 0;
    float duration_;
    bool keepsEffect_ = false;
    std::string file_;
    bool leftBoard_ = false;
};
