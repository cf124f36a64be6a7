#pragma once
// The seam for the one random generator.
//
// The engine never draws from rand() or a generator of its own choosing: the game installs
// its single generator here at launch, and every engine draw (particle jitter, shuffles)
// goes through `random01()`. Until a source is installed the engine uses a fixed-seed
// generator, so runs without the game are reproducible too.
#include <memory>

namespace eng {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform draw in [0, 1).
    virtual double next01() = 0;
};

// Installs the game's generator (the engine keeps only a pointer; the game owns it and must
// keep it alive, or install null before destroying it). Null restores the fixed-seed default.
void setRandomSource(RandomSource* source);
RandomSource& randomSource();

// A uniform draw in [0, 1) from the installed source.
double random01();
// A uniform integer in [lo, hi] (both included); lo when hi < lo.
int randomInt(int lo, int hi);
// A uniform real in [lo, hi).
float randomFloat(float lo, float hi);

}  // namespace eng
