#include "markup/random.h"

#include "engine/random.h"
#include "engine/service.h"

namespace {
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
// The sequence a process starts with until the launch seeds it from the clock.
constexpr uint64_t kLaunchSeed = 0x1234ABCD;
uint64_t state = (kLaunchSeed << 16) | 0x330E;
}  // namespace

void seedRandom(uint64_t seed) {
    state = ((seed & 0xFFFFFFFFULL) << 16) | 0x330E;
}

namespace {
const eng::ProcessStateReset resetSeed([] { seedRandom(kLaunchSeed); });
}  // namespace

uint32_t nextRandom() {
    state = (kMultiplier * state + kIncrement) & kMask;
    return uint32_t(state >> 17);
}

float randomUnit() {
    // Divided in double: a float quotient could round up to 1.0.
    double r = double(nextRandom()) / double(uint64_t(1) << 31);
    float f = float(r);
    return f < 1.0f ? f : 0.99999994f;
}

namespace {
// The engine's draws come from the same sequence as the game's.
class GameRandomSource : public eng::RandomSource {
public:
    double next01() override { return double(nextRandom()) / double(uint64_t(1) << 31); }
};
GameRandomSource gameSource;
}  // namespace

void installRandomIntoEngine() {
    eng::setRandomSource(&gameSource);
}
