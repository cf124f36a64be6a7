#include "meta/main_gs.h"

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/service.h"
#include "markup/audio_engine.h"
#include "markup/log.h"
#include "markup/resources.h"
#include "meta/map_layer.h"

namespace {

std::function<void()>& quitHandler() {
    static std::function<void()> handler;
    return handler;
}
const eng::ProcessStateReset resetQuitHandler([] { quitHandler() = nullptr; });

void quit() {
    if (quitHandler())
        quitHandler()();
    else
        eng::Director::instance().stopLoop();
}

void setMenuEnabled(eng::Node* menu, bool on) {
    if (auto* m = dynamic_cast<eng::Menu*>(menu)) m->setEnabled(on);
}
bool isMenuEnabled(eng::Node* menu) {
    auto* m = dynamic_cast<eng::Menu*>(menu);
    return !m || m->isEnabled();
}

}  // namespace

IntrusivePtr<SmartScene> MainGS::scene() {
    IntrusivePtr<MainGS> menu = create();
    if (!menu) return nullptr;
    IntrusivePtr<SmartScene> scene = SmartScene::create(menu.get());
    if (scene) scene->setName("TitleScene");
    return scene;
}

bool MainGS::init() {
    if (!LayerExt::init()) return false;
    setName("mainlayer");
    NodeExt::load(kFile);
    mainMenu = getChildByName("mainmenu");
    if (!mainMenu) log_once("The title \"%s\" has no menu \"mainmenu\"; the map cannot be reached", kFile);
    auto keys = eng::KeyboardListener::create();
    keys->onReleased = [](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) quit();
    };
    addEventListener(keys);
    return true;
}

void MainGS::setQuitHandler(std::function<void()> handler) {
    quitHandler() = std::move(handler);
}

void MainGS::onEnter() {
    LayerExt::onEnter();
    // Back from the map: the menu answers again.
    setMenuEnabled(mainMenu.get(), true);
    AudioEngine::shared().playMusic(kMusicMainMenu);
}

MenuCallback MainGS::get_callback_by_description(const std::string& description) {
    if (description == "pushGame") return [this](eng::Ref*) { pushGame(); };
    return LayerExt::get_callback_by_description(description);
}

void MainGS::pushGame() {
    if (!mainMenu || !isMenuEnabled(mainMenu.get())) return;
    setMenuEnabled(mainMenu.get(), false);
    if (auto map = MapLayer::scene())
        eng::Director::instance().pushScene(map);
    else
        setMenuEnabled(mainMenu.get(), true);
}
