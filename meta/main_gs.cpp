/*
 * Builds the title menu and takes it from preloading images to pushing the level map. Loading the
 * layout collects the image lists, then a queue of callbacks waits for one loader; when it
 * finishes, the callbacks run in the order they were asked for, the menu opens, and a map request
 * made in the meantime is served. The enabled state of the main menu doubles as the latch against
 * pushing two maps. The loader factory, the developer code and the tap count live outside the
 * instances, so the factory has to be set before a menu is created. On a test device a code field
 * and a small developer menu are added on top.
 */
#include "meta/main_gs.h"

#include <pugixml.hpp>

#include "battle_ui/application_exit.h"
#include "battle_ui/game_pause_layer.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "engine/sprite.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/debug_ids.h"
#include "markup/log.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "markup/xml_loader.h"
#include "meta/about_layer.h"
#include "meta/eula_layer.h"
#include "meta/map_layer.h"
#include "services/analytics.h"

#ifndef REDOUBT_DEVELOPER_CODE
#define REDOUBT_DEVELOPER_CODE ""
#endif

namespace {

// Shared by all menus of the process, so the taps counted in one menu still count in the next one.
struct MenuState {
    MainGS::LoaderFactory loaderFactory;
    std::string developerCode = REDOUBT_DEVELOPER_CODE;
    int devTaps = 0;
};

// A function-local static is built on first use, which lets the static setters work however early
// they are called.
MenuState& state() {
    static MenuState s;
    return s;
}
// Replacing the whole struct empties the loader factory, returns the code to its build setting and
// sets the taps to 0, including for fields added later.
const eng::ProcessStateReset resetMenuState([] { state() = MenuState(); });

constexpr const char* kEulaTimer = "main_eula";
constexpr const char* kCloseCodeTimer = "main_closecode";

// The face takes its size from the finished label, so the plate and the tap area follow the text.
// No pressed or disabled picture is given.
IntrusivePtr<eng::MenuItem> textButton(const std::string& text, eng::MenuItem::Callback callback) {
    IntrusivePtr<eng::Label> label(eng::Label::createWithSystemFont(text, "Arial", 30).get());
    label->setColor({0, 0, 0});
    const eng::Size size = label->getContentSize();
    IntrusivePtr<eng::Node> face(eng::Node::create().get());
    face->setContentSize(size);
    // The grey plate: the one-pixel square stretched under the text.
    if (IntrusivePtr<eng::Sprite> plate{eng::Sprite::create("images/square.png").get()}) {
        const eng::Size image = plate->getContentSize();
        // Guards the division. A 120 by 30 label over a 1 by 1 picture gives scales of 120 and 30.
        if (image.width > 0 && image.height > 0)
            plate->setScale(size.width / image.width, size.height / image.height);
        plate->setAnchorPoint({0, 0});
        plate->setColor({128, 128, 128});
        face->addChild(plate.get());
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    face->addChild(label.get());
    return IntrusivePtr<eng::MenuItem>(
        eng::ImageMenuItem::create(face.get(), nullptr, nullptr, std::move(callback)).get());
}

}  // namespace

void MainGS::setLoaderFactory(LoaderFactory factory) {
    state().loaderFactory = std::move(factory);
}
void MainGS::setDeveloperCode(std::string code) {
    state().developerCode = std::move(code);
}
const std::string& MainGS::getDeveloperCode() {
    return state().developerCode;
}
int MainGS::getDevTapCount() {
    return state().devTaps;
}

// The agreement timer sits on the scene and not on the menu, because the window is pushed as a
// layer of the scene.
IntrusivePtr<SmartScene> MainGS::scene() {
    IntrusivePtr<MainGS> menu = create();
    if (!menu) return nullptr;
    IntrusivePtr<SmartScene> scene = SmartScene::create(menu.get());
    if (!scene) return nullptr;
    scene->setName("TitleScene");
    // A plain pointer is enough, since the timer belongs to this same scene; an owning pointer in
    // the callback would make the scene hold itself.
    SmartScene* target = scene.get();
    scene->scheduleOnce(
        kEulaTimer,
        [target](float) {
            if (IntrusivePtr<EulaLayer> eula = EulaLayer::create())
                target->pushLayer(eula.get(), true, false, false);
        },
        kEulaDelay);
    return scene;
}

// The field knows the menu by plain pointer and can outlive it, as the delayed closing callbacks
// keep their own reference to the field.
MainGS::~MainGS() {
    if (codeField) codeField->setDelegate(nullptr);
}

// The order matters: the layout must be read before loadResources looks at the image lists, and
// the menu is shut before loading starts because the end of loading is what opens it. A layout
// without "mainmenu" still gives a working layer, only pushGame then does nothing.
bool MainGS::init() {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    setName("mainlayer");
    load(kFile);
    mainMenu = dynamic_cast<eng::Menu*>(getChildByName("mainmenu"));
    if (mainMenu)
        mainMenu->setEnabled(false);
    else
        log_once("The main menu \"%s\" has no menu \"mainmenu\"; the map cannot be reached", kFile);
    runEvent("oncreate");
    runEvent(Config::shared().get<bool>("hideMainLogo") ? "showTitle" : "showLogo");
    loadResources([this] { onResourcesDidLoaded(); });
    if (eng::Node* promo = getChildByName("menupromo")) promo->setVisible(true);
    auto keys = eng::KeyboardListener::create();
    keys->onReleased = [](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) ApplicationExit::end();
    };
    addEventListener(keys);
    if (isTestDevice()) createDevMenu();
    return true;
}

