#include <benchmark/benchmark.h>

#include <string>

#include "engine/file_service.h"
#include "markup/text.h"

namespace {

IntrusivePtr<Text> scoreLabel() {
    eng::FileService::instance().setResourceRoot(REDOUBT_CONTENT_DIR);
    // The system font: a real true-type face laid out glyph by glyph.
    IntrusivePtr<Text> text = Text::create("", "ABBA AB");
    text->setStretch(strToStrech("100x20:min"));
    return text;
}

// A head-up display sets its labels every frame; most frames the text is the same.
void BM_TextSetSameString(benchmark::State& state) {
    IntrusivePtr<Text> text = scoreLabel();
    const std::string shown = "ABBA AB";
    for (auto _ : state) text->setString(shown);
}
BENCHMARK(BM_TextSetSameString);

void BM_TextSetNewString(benchmark::State& state) {
    IntrusivePtr<Text> text = scoreLabel();
    const std::string texts[2] = {"ABBA AB", "BAAB BA"};
    int i = 0;
    for (auto _ : state) text->setString(texts[++i & 1]);
}
BENCHMARK(BM_TextSetNewString);

}  // namespace
