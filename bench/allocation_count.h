#pragma once
// The allocations made so far in a benchmark executable: bench/allocation_count.cpp
// replaces operator new to count them, so a benchmark can report how many a frame makes.
#include <benchmark/benchmark.h>

#include <cstdint>

long allocationCount();

// Runs `frame` once per iteration and reports the allocations per frame as "allocs/frame".
template <class Frame>
void measureFrames(benchmark::State& state, Frame&& frame) {
    long before = allocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocationCount() - before) / double(frames > 0 ? frames : 1);
}
