/*
 * Times three text helpers of the markup code on the same number of generated strings: points,
 * floats, and values that pass through macro expansion. Each benchmark builds its texts before the
 * timed loop, then feeds every result into a sum that is kept alive, so the calls cannot be
 * optimized away.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "markup/macros.h"
#include "markup/values.h"

namespace {

constexpr int kTexts = 100000;

// The pattern must take exactly two ints. For i = 3 they are 3 and 21, so "%d.5x%d.25" gives
// "3.5x21.25". The numbers repeat after 1000 texts.
std::vector<std::string> makeTexts(const char* pattern) {
    std::vector<std::string> texts;
    texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, pattern, i % 1000, (i * 7) % 500);
        texts.emplace_back(buffer);
    }
    return texts;
}

void BM_ParsePoints(benchmark::State& state) {
    auto texts = makeTexts("%d.5x%d.25");
    for (auto _ : state) {
        float sum = 0;
        for (const auto& t : texts) sum += strToPoint(t).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_ParsePoints)->Unit(benchmark::kMillisecond);

void BM_ParseFloats(benchmark::State& state) {
    auto texts = makeTexts("%d.%03d");
    for (auto _ : state) {
        float sum = 0;
        for (const auto& t : texts) sum += strToFloat(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_ParseFloats)->Unit(benchmark::kMillisecond);

void BM_ExpandValuesWithoutMacros(benchmark::State& state) {
    // The table is filled although no text names a macro.
    for (int i = 0; i < 200; ++i) macros::set("macro" + std::to_string(i), "value");
    auto texts = makeTexts("images/gamescene/tower_%d_%d.png");
    for (auto _ : state) {
        size_t length = 0;
        for (const auto& t : texts) length += macros::parse(t).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    macros::clear();
}
BENCHMARK(BM_ExpandValuesWithoutMacros)->Unit(benchmark::kMillisecond);

}  // namespace
