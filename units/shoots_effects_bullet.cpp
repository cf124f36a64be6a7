/*
 * Shows a splash at a random point around the given one. init draws two random numbers, for x and
 * then for y, and runs the frames or, when there are none, a plain wait of the same length;
 * RemoveSelf comes last in both cases, so the node does not stay behind.
 */
#include "units/shoots_effects_bullet.h"

#include "engine/action.h"
#include "markup/log.h"
#include "markup/random.h"
#include "units/target_rules.h"

namespace {
constexpr float kSpreadX = 25;
constexpr float kSpreadY = 12;

// Uniform in [-1, 1].
float spread() {
    return randomUnit() * 2 - 1;
}

// A squeeze of 0 would throw the splash to infinity: it reads as 1.
float squeeze() {
    float iso = isometricValue();
    if (iso != 0) return iso;
    log_once("isometricValue is 0: splashes read it as 1");
    return 1;
}
}  // namespace

bool ShootsEffectsBullet::init(eng::Vec2 point) {
    float dx = spread() * kSpreadX;
    // Dividing widens the range: a squeeze of 0.5 allows 24 points up or down, a squeeze of 1
    // allows 12.
    float dy = spread() * kSpreadY / squeeze();
    setPosition(point + eng::Vec2(dx, dy));
    eng::ActionList steps;
    if (auto frames = EffectFrames::create(kDuration, effectFrames("splash::splash1_", 1, 11, 4)))
        steps.push_back(frames);
    else
        steps.push_back(eng::DelayTime::create(kDuration));
    steps.push_back(eng::RemoveSelf::create());
    runAction(eng::Sequence::create(std::move(steps)));
    return true;
}