// Returning true marks the element as handled. The children are taken whatever their tag is
// called, and repeated loads would append to the lists.
bool MainGS::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag != "resources") return LayerExt::loadXmlEntity(tag, element);
    for (pugi::xml_node texture : element.child("textures").children())
        textures.push_back(texture.attribute("path").as_string());
    for (pugi::xml_node atlas : element.child("atlases").children())
        atlases.emplace_back(atlas.attribute("path").as_string(), atlas.attribute("name").as_string());
    return true;
}

// Names the base class explicitly; a plain visit call would come back to the override below and
// recurse.
void MainGS::visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) {
    LayerExt::visit(renderer, transform, flags);
}

void MainGS::visit(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) {
    if (getIsUseBlur())
        visitWithBlur(renderer, transform, flags);
    else
        visitContent(renderer, transform, flags);
}

void MainGS::onEnter() {
    LayerExt::onEnter();
    AudioEngine::shared().playMusic(kMusicMainMenu);
    // Back from the map: the menu answers again.
    if (resourcesLoaded && mainMenu && !loading) mainMenu->setEnabled(true);
}

// --- loading

void MainGS::loadResources(Done done) {
    // Queued before the check, so a request made during loading is answered by the same finish as
    // the first one.
    waiting.push_back(std::move(done));
    // A second request waits for the loader already on its way.
    if (loading) return;
    loading = true;
    auto finish = [this] {
        loading = false;
        // The queue is moved out before the calls, because a callback may ask for resources again.
        // Since loading is already false by then, such a request starts a round of its own and
        // does not disturb this loop.
        std::vector<Done> calls = std::move(waiting);
        waiting.clear();
        for (Done& call : calls) call();
    };
    if ((textures.empty() && atlases.empty()) || !state().loaderFactory) {
        if (!textures.empty() || !atlases.empty())
            log_once("The main menu \"%s\" has images to preload but no loader; they load when first drawn",
                     kFile);
        // Run as an action, finish comes after the current call has returned, so init can complete
        // the menu before the callbacks touch it.
        runAction(eng::CallFunc::create(finish));
        return;
    }
    IntrusivePtr<eng::Node> loader = state().loaderFactory(textures, atlases, finish);
    // Without this fallback loading would stay true, and later requests would wait for a finish
    // that never comes.
    if (!loader) {
        runAction(eng::CallFunc::create(finish));
        return;
    }
    loader->setVisible(false);
    addChild(loader.get(), kLoaderTag, kLoaderTag);
}

