// Loading a 500-node screen built from templates, against the raw parse of the same file.
// The ratio of the two is the loader's own cost per byte of markup.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "engine/file_service.h"
#include "markup/macros.h"
#include "markup/xml_loader.h"

namespace {

// 100 cards of five nodes each, every card from one template with its own macros.
struct ScreenFiles {
    std::filesystem::path root;
    std::string screenText;

    ScreenFiles() {
        root =
            std::filesystem::temp_directory_path() / ("redoubt-loader-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "tpl");
        std::ofstream(root / "tpl/card.xml") << R"(<card type="node" size="220x260" center="0.5x0.5">
  <children>
    <node type="sprite" name="panel" pos="110x130" scale="0.69x1.08" opacity="200"/>
    <node type="node" name="icon" pos="110x150" rotation="##angle##" color="FF8000"/>
    <node type="node" name="caption" pos="110x40" tag="##index##"/>
    <node type="node" name="price" pos="110x20" visible="yes" z="2"/>
  </children>
</card>)";
        screenText = "<screen type=\"layer\" name=\"screen\"><children>\n";
        for (int i = 0; i < 100; ++i)
            screenText += "  <node template=\"tpl/card.xml\" name=\"card" + std::to_string(i) + "\" pos=\"" +
                          std::to_string(20 + i % 10 * 110) + "x" + std::to_string(40 + i / 10 * 60) +
                          "\" macroses=\"index:" + std::to_string(i) + ",angle:" + std::to_string(i * 3) +
                          "\"/>\n";
        screenText += "</children></screen>\n";
        std::ofstream(root / "screen.xml") << screenText;
        eng::FileService::instance().setResourceRoot(root.string());
    }
    ~ScreenFiles() { std::filesystem::remove_all(root); }
};

ScreenFiles& files() {
    static ScreenFiles f;
    return f;
}

void BM_LoadScreenWithTemplates(benchmark::State& state) {
    files();
    size_t nodes = 0;
    for (auto _ : state) {
        IntrusivePtr<eng::Node> screen = xmlLoader::load_node("screen.xml");
        nodes = screen ? screen->getChildrenCount() * 5 : 0;
        benchmark::DoNotOptimize(screen.get());
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_LoadScreenWithTemplates)->Unit(benchmark::kMicrosecond);

// The same files parsed by pugixml alone: the screen once, the template once per card.
void BM_RawParseOfTheSameFiles(benchmark::State& state) {
    std::string screen = files().screenText;
    std::string card;
    xmlLoader::readNodeFile("tpl/card.xml", card);
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(screen.data(), screen.size());
        benchmark::DoNotOptimize(doc.first_child());
        for (int i = 0; i < 100; ++i) {
            pugi::xml_document tpl;
            tpl.load_buffer(card.data(), card.size());
            benchmark::DoNotOptimize(tpl.first_child());
        }
    }
}
BENCHMARK(BM_RawParseOfTheSameFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
