#include "units/bullet.h"

#include <algorithm>

#include "markup/geometry.h"
#include "markup/log.h"
#include "markup/random.h"
#include "markup/values.h"
#include "units/target_rules.h"

namespace {
// Spread of the flight duration around its base, in seconds.
constexpr float kDurationSpread = 0.2f;
constexpr float kDefaultDuration = 0.5f;
constexpr int kStuckZOrder = -10;

// Uniform in [-1, 1].
float randomSigned() {
    return randomUnit() * 2 - 1;
}
}  // namespace

IntrusivePtr<Bullet> Bullet::create(UnitBoard* board, const std::string& name, Unit* shooter, Unit* target,
                                    float rotation, const eng::Vec2& start) {
    IntrusivePtr<Bullet> bullet = IntrusivePtr<Bullet>::adopt(new Bullet());
    if (!bullet->init(board, name, shooter, target, rotation, start)) bullet.reset();
    return bullet;
}

Bullet::Bullet() : duration_(kDefaultDuration + randomSigned() * kDurationSpread) {}

bool Bullet::init(UnitBoard* board, const std::string& name, Unit* shooter, Unit* target, float rotation,
                  const eng::Vec2& start) {
    file_ = name;
    if (!Unit::init(board, "", name)) return false;
    shooter_ = shooter;
    bulletTarget_ = target;
    if (shooter) {
        damageBySector_ = shooter->getDamageBySector();
        allowTargets_ = shooter->getAllowTargets();
    }
    type_ = kUnitTypeSkill;
    if (target) {
        aimOffset_ = bodyPartOffset(*target);
        const ParamCollection& params = target->getParamCollection();
        if (params.isExist("random_bullet")) {
            eng::Vec2 spread = strToPoint(params.get("random_bullet"));
            float r1 = randomSigned();
            float r2 = randomSigned();
            aimOffset_ += eng::Vec2(r1 * spread.x * 0.5f, r2 * spread.y * 0.5f);
        }
    }
    startPosition_ = start;
    updateTargetPoint();
    prepare();
    setPosition(start);
    setRotation(rotation);
    if (turnOnAppear_) updateAngle(targetPoint_);
    updateZOrder();
    return true;
}

void Bullet::keepEffect(const mlEffect& effect) {
    effect_.copyFrom(effect);
    keepsEffect_ = true;
}

eng::Vec2 Bullet::bodyPartOffset(const Unit& unit) const {
    if (bodyPart_.empty()) return eng::Vec2();
    return strToPoint(unit.getParamCollection().get(bodyPart_));
}

void Bullet::updateTargetPoint() {
    if (!bulletTarget_) return;
    if (targetPoint_ == eng::Vec2() || steering_) targetPoint_ = bulletTarget_->getPosition() + aimOffset_;
}

void Bullet::prepare() {
    if (trajectory_ != kTrajectoryParabolic) return;
    if (parabolicHeight_ == 0) parabolicHeight_ = kDefaultParabolicHeight;
    elapsed_ = 0;
}

// --- flight

void Bullet::readyfire_update(float dt) {
    eng::Vec2 position = computePosition(dt);
    if (current_state_id() == kStateDeath) return;
    turn(position);
    setPosition(position);
    updateZOrder();
}

eng::Vec2 Bullet::computePosition(float dt) {
    updateTargetPoint();
    switch (trajectory_) {
        case kTrajectoryLine:
            return computePositionLine(dt);
        case kTrajectoryParabolic:
            return computePositionParabolic(dt);
        default:
            return getPosition();
    }
}

eng::Vec2 Bullet::computePositionLine(float dt) {
    const eng::Vec2 position = getPosition();
    const eng::Vec2 toTarget = targetPoint_ - position;
    const float remaining = toTarget.length();
    float step = getMover().getVelocity() * dt;
    if (getMover().getVelocity() <= 0) {
        // It would never arrive: it covers the whole way in this frame instead.
        log_once("bullet %s: velocity %g never reaches the target, it lands in one frame", file_,
                 double(getMover().getVelocity()));
        step = remaining;
    }
    // The last step lands on the point itself, so a radius of 0 still finds it.
    eng::Vec2 next = step >= remaining ? targetPoint_ : position + toTarget * (step / remaining);
    float trigger = triggerRadius_ < 0 ? radius_ : triggerRadius_;
    if (checkRadiusByEllipse(next, targetPoint_, trigger)) arrive(next);
    return next;
}

