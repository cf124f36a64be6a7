#pragma once
// The game's one random generator.
//
// A process-wide 48-bit linear congruential generator (multiplier 0x5DEECE66D, increment
// 11, modulo 2^48), seeded with the current time at launch. Every random choice of the game
// (value ranges in data, random points, random sounds) draws from it through `nextRandom`,
// so a fixed seed replays a battle exactly. Main thread only.
#include <cstdint>

// Starts the sequence anew: the high 32 bits of the state are the low 32 bits of `seed`,
// the low 16 bits are 0x330E.
void seedRandom(uint64_t seed);

// The next draw: the high 31 bits of the new state, in [0, 2^31).
uint32_t nextRandom();

// The next draw divided by 2^31: uniform in [0, 1).
float randomUnit();

// Installs this generator as the engine's random source, so engine code draws from the
// same sequence.
void installRandomIntoEngine();
