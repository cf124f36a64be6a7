// A headless engine demo: builds a small scene, runs a few actions and timers for a fixed
// number of frames with a fixed dt, and prints the resulting tree.
#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

void printTree(const eng::Node& node, int depth) {
    const eng::Vec2& p = node.getPosition();
    std::printf("%*s%s pos=(%.1f, %.1f) scale=%.2f rot=%.1f opacity=%d%s%s\n", depth * 2, "",
                node.getName().empty() ? "(node)" : node.getName().c_str(), p.x, p.y, node.getScale(),
                node.getRotation(), node.getDisplayedOpacity(), node.isVisible() ? "" : " hidden",
                node.isRunning() ? "" : " not-running");
    for (const auto& c : node.getChildren()) printTree(*c, depth + 1);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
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
    walker->runAction(eng::Sequence::create({eng::MoveBy::create(1, {200, 0}), eng::DelayTime::create(0.25f),
                                             eng::MoveTo::create(0.5f, {300, 400})}));

    auto spark = eng::Node::create();
    spark->setName("spark");
    layer->addChild(spark.get(), -1);
    spark->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::RemoveSelf::create()}));

    int ticks = 0;
    walker->schedule(
        "tick", [&](float) { ++ticks; }, 0.25f);
    layer->scheduleOnce(
        "fade", [&](float) { layer->setOpacity(128); }, 1.0f);
    layer->setCascadeOpacityEnabled(true);

    director.runWithScene(scene);
    for (int i = 0; i < frames; ++i) director.step(dt);

    std::printf("frames=%d dt=%.4f visible=%.0fx%.0f ticks=%d draws(last frame)=%llu\n", frames, dt,
                director.getVisibleSize().width, director.getVisibleSize().height, ticks,
                static_cast<unsigned long long>(director.headlessRenderer().stats().drawCalls));
    printTree(*scene, 0);
    eng::resetServices();
    return 0;
}
