#include "meta/map_path.h"

#include <cmath>

namespace {

// Refinement stops once a midpoint is this close to the start of its pair...
constexpr float kRefineDistance = 5;
// ... or once the slopes on both sides of it agree this well.
constexpr float kRefineSlope = 0.2f;

struct Sample {
    float t;
    eng::Vec2 at;
};

// dx / dy, 0 for a level step.
float slope(eng::Vec2 d) {
    return d.y == 0 ? 0.f : d.x / d.y;
}

std::vector<Sample> refinedSamples(const BezierCurve& curve) {
    std::vector<Sample> samples;
    for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) samples.push_back({t, compute_bezier(curve, t)});
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        // Each insertion halves the pair, so the midpoint comes closer to A every time.
        for (;;) {
            const Sample a = samples[i], b = samples[i + 1];
            Sample m{(a.t + b.t) / 2, compute_bezier(curve, (a.t + b.t) / 2)};
            if (a.at.distance(m.at) < kRefineDistance) break;
            if (std::fabs(slope(m.at - a.at) - slope(b.at - m.at)) <= kRefineSlope) break;
            samples.insert(samples.begin() + long(i) + 1, m);
        }
    }
    return samples;
}

}  // namespace

eng::Vec2 compute_bezier(const BezierCurve& c, float t) {
    float u = 1 - t;
    return c.p0 * (u * u * u) + c.p1 * (3 * t * u * u) + c.p2 * (3 * t * t * u) + c.p3 * (t * t * t);
}

std::vector<eng::Vec2> buildPoints(const BezierCurve& curve) {
    std::vector<Sample> samples = refinedSamples(curve);
    std::vector<eng::Vec2> dots;
    eng::Vec2 cur = samples.front().at;
    float carry = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        eng::Vec2 d = samples[i].at - cur;
        while (d.length() > kPathDotSpacing - carry) {
            cur = cur + d * (kPathDotSpacing / d.length());
            dots.push_back(cur);
            d = samples[i].at - cur;
            carry = 0;
        }
        carry += d.length();
    }
    return dots;
}
