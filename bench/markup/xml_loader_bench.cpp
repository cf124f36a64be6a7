// Loading a screen of templated cards, against its fair limit: pugixml parsing the same
// files and the same nodes built by hand. Each card is five nodes; the argument is the
// number of cards, so the cost per node at 100 and at 4,000 cards shows whether the load
// stays linear.
//
// Every benchmark sets its own resource root and empties the loader's caches before it
// runs, so the figures do not depend on which benchmark ran before (random interleaving
// included).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/file_service.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "markup/macros.h"
#include "markup/xml_loader.h"

namespace {

constexpr int kNodesPerCard = 5;

// A game keeps the memory it has used. Left to its default, the allocator hands the
// megabytes of a large screen back to the kernel when the screen goes, and every later
// iteration pays page faults for them again, which would hide the cost of the load itself
// (by hand, 4,000 cards then cost 3.4 times as much per node as 1,000).
[[maybe_unused]] const int kKeepTheHeap = mallopt(M_TRIM_THRESHOLD, 1 << 30);

const char* const kCardText = R"(<card type="node" size="220x260" center="0.5x0.5">
  <children>
    <node type="sprite" name="panel" pos="110x130" scale="0.69x1.08" opacity="200"/>
    <node type="node" name="icon" pos="110x150" rotation="##angle##" color="FF8000"/>
    <node type="node" name="caption" pos="110x40" tag="##index##"/>
    <node type="node" name="price" pos="110x20" visible="yes" z="2"/>
  </children>
</card>)";

eng::Vec2 cardPosition(int i) {
    return eng::Vec2(float(20 + i % 10 * 110), float(40 + i / 10 * 60));
}

// A screen of `cards` cards, every card from one template with its own macros, in a folder
// of its own.
struct ScreenFiles {
    std::filesystem::path root;
    std::string screenText;

    explicit ScreenFiles(int cards) {
        root = std::filesystem::temp_directory_path() /
               ("redoubt-loader-bench-" + std::to_string(::getpid()) + "-" + std::to_string(cards));
        std::filesystem::create_directories(root / "tpl");
        std::ofstream(root / "tpl/card.xml") << kCardText;
        screenText = "<screen type=\"layer\" name=\"screen\"><children>\n";
        for (int i = 0; i < cards; ++i) {
            eng::Vec2 pos = cardPosition(i);
            screenText += "  <node template=\"tpl/card.xml\" name=\"card" + std::to_string(i) + "\" pos=\"" +
                          std::to_string(int(pos.x)) + "x" + std::to_string(int(pos.y)) +
                          "\" macroses=\"index:" + std::to_string(i) + ",angle:" + std::to_string(i * 3) +
                          "\"/>\n";
        }
        screenText += "</children></screen>\n";
        std::ofstream(root / "screen.xml") << screenText;
    }
    ~ScreenFiles() { std::filesystem::remove_all(root); }
};

// The files of a screen, written once per size, with the loader's state set up for them.
const ScreenFiles& useScreen(int cards) {
    static std::map<int, std::unique_ptr<ScreenFiles>> screens;
    auto& files = screens[cards];
    if (!files) files = std::make_unique<ScreenFiles>(cards);
    eng::FileService::instance().setResourceRoot(files->root.string());
    xmlLoader::clearFileCache();
    macros::clear();
    return *files;
}