// Runs once for the preload and again each time the map is opened. The menu is enabled every time,
// while the layout events play only the first time, guarded by resourcesLoaded.
void MainGS::onResourcesDidLoaded() {
    if (mainMenu) mainMenu->setEnabled(true);
    if (eng::Node* loader = getChildByTag(kLoaderTag)) {
        finishedLoader = loader;
        removeChild(loader, true);
    }
    if (!resourcesLoaded) {
        if (!Config::shared().get<bool>("hideMoreButton")) runEvent("resourcesloaded2");
        runEvent("resourcesloaded");
    }
    resourcesLoaded = true;
}

void MainGS::pushGame() {
    if (!mainMenu) return;
    if (!resourcesLoaded) {
        // Pressed before the images are in: the map follows the loader already on its way.
        if (mapWaiting) return;
        mapWaiting = true;
        mainMenu->setEnabled(false);
        // If the preload from init is still running, its callback is first in the queue: it opens
        // the menu and plays the events, and then this one pushes the map.
        loadResources([this] {
            mapWaiting = false;
            onResourcesDidLoaded_runMap();
        });
        return;
    }
    if (!mainMenu->isEnabled()) return;
    mainMenu->setEnabled(false);
    onResourcesDidLoaded_runMap();
}

void MainGS::onResourcesDidLoaded_runMap() {
    // The rewarded video and the interstitial would be cached here; this build shows none.
    onResourcesDidLoaded();
    IntrusivePtr<SmartScene> map = MapLayer::scene();
    // The menu was just enabled by onResourcesDidLoaded, so after a failed build the player can
    // press again.
    if (!map) return;
    eng::Director::instance().pushScene(map);
    // The map runs from the next frame; until the player is back, the menu stays shut, so a
    // second tap of the same frame pushes no second map.
    if (mainMenu) mainMenu->setEnabled(false);
}

// --- buttons

void MainGS::pushWindow(eng::Layer* window) {
    if (!window) return;
    // The window goes to the running scene; if that is not a SmartScene, the window is dropped.
    auto* scene = dynamic_cast<SmartScene*>(eng::Director::instance().getRunningScene());
    if (scene) scene->pushLayer(window, true, false, false);
}

MenuCallback MainGS::get_callback_by_description(const std::string& description) {
    if (description == "pushGame") return [this](eng::Ref*) { pushGame(); };
    if (description == "showvideo")
        return [](eng::Ref*) { log_once("Rewarded videos are not in this build"); };
    if (description == "exit") return [](eng::Ref*) { ApplicationExit::end(); };
    if (description == "about")
        return [this](eng::Ref*) {
            IntrusivePtr<AboutLayer> about = AboutLayer::create();
            pushWindow(about.get());
        };
    if (description == "privacyPolice")
        return
            [](eng::Ref*) { eng::Platform::instance().openUrl(Config::shared().get("linkToPrivacyPolice")); };
    if (description == "settings")
        return [this](eng::Ref*) {
            // The booking covers only the building of the window and is undone whether or not a
            // window came out.
            xmlLoader::bookDirectory(this);
            IntrusivePtr<GamePauseLayer> settings = GamePauseLayer::create(nullptr, kSettingsFile, false);
            pushWindow(settings.get());
            xmlLoader::unbookDirectory(this);
        };
    static const std::string openurl = "openurl:";
    // "openurl:linkToGame" leaves the key "linkToGame". The address is looked up in the config at
    // the tap, and the analytics event carries the key rather than the address.
    if (description.compare(0, openurl.size(), openurl) == 0)
        return [key = description.substr(openurl.size())](eng::Ref*) {
            ParamCollection event;
            event.set("event", "promo_button");
            event.set("link", key);
            flurry::logEvent(event);
            eng::Platform::instance().openUrl(Config::shared().get(key));
        };
    return LayerExt::get_callback_by_description(description);
}

// --- the developer menu

