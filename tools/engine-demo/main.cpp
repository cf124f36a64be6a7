// A headless engine demo: builds a small scene (plain nodes, a label, a sprite from a sprite
// sheet playing a frame animation), runs actions and timers for a fixed number of frames
// with a fixed dt and prints the resulting tree.
//
//   engine-demo [--frames N]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/actions.h"
#include "engine/animate.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sheet.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

// A three-frame sheet of 16x16 cells in a 48x16 texture, written out so the demo reads it
// back through the sheet reader like any content.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>spin_1.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string>
      <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
      <key>sourceSize</key><string>{16,16}</string></dict>
    <key>spin_2.png</key><dict><key>frame</key><string>{{16,0},{16,16}}</string>
      <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
      <key>sourceSize</key><string>{16,16}</string></dict>
    <key>spin_3.png</key><dict><key>frame</key><string>{{32,0},{16,16}}</string>
      <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
      <key>sourceSize</key><string>{16,16}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>
)";

// Keyed by the frame's address, so a name is found only for a sprite showing the very object the
// sheet handed out. It owns nothing; main fills it before describe looks anything up.
std::map<const eng::SpriteFrame*, std::string> frameNames;

// The first cast that fits names the kind, and a type without a case here prints as node. A sprite
// whose frame is not in frameNames shows "-".
std::string describe(const eng::Node& node) {
    std::string kind = "node";
    if (auto* label = dynamic_cast<const eng::Label*>(&node)) {
        kind = "label \"" + label->getString() + "\"";
    } else if (auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
        auto it = frameNames.find(sprite->getSpriteFrame());
        kind = "sprite frame=" + (it == frameNames.end() ? std::string("-") : it->second);
    } else if (dynamic_cast<const eng::Scene*>(&node)) {
        kind = "scene";
    } else if (dynamic_cast<const eng::Layer*>(&node)) {
        kind = "layer";
    }
    return node.getName().empty() ? kind : node.getName() + ": " + kind;
}

void printTree(const eng::Node& node, int depth) {
    const eng::Vec2& p = node.getPosition();
    const eng::Size& s = node.getContentSize();
    // The width given to the empty string makes the indentation: depth 2 gives 4 spaces.
    std::printf("%*s%s pos=(%.1f, %.1f) size=%.0fx%.0f scale=%.2f rot=%.1f opacity=%d%s%s\n", depth * 2, "",
                describe(node).c_str(), p.x, p.y, s.width, s.height, node.getScale(), node.getRotation(),
                node.getDisplayedOpacity(), node.isVisible() ? "" : " hidden",
                node.isRunning() ? "" : " not-running");
    for (const auto& c : node.getChildren()) printTree(*c, depth + 1);
}

std::optional<eng::SpriteSheet> demoSheet() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "redoubt-engine-demo";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path plist = dir / "spin.plist";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(plist) << kSheet;
    // One byte per channel, 48 * 16 * 4 = 3072 in all, and 255 makes each pixel opaque white.
    std::vector<uint8_t> pixels(48 * 16 * 4, 255);
    return eng::readSpriteSheet(plist.string(), eng::Texture::create(48, 16, std::move(pixels)).get());
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    // The last `--frames` with a value wins; zero, negative numbers and text that is not a number
    // all end up as 1 frame.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    // A fixed step instead of a clock makes runs repeatable; 120 frames cover 2 seconds of scene
    // time.
    const float dt = 1.0f / 60;

    auto& director = eng::Director::instance();
    director.setFrameSize({1366, 768});
    director.setDesignResolution({1024, 768}, eng::ResolutionPolicy::ShowAll);

    auto scene = eng::Scene::create();
    scene->setName("scene");
    auto layer = eng::Layer::create();
    layer->setName("layer");
    scene->addChild(layer.get());

    auto walker = eng::Node::create();
    walker->setName("walker");
    walker->setPosition(100, 100);
    layer->addChild(walker.get(), 1);
    // Takes 1 + 0.25 + 0.5 = 1.75 seconds, so the default run ends with walker at (300, 400); a
    // short run shows it on the way.
    walker->runAction(eng::Sequence::create({eng::MoveBy::create(1, {200, 0}), eng::DelayTime::create(0.25f),
                                             eng::Ease::inOut(eng::MoveTo::create(0.5f, {300, 400}), 2)}));

    auto spark = eng::Node::create();
    spark->setName("spark");
    layer->addChild(spark.get(), -1);
    // Gone after about 30 frames, so the printed tree has spark only in shorter runs such as
    // `--frames 10`.
    spark->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::RemoveSelf::create()}));

    if (auto title = eng::Label::createWithSystemFont("Redoubt", "sans", 32)) {
        title->setName("title");
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(512, 700);
        layer->addChild(title.get(), 2);
        title->runAction(eng::FadeTo::create(1, 160));
    }

    auto sheet = demoSheet();
    if (sheet) {
        std::vector<eng::RefPtr<eng::SpriteFrame>> cells;
        for (const auto& f : sheet->frames) {
            frameNames[f.frame.get()] = f.name;
            cells.push_back(f.frame);
        }
        auto spinner = eng::Sprite::createWithSpriteFrame(cells.front().get());
        spinner->setName("spinner");
        spinner->setPosition(512, 384);
        layer->addChild(spinner.get(), 1);
        // Three cells at 0.1 seconds make a 0.3 second loop, so the frame printed for spinner
        // depends on the frame count.
        auto spin = eng::Animation::create(cells, 0.1f);
        spinner->runAction(eng::RepeatForever::create(eng::Animate::create(spin.get())));
    }

    int ticks = 0;
    // ticks is captured by reference and must live as long as the schedule can fire; a 2 second
    // run at 0.25 seconds gives about 8.
    walker->schedule(
        "tick", [&](float) { ++ticks; }, 0.25f);
    // The callback uses the layer handle itself by reference, so it must not fire after
    // layer.reset(); no step follows that call.
    layer->scheduleOnce(
        "fade", [&](float) { layer->setOpacity(128); }, 1.0f);
    // Passes the layer's fade on to its children, which is why title's printed opacity can be
    // lower than its own.
    layer->setCascadeOpacityEnabled(true);

    director.runWithScene(scene);
    for (int i = 0; i < frames; ++i) director.step(dt);

    std::printf("frames=%d dt=%.4f visible=%.0fx%.0f ticks=%d draws(last frame)=%llu\n", frames, dt,
                director.getVisibleSize().width, director.getVisibleSize().height, ticks,
                static_cast<unsigned long long>(director.headlessRenderer().stats().drawCalls));
    // Printed while the handle still holds the scene, since the next lines drop it.
    printTree(*scene, 0);
    scene.reset();
    layer.reset();
    eng::resetServices();
    return 0;
}
