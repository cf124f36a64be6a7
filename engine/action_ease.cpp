/*
 * Bends the progress of an interval action. The inherited step turns elapsed time into t, and
 * update passes easeValue's result to the inner action's update. The inner action's own step is
 * not called, so the ease's clock alone decides when the run ends.
 */
#include "engine/action_ease.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOvershoot = 1.70158f;

// The parabolas meet at 1, since 2.75 squared is k. For t = 0.5 the second piece applies: t
// becomes about -0.0455 and the result is 0.015625 + 0.75 = 0.765625.
float bounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

EaseCurve opposite(EaseCurve c) {
    switch (c) {
        case EaseCurve::In:
            return EaseCurve::Out;
        case EaseCurve::Out:
            return EaseCurve::In;
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        case EaseCurve::BounceIn:
            return EaseCurve::BounceOut;
        case EaseCurve::BounceOut:
            return EaseCurve::BounceIn;
        // In-out curves are symmetric about their midpoint, so they serve both directions; Bezier
        // is mirrored through its parameters in Ease::reverse.
        default:
            return c;
    }
}
}  // namespace

float easeValue(EaseCurve curve, float t, const EaseParams& p) {
    switch (curve) {
        case EaseCurve::In:
            return std::pow(t, p.rate);
        case EaseCurve::Out:
            // Rate 0 has no reciprocal, so the curve then sits at its end throughout.
            return p.rate != 0 ? std::pow(t, 1 / p.rate) : 1.0f;
        case EaseCurve::InOut:
            return t < 0.5f ? std::pow(2 * t, p.rate) / 2 : 1 - std::pow(2 - 2 * t, p.rate) / 2;
        case EaseCurve::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case EaseCurve::SineOut:
            return std::sin(t * kPi / 2);
        case EaseCurve::SineInOut:
            return (1 - std::cos(t * kPi)) / 2;
        case EaseCurve::BackIn:
            // Negative early on: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((kOvershoot + 1) * t - kOvershoot);
        case EaseCurve::BackOut: {
            float u = t - 1;
            return 1 + u * u * ((kOvershoot + 1) * u + kOvershoot);
        }
        case EaseCurve::BackInOut: {
            constexpr float s = kOvershoot * 1.525f;
            // u runs from 0 to 2, so each half of the time covers one full unit of its curve.
            float u = 2 * t;
            if (u < 1) return u * u * ((s + 1) * u - s) / 2;
            u -= 2;
            return u * u * ((s + 1) * u + s) / 2 + 1;
        }
        case EaseCurve::BounceIn:
            return 1 - bounce(1 - t);
        case EaseCurve::BounceOut:
            return bounce(t);
        case EaseCurve::BounceInOut:
            return t < 0.5f ? (1 - bounce(1 - 2 * t)) / 2 : bounce(2 * t - 1) / 2 + 0.5f;
        case EaseCurve::Bezier: {
            float u = 1 - t;
            return u * u * u * p.p0 + 3 * u * u * t * p.p1 + 3 * u * t * t * p.p2 + t * t * t * p.p3;
        }
    }
    // Reached only by a value outside the enumerators; progress then stays linear.
    return t;
}

Ease::Ease(RefPtr<ActionInterval> inner, EaseCurve curve, EaseParams params)
    : ActionInterval(inner ? inner->getDuration() : 0),
      inner_(std::move(inner)),
      curve_(curve),
      params_(params) {}

RefPtr<Ease> Ease::create(RefPtr<ActionInterval> inner, EaseCurve curve, EaseParams params) {
    // The other methods use inner_ without a check, so a null action is refused here.
    if (!inner) return nullptr;
    return make<Ease>(std::move(inner), curve, params);
}

RefPtr<Action> Ease::clone() const {
    return create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(inner_->clone().get())), curve_,
                  params_);
}

RefPtr<Action> Ease::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    auto* interval = dynamic_cast<ActionInterval*>(r.get());
    // Also taken when the inner action has no reverse, as with MoveTo, because casting null gives
    // null.
    if (!interval) return nullptr;
    EaseParams p = params_;
    // Running backwards follows 1 - f(1 - t), which swaps the control values end for end: (0, 0.2,
    // 0.6, 1) becomes (0, 0.4, 0.8, 1).
    if (curve_ == EaseCurve::Bezier)
        p = {params_.rate, 1 - params_.p3, 1 - params_.p2, 1 - params_.p1, 1 - params_.p0};
    return create(RefPtr<ActionInterval>(interval), opposite(curve_), p);
}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Ease::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void Ease::update(float t) {
    // Back curves can pass values outside [0, 1]: at 1.088 a MoveBy of 100 stands at 108.8 before
    // settling.
    inner_->update(easeValue(curve_, t, params_));
}

}  // namespace eng
