#pragma once
// Eases: an action whose progress is bent by a curve f, so the inner action sees f(t).
//
// Curves (t in [0, 1]; every curve has f(0) = 0 and f(1) = 1):
// - In(rate):     f = t^rate                      e.g. rate 2 is at 0.25 when t = 0.5
// - Out(rate):    f = t^(1/rate)
// - InOut(rate):  f = (2t)^rate / 2 for t < 0.5, else 1 - (2 - 2t)^rate / 2
// - SineIn:       f = 1 - cos(t * pi / 2)
// - SineOut:      f = sin(t * pi / 2)
// - SineInOut:    f = (1 - cos(t * pi)) / 2
// - BackIn:       f = t^2 ((s + 1) t - s) with the overshoot s = 1.70158 (dips below 0)
// - BackOut:      f = 1 + u^2 ((s + 1) u + s) with u = t - 1 (overshoots 1, settles back)
// - BackInOut:    BackIn and BackOut on each half with s = 1.70158 * 1.525, halved
// - BounceOut:    the bounce b(t) of four parabolas k t'^2 + c with k = 7.5625:
//                 t < 1/2.75: k t^2;  t < 2/2.75: t' = t - 1.5/2.75, c = 0.75;
//                 t < 2.5/2.75: t' = t - 2.25/2.75, c = 0.9375;  else t' = t - 2.625/2.75,
//                 c = 0.984375
// - BounceIn:     f = 1 - b(1 - t)
// - BounceInOut:  (1 - b(1 - 2t)) / 2 for t < 0.5, else b(2t - 1) / 2 + 0.5
// - Bezier(p0, p1, p2, p3): the cubic Bezier of the four control values in t:
//                 f = (1-t)^3 p0 + 3 (1-t)^2 t p1 + 3 (1-t) t^2 p2 + t^3 p3
//                 (p0 = 0 and p3 = 1 keep the ends in place)
// The reverse of an ease is the reversed inner action with the opposite curve (in and out
// swapped; in-out curves stay; Bezier mirrored: 1 - p3, 1 - p2, 1 - p1, 1 - p0).
#include "engine/action.h"

namespace eng {

enum class EaseCurve : uint8_t {
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    Bezier,
};

struct EaseParams {
    float rate = 2;                        // In, Out, InOut
    float p0 = 0, p1 = 0, p2 = 1, p3 = 1;  // Bezier
};

// f(t) for a curve; plain function so loops and tests can call it directly.
float easeValue(EaseCurve curve, float t, const EaseParams& params = {});

class Ease : public ActionInterval {
public:
    static RefPtr<Ease> create(RefPtr<ActionInterval> inner, EaseCurve curve, EaseParams params = {});
    // The common forms, named as the curves above.
    static RefPtr<Ease> in(RefPtr<ActionInterval> a, float rate) { return create(a, EaseCurve::In, {rate}); }
    static RefPtr<Ease> out(RefPtr<ActionInterval> a, float rate) {
        return create(a, EaseCurve::Out, {rate});
    }
    static RefPtr<Ease> inOut(RefPtr<ActionInterval> a, float rate) {
        return create(a, EaseCurve::InOut, {rate});
    }
    static RefPtr<Ease> bezier(RefPtr<ActionInterval> a, float p0, float p1, float p2, float p3) {
        return create(a, EaseCurve::Bezier, {2, p0, p1, p2, p3});
    }

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    EaseCurve curve() const { return curve_; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

    Ease(RefPtr<ActionInterval> inner, EaseCurve curve, EaseParams params);

private:
    RefPtr<ActionInterval> inner_;
    EaseCurve curve_;
    EaseParams params_;
};

}  // namespace eng