void countNodes(benchmark::State& state, size_t nodes) {
    state.counters["nodes"] = double(nodes);
    state.counters["per_node"] = benchmark::Counter(
        double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

size_t screenNodes(eng::Node* screen) {
    return screen ? screen->getChildrenCount() * kNodesPerCard : 0;
}

// One warm load, kept out of line so that an instruction profile counts exactly one call
// per iteration (the first, cold load goes around it).
[[gnu::noinline]] IntrusivePtr<eng::Node> loadScreenWarm() {
    return xmlLoader::load_node("screen.xml");
}

// The loader as the game uses it: the files are read and parsed by the first load, later
// loads reuse them.
void BM_LoadScreenWithTemplates(benchmark::State& state) {
    useScreen(int(state.range(0)));
    size_t nodes = screenNodes(xmlLoader::load_node("screen.xml").get());
    for (auto _ : state) {
        IntrusivePtr<eng::Node> screen = loadScreenWarm();
        nodes = screenNodes(screen.get());
        benchmark::DoNotOptimize(screen.get());
    }
    countNodes(state, nodes);
}
BENCHMARK(BM_LoadScreenWithTemplates)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A first load: both files read from the disk and parsed again each time.
void BM_LoadScreenWithTemplatesCold(benchmark::State& state) {
    useScreen(int(state.range(0)));
    size_t nodes = 0;
    for (auto _ : state) {
        xmlLoader::clearFileCache();
        IntrusivePtr<eng::Node> screen = xmlLoader::load_node("screen.xml");
        nodes = screenNodes(screen.get());
        benchmark::DoNotOptimize(screen.get());
    }
    countNodes(state, nodes);
}
BENCHMARK(BM_LoadScreenWithTemplatesCold)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// What a card is made of, read before the timing starts.
struct CardValues {
    std::string name;
    eng::Vec2 pos;
    int index;
    float angle;
};

// The fair limit of the loader: pugixml parses the screen and the template once, and the
// same nodes are built in code with properties set from numbers parsed beforehand.
[[gnu::noinline]] eng::RefPtr<eng::Layer> buildScreenByHand(const std::string& screenText,
                                                            const std::string& cardText,
                                                            const std::vector<CardValues>& cards) {
    pugi::xml_document screenDoc;
    screenDoc.load_buffer(screenText.data(), screenText.size());
    pugi::xml_document cardDoc;
    cardDoc.load_buffer(cardText.data(), cardText.size());
    benchmark::DoNotOptimize(screenDoc.first_child());
    benchmark::DoNotOptimize(cardDoc.first_child());

    const eng::Color3B orange{255, 128, 0};
    eng::RefPtr<eng::Layer> screen = eng::Layer::create();
    screen->setName("screen");
    for (const CardValues& v : cards) {
        eng::RefPtr<eng::Node> node = eng::Node::create();
        node->setContentSize(eng::Size(220, 260));
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));

        eng::RefPtr<eng::Sprite> panel = eng::Sprite::create();
        panel->setName("panel");
        panel->setPosition(eng::Vec2(110, 130));
        panel->setScale(0.69f, 1.08f);
        panel->setOpacity(200);
        node->addChild(panel.get(), panel->getLocalZOrder());

        eng::RefPtr<eng::Node> icon = eng::Node::create();
        icon->setName("icon");
        icon->setPosition(eng::Vec2(110, 150));
        icon->setRotation(v.angle);
        icon->setColor(orange);
        node->addChild(icon.get(), icon->getLocalZOrder());

        eng::RefPtr<eng::Node> caption = eng::Node::create();
        caption->setName("caption");
        caption->setPosition(eng::Vec2(110, 40));
        caption->setTag(v.index);
        node->addChild(caption.get(), caption->getLocalZOrder());

        eng::RefPtr<eng::Node> price = eng::Node::create();
        price->setName("price");
        price->setPosition(eng::Vec2(110, 20));
        price->setVisible(true);
        price->setLocalZOrder(2);
        node->addChild(price.get(), price->getLocalZOrder());

        node->setName(v.name);
        node->setPosition(v.pos);
        screen->addChild(node.get(), node->getLocalZOrder());
    }
    return screen;
}

void BM_LoadScreenByHand(benchmark::State& state) {
    const int cards = int(state.range(0));
    const ScreenFiles& files = useScreen(cards);
    std::vector<CardValues> values;
    for (int i = 0; i < cards; ++i)
        values.push_back({"card" + std::to_string(i), cardPosition(i), i, float(i * 3)});
    const std::string card = kCardText;
    size_t nodes = 0;
    for (auto _ : state) {
        eng::RefPtr<eng::Layer> screen = buildScreenByHand(files.screenText, card, values);
        nodes = screenNodes(screen.get());
        benchmark::DoNotOptimize(screen.get());
    }
    countNodes(state, nodes);
}
BENCHMARK(BM_LoadScreenByHand)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same files parsed by pugixml alone, each once.
void BM_RawParseOfTheSameFiles(benchmark::State& state) {
    const ScreenFiles& files = useScreen(int(state.range(0)));
    const std::string card = kCardText;
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(files.screenText.data(), files.screenText.size());
        benchmark::DoNotOptimize(doc.first_child());
        pugi::xml_document tpl;
        tpl.load_buffer(card.data(), card.size());
        benchmark::DoNotOptimize(tpl.first_child());
    }
}
BENCHMARK(BM_RawParseOfTheSameFiles)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
