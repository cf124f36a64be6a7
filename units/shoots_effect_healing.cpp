/*
 * Plays a short healing animation as one action sequence: movement, fading and optional frames run
 * together, then the node removes itself. init reads the target's position once and keeps no
 * reference to the target, so the sparkle does not follow a unit that walks on.
 */
#include "units/shoots_effect_healing.h"

#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "units/unit.h"

namespace {
constexpr int kSparkleZOrder = 999;
constexpr int kSparkleFrames = 19;

// The sparkles' frame names: the prefix and a two-digit number, "hill_blue_0001.png" to
// "hill_blue_0019.png" and "hill_red0001.png" to "hill_red0019.png".
const char* framePrefix(const std::string& animation) {
    if (animation == "blue") return "healing.blue::hill_blue_00";
    if (animation == "red") return "healing.red::hill_red00";
    // Null makes init leave the frames out; the rise and the fade still run.
    return nullptr;
}
}  // namespace

bool ShootsEffectHealing::init(Unit* target, const std::string& image, const std::string& animation) {
    if (!target) return false;
    if (!image.empty()) setTexture(image);
    setAnchorPoint(eng::Vec2(0.5f, 0));
    setPosition(target->getPosition());
    setLocalZOrder(kSparkleZOrder);
    setOpacity(0);

    // The fades and the wait add up to 0.2 + 0.6 + 0.2 = 1 s, which is kDuration; change one and
    // the other must follow.
    eng::ActionList together{
        eng::Ease::inOut(eng::MoveBy::create(kDuration, eng::Vec2(0, 20)), 1),
        eng::Sequence::create(
            {eng::FadeIn::create(0.2f), eng::DelayTime::create(0.6f), eng::FadeOut::create(0.2f)}),
    };
    if (const char* prefix = framePrefix(animation)) {
        if (auto frames = EffectFrames::create(kDuration, effectFrames(prefix, 1, kSparkleFrames, 2)))
            together.push_back(frames);
    }
    runAction(eng::Sequence::create({eng::Spawn::create(std::move(together)), eng::RemoveSelf::create()}));
    return true;
}