eng::Vec2 Bullet::computePositionParabolic(float dt) {
    elapsed_ += dt;
    float k = 1;
    if (duration_ > 0) {
        k = std::min(elapsed_ / duration_, 1.0f);
    } else {
        log_once("bullet %s: flight duration %g never ends, it lands in one frame", file_, double(duration_));
    }
    float arc = 1 - (2 * k - 1) * (2 * k - 1);
    eng::Vec2 next(startPosition_.x + (targetPoint_.x - startPosition_.x) * k,
                   startPosition_.y + (targetPoint_.y - startPosition_.y) * k + arc * parabolicHeight_);
    if (k >= 1) arrive(next);
    return next;
}

void Bullet::arrive(const eng::Vec2& point) {
    setPosition(point);
    push_event(kEventDie);
    process();
}

void Bullet::turn(const eng::Vec2& point) {
    if (!bulletTarget_) return;
    if (trajectory_ != kTrajectoryLine && trajectory_ != kTrajectoryParabolic) return;
    if (point == getPosition()) return;
    setRotation(getDirectionByVector(point - getPosition()));
}

void Bullet::updateAngle(const eng::Vec2& point) {
    if (point == getPosition()) return;
    setRotation(getDirectionByVector(point - getPosition()));
}

void Bullet::updateZOrder() {
    float base = unitLayer_ == kUnitLayerSky ? 9000.0f : -getPosition().y;
    setLocalZOrder(static_cast<int>(base) + additionalZOrder_);
}

// --- impact and leaving

void Bullet::on_die() {
    if (!shooter_ || !bulletTarget_) return;
    IntrusivePtr<Bullet> self(this);
    IntrusivePtr<Unit> target = bulletTarget_;
    eng::Vec2 hitPoint = target->getPosition() + bodyPartOffset(*target);
    float distance = getPosition().distance(hitPoint);
    // A shot fired with a borrowed effect keeps it; any other takes the shooter's as it is now.
    if (!keepsEffect_) effect_.copyFrom(shooter_->getEffect());
    // A bullet that lands too far from a target that moved away deals nothing; its death
    // state still plays out.
    if (!(distance < radius_) && !damageBySector_) return;
    type_ = shooter_->getType();
    applyDamageToTarget(target.get());
    Unit::on_die();
    if (stuck_) stickTo(*target);
    shooter_.reset();
    bulletTarget_.reset();
}

void Bullet::stickTo(Unit& target) {
    eng::Node* holder = target.getChildByName("bullet_node");
    if (!holder) holder = &target;
    eng::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    IntrusivePtr<Bullet> self(this);
    if (getParent()) removeFromParent(false);
    setPosition(holder->convertToNodeSpace(world));
    holder->addChild(this, kStuckZOrder);
}

void Bullet::on_die_finish() {
    IntrusivePtr<Bullet> self(this);
    runUnitEvent("on_die_finish");
    // Hit or miss, the bullet is done: it leaves its party and the map, paying nothing.
    // (A missed bullet never went through the board's death stages and stayed in its party
    // for the rest of the battle.)
    if (leftBoard_) return;
    leftBoard_ = true;
    shooter_.reset();
    bulletTarget_.reset();
    // Off the board no refresh drops the targets it was handed while it lay there; a target
    // whose damager is this bullet would hold it, and it the target, for ever.
    targets_.clear();
    target_ = nullptr;
    currentDamager_.reset();
    if (gameBoard_) gameBoard_->removeBullet(this);
}

void Bullet::clear() {
    shooter_.reset();
    bulletTarget_.reset();
    Unit::clear();
}

bool Bullet::setProperty(const std::string& name, const std::string& value) {
    if (name == "trajectory") {
        if (value == "line")
            trajectory_ = kTrajectoryLine;
        else if (value == "parabolic")
            trajectory_ = kTrajectoryParabolic;
    } else if (name == "parabolicheight") {
        parabolicHeight_ = strToFloat(value);
    } else if (name == "steering") {
        steering_ = strToBool(value);
    } else if (name == "bodypart") {
        bodyPart_ = value;
    } else if (name == "parabolic_duration") {
        duration_ = strToFloat(value) + randomSigned() * kDurationSpread;
    } else if (name == "stuck") {
        stuck_ = strToBool(value);
    } else if (name == "trigger_radius") {
        triggerRadius_ = strToFloat(value);
    } else if (name == "turn_on_appear") {
        turnOnAppear_ = strToBool(value);
    } else {
        return Unit::setProperty(name, value);
    }
    return true;
}
