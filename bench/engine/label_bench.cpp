// Laying out labels: 1,000 labels given new text, with the bitmap and the true-type path.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/font_layout.h"
#include "engine/label.h"

namespace {

constexpr int kLabels = 1000;

std::string fixtureFont() {
    return (std::filesystem::path(__FILE__).parent_path() / "../../tests/engine/data/tiny_font.fnt")
        .lexically_normal()
        .string();
}

// Texts of the kind a screen shows: short captions and a few wrapped sentences.
std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (int i = 0; i < kLabels; ++i)
        out.push_back(i % 4 == 0 ? "BAW iAB WBA " + std::to_string(i) + " AB BA WW iii AB BA WW"
                                 : "AB " + std::to_string(i));
    return out;
}

// Makes 1,000 labels with `make`, then gives each a new text per iteration.
template <class Make>
void relayoutAll(benchmark::State& state, Make make) {
    eng::resetServices();
    std::vector<eng::RefPtr<eng::Label>> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto l = make();
        if (!l) {
            state.SkipWithError("font missing");
            return;
        }
        labels.push_back(l);
    }
    const auto a = texts();
    auto b = a;
    for (auto& t : b) t += "B";
    bool flip = false;
    for (auto _ : state) {
        const auto& t = flip ? a : b;
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->setString(t[i]);
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
    labels.clear();
    eng::resetServices();
}

void BM_Layout1000BitmapFontLabels(benchmark::State& state) {
    relayoutAll(state,
                [] { return eng::Label::createWithBMFont(fixtureFont(), "", eng::TextHAlign::Center, 120); });
}
BENCHMARK(BM_Layout1000BitmapFontLabels)->Unit(benchmark::kMicrosecond);

void BM_Layout1000SystemFontLabels(benchmark::State& state) {
    relayoutAll(state, [] {
        return eng::Label::createWithSystemFont("", "Arial", 24, {160, 0}, eng::TextHAlign::Center);
    });
}
BENCHMARK(BM_Layout1000SystemFontLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
