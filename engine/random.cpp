#include "engine/random.h"

#include <cstdint>

#include "engine/service.h"

namespace eng {

namespace {
// A small fixed-seed generator (splitmix64) used until the game installs its own.
class DefaultRandom : public RandomSource {
public:
    double next01() override {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t state_ = 0x5EEDull;
};

DefaultRandom& fallback() {
    static DefaultRandom r;
    return r;
}
RandomSource* installed = nullptr;

// A reset process draws the fixed sequence from its start again.
const ProcessStateReset resetFallback([] { fallback() = DefaultRandom(); });
}  // namespace

void setRandomSource(RandomSource* source) {
    installed = source;
}

RandomSource& randomSource() {
    return installed ? *installed : fallback();
}

double random01() {
    return randomSource().next01();
}

int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    double span = static_cast<double>(hi) - lo + 1;
    int v = lo + static_cast<int>(random01() * span);
    return v > hi ? hi : v;
}

float randomFloat(float lo, float hi) {
    return lo + static_cast<float>(random01()) * (hi - lo);
}

}  // namespace eng