void MainGS::createDevMenu() {
    // The menu is built even when test mode is off. It is then only transparent, so "^_^" still
    // answers and the code field can be reached.
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    devMenu = eng::Menu::create().get();
    devMenu->setPosition(eng::Vec2(0, 0));
    devMenu->setCascadeOpacityEnabled(true);
    devMenu->setOpacity(isTestModeActive() ? 255 : 0);
    addChild(devMenu.get(), kCodeFieldZ - 1);

    codeField = eng::TextField::create("What?", "Arial", 30, eng::Size(visible.width, 50)).get();
    codeField->setPosition(eng::Vec2(0.5f * visible.width, 0.75f * visible.height));
    codeField->setVisible(false);
    codeField->setDelegate(this);
    codeField->setCursorEnabled(true);
    codeField->enableShadow({0, 0, 0, 255}, eng::Size(2, -2), 0);
    addChild(codeField.get(), kCodeFieldZ);

    IntrusivePtr<eng::MenuItem> face = textButton("^_^", [this](eng::MenuItem*) { onDevButton(); });
    face->setScale(5);
    face->setAnchorPoint({0, 0});
    face->setPosition({0, 0});
    IntrusivePtr<eng::MenuItem> testScene = textButton(
        "test scene", [](eng::MenuItem*) { log_once("The developer test scene is not in this build"); });
    testScene->setScale(2);
    testScene->setAnchorPoint({0, 0.5f});
    testScene->setPosition({0, 200});
    IntrusivePtr<eng::MenuItem> clear =
        textButton("clear UD", [](eng::MenuItem*) { UserData::shared().clear(); });
    clear->setAnchorPoint({0, 0.5f});
    clear->setPosition({0, 300});
    for (auto& item : {face, testScene, clear}) devMenu->addChild(item.get());
    // A stray tap on a test device must not wipe the progress: these two answer only in test mode.
    devLockedItems = {testScene, clear};
    // Has to follow the filling of devLockedItems, since it walks that list to enable or disable
    // the items.
    setDevMenuUnlocked(isTestModeActive());
}

void MainGS::setDevMenuUnlocked(bool on) {
    if (devMenu) devMenu->setOpacity(on ? 255 : 0);
    for (auto& item : devLockedItems) item->setEnabled(on);
}

void MainGS::onDevButton() {
    // The tap is counted even without a field. Taps 1 to 9 do nothing visible; the tenth and each
    // later one open the keyboard, as the count is not set back here.
    if (++state().devTaps >= kTapsToOpenCode && codeField) codeField->attachWithIME();
}

bool MainGS::onTextFieldAttachWithIME(eng::TextField* field) {
    field->setText("");
    field->setVisible(true);
    return false;
}

// Closing the field is the moment of decision, in both directions: the right code switches test
// mode on, and anything else, an untouched field included, switches it off.
bool MainGS::onTextFieldDetachWithIME(eng::TextField* field) {
    const std::string& code = getDeveloperCode();
    // An empty code is no code: closing an empty field must not unlock anything.
    const bool right = !code.empty() && field->getText() == code;
    setTestModeActive(right);
    setDevMenuUnlocked(right);
    field->setVisible(false);
    return false;
}

bool MainGS::onTextFieldInsertText(eng::TextField* field, const std::string& text) {
    const std::string& code = getDeveloperCode();
    // The new text is not in the field yet, so it is joined on for the comparison: with the code
    // "abc", a field holding "ab" and an incoming "c" match. Closing waits for the timer, because
    // the detach handler reads the field and must find the full text.
    if (!code.empty() && field->getText() + text == code) {
        IntrusivePtr<eng::TextField> keep(field);
        scheduleOnce(
            kCloseCodeTimer, [keep](float) { keep->detachWithIME(); }, kCloseCodeDelay);
    }
    return false;
}

bool MainGS::onTextFieldDeleteBackward(eng::TextField* field, size_t count) {
    // True when the deletion empties the field: one character left and a count of 1 closes the
    // keyboard, three left do not. An already empty field closes too.
    if (count >= field->getCharCount()) {
        IntrusivePtr<eng::TextField> keep(field);
        // The deletion goes ahead first; the keyboard closes right after it.
        runAction(eng::CallFunc::create([keep] { keep->detachWithIME(); }));
    }
    return false;
}
