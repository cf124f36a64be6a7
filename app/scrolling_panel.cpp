/*
 * Connects two widgets looked up by path under a given screen node. Each lookup stands alone, so a
 * screen that lacks one widget still gets the other set up. The slider takes its start value from
 * the shared audio engine and writes later changes back to it, while the map window receives a
 * scroller that holds the map sprite.
 */
#include "app/scrolling_panel.h"

#include "markup/audio_engine.h"
#include "markup/image_manager.h"
#include "markup/ml_slider.h"
#include "markup/node_path.h"
#include "markup/scroll_menu.h"
#include "markup/scroller.h"

namespace {

const char* const kMap = "images/map/worldmap.jpg";

void bindMusicSlider(mlSlider* slider) {
    // Set before the callback is attached, so this first value is not written back as a change.
    slider->setProgress(AudioEngine::shared().getMusicVolume());
    slider->setCallback([](mlSlider* s) { AudioEngine::shared().setMusicVolume(s->getProgress()); });
}

void fillMapWindow(ScrollMenu* window) {
    IntrusivePtr<eng::Sprite> map = ImageManager::shared().sprite(kMap);
    IntrusivePtr<Scroller> scroller = Scroller::create();
    if (!map || !scroller) return;
    map->setAnchorPoint({0, 0});
    scroller->addChild(map.get());
    scroller->setVisibled(window->getScissorRect().size);
    scroller->setContent(map->getContentSize());
    scroller->setMaxScale(1.5f);
    scroller->enableScroller(true);
    window->addChild(scroller.get());
    scroller->showMinScroll(false);
    // Start over the middle of the map.
    eng::Size shown = map->getContentSize() * scroller->getScrollScale();
    eng::Size view = scroller->getVisibled();
    // Half the difference puts equal overhang on both sides: a view 400 wide over a map shown 1000
    // wide gives x = -300.
    scroller->setPosition({(view.width - shown.width) / 2, (view.height - shown.height) / 2});
}

}  // namespace

void attachScrollingPanel(eng::Node* screen) {
    if (auto* slider = getNodeByPath<mlSlider>(screen, "scrolling/music_volume")) bindMusicSlider(slider);
    if (auto* window = getNodeByPath<ScrollMenu>(screen, "scrolling/map_window")) fillMapWindow(window);
}
