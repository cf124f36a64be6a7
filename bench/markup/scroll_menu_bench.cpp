/*
 * Times scrolling from input to frame: injected touches pass through the director's event
 * dispatcher to a menu in the running scene, and a director step follows each move.
 */
#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "markup/scroll_menu.h"
#include "markup/singlton.h"

namespace {

// A 500-button list in a 400 x 600 window, one finger dragging it down and up for 600
// frames (ten seconds at 60 frames per second), then lifting.
void BM_ScrollMenuDrag600Frames(benchmark::State& state) {
    eng::resetServices();
    auto& director = eng::Director::instance();
    auto scene = eng::Scene::create();
    director.runWithScene(scene);
    director.step(0);
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    menu->setScissorRect(eng::Rect(0, 0, 400, 600));
    menu->setScissorEnabled(true);
    menu->setScrollEnabled(true);
    // Rows are 60 apart for items 50 high; the step is negative because y grows upwards and the
    // list starts at the window's top edge, 600.
    menu->setGrisSize({400, -60});
    menu->setAlignedStartPosition({0, 600});
    for (int i = 0; i < 500; ++i) {
        IntrusivePtr<mlMenuItem> item = mlMenuItem::create();
        item->setContentSize({380, 50});
        menu->addItem(item.get());
    }
    menu->align(1);
    scene->addChild(menu.get());
    auto& events = director.eventDispatcher();
    for (auto _ : state) {
        eng::Vec2 at(200, 300);
        events.injectTouchBegan(0, at);
        for (int frame = 0; frame < 600; ++frame) {
            // 300 moves of 7 carry the finger from y 300 to 2400, and 300 more bring it back, so
            // each iteration lifts where it touched.
            at.y += frame < 300 ? 7.f : -7.f;
            events.injectTouchMoved(0, at);
            director.step(1.f / 60);
        }
        events.injectTouchEnded(0, at);
        // A further quarter of a second after the lift is timed too, though the item count covers
        // only the 600 drag frames.
        for (int frame = 0; frame < 15; ++frame) director.step(1.f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 600);
    menu.reset();
    scene.reset();
    eng::resetProcessState();
}
BENCHMARK(BM_ScrollMenuDrag600Frames)->Unit(benchmark::kMillisecond);

}  // namespace
