// The value readers against the bare standard reader on the same texts: what the forms
// ("A..B" ranges, screen-relative points, "add:" offsets) cost on top of reading digits.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "markup/values.h"

namespace {

constexpr int kTexts = 100000;

// Numbers as content writes them: positions, sizes, scales and durations.
std::vector<std::string> floatTexts() {
    // Whole parts run from -200 to 799. The fraction is printed without padding, so its length
    // varies: 1 gives "-199.7" and 2 gives "-198.14".
    std::vector<std::string> texts;
    texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d.%d", i % 1000 - 200, (i * 7) % 100);
        texts.emplace_back(buffer);
    }
    return texts;
}

// Builds "XxY" texts with x from 0.5 to 999.5 and whole parts of y from -100 to 399, so some
// second numbers carry a sign: 1 gives "1.5x-93.25".
std::vector<std::string> pointTexts() {
    std::vector<std::string> texts;
    texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%d.5x%d.25", i % 1000, (i * 7) % 500 - 100);
        texts.emplace_back(buffer);
    }
    return texts;
}

// Reads the number at the start of the range and ignores whatever follows it. The error code is
// dropped: when nothing can be read, from_chars leaves `value` alone and the result is 0.
float fromChars(const char* begin, const char* end) {
    float value = 0;
    std::from_chars(begin, end, value);
    return value;
}

void BM_StrToFloat(benchmark::State& state) {
    const std::vector<std::string> texts = floatTexts();
    for (auto _ : state) {
        float sum = 0;
        for (const auto& t : texts) sum += strToFloat(t);
        // Handing over the sum keeps the optimiser from dropping the reads as unused work.
        benchmark::DoNotOptimize(sum);
    }
    // Counts texts rather than passes, so the reported rate is per number read.
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_StrToFloat)->Unit(benchmark::kMicrosecond);

void BM_FromCharsFloat(benchmark::State& state) {
    const std::vector<std::string> texts = floatTexts();
    for (auto _ : state) {
        float sum = 0;
        for (const auto& t : texts) sum += fromChars(t.data(), t.data() + t.size());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_FromCharsFloat)->Unit(benchmark::kMicrosecond);

void BM_StrToPoint(benchmark::State& state) {
    const std::vector<std::string> texts = pointTexts();
    for (auto _ : state) {
        float sum = 0;
        for (const auto& t : texts) {
            eng::Vec2 p = strToPoint(t);
            sum += p.x + p.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_StrToPoint)->Unit(benchmark::kMicrosecond);

// The two numbers of "XxY" read straight, the separator found by the first reader.
void BM_FromCharsPoint(benchmark::State& state) {
    const std::vector<std::string> texts = pointTexts();
    for (auto _ : state) {
        float sum = 0;
        for (const auto& t : texts) {
            const char* end = t.data() + t.size();
            float x = 0, y = 0;
            auto first = std::from_chars(t.data(), end, x);
            // The first read stops at the separator, and one step past it starts the second:
            // "1.5x-93.25" gives 1.5, then -93.25. The check against `end` avoids stepping beyond
            // the text when there is no separator, and y then stays 0.
            if (first.ptr != end) std::from_chars(first.ptr + 1, end, y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_FromCharsPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
