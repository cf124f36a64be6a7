/*
 * Builds and runs the pause window: it loads its layout from a markup file, wires the buttons
 * named there to resume, restart, quit, shop, audio and fullscreen handlers, and plays the fades
 * in and out. Layout callbacks are looked up by their description string and lead to the cb_
 * methods. Resuming and quitting first lock the main buttons, then do the real work from a
 * scheduled call once the fade has run. A restart is handed to the scene, and the buttons are
 * unlocked again if the price can't be paid and no shop opens. Widgets missing from the layout are
 * tolerated, since their pointers are tested before use.
 */
#include "battle_ui/game_pause_layer.h"

#include <algorithm>

#include "battle_ui/application_exit.h"
#include "battle_ui/battle_sounds.h"
#include "battle_ui/battle_windows.h"
#include "battle_ui/dialog_restart_game.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/result_windows.h"
#include "engine/action_transform.h"
#include "engine/director.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/user_data.h"
#include "markup/values.h"

namespace {

constexpr float kEnterScale = 1.2f;

// Walks the whole subtree, so menus nested at any depth are switched too.
void enableMenus(eng::Node* node, bool on) {
    if (auto* menu = dynamic_cast<eng::Menu*>(node)) menu->setEnabled(on);
    for (auto& child : node->getChildren()) enableMenus(child.get(), on);
}

// Shrinks an oversized panel to fit the visible area but never enlarges one. A 1200x600 panel on a
// 960x640 view gives min(0.8, 1.07, 1) = 0.8. A missing or empty panel yields 1, which also avoids
// dividing by zero.
float panelScaleFor(eng::Node* panel) {
    if (!panel) return 1.0f;
    const eng::Rect box = panel->getBoundingBox();
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    if (box.size.width <= 0 || box.size.height <= 0) return 1.0f;
    return std::min({visible.width / box.size.width, visible.height / box.size.height, 1.0f});
}

}  // namespace

IntrusivePtr<GamePauseLayer> GamePauseLayer::create(GameScene* scene, const std::string& file,
                                                    bool showCurrencyBar) {
    return createAndInit<GamePauseLayer>(scene, file, showCurrencyBar);
}

bool GamePauseLayer::init(GameScene* scene, const std::string& file, bool showCurrencyBar) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    scene_ = scene;
    showCurrencyBar_ = showCurrencyBar;
    const eng::Director& director = eng::Director::instance();
    const eng::Size visible = director.getVisibleSize();
    // With no size of its own and its position at the middle of the view, the layer has its
    // children laid out around the screen centre.
    setContentSize(eng::Size(0, 0));
    setPosition(director.getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));
    backKey_ = eng::KeyboardListener::create();
    backKey_->onReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Back && enabled_) cb_resume();
    };
    addEventListener(backKey_);

    // The price and mode macros are set before the layout is loaded, so that the markup can use
    // them while it is parsed. Without a scene none of them is set here.
    if (scene_) {
        price_ = RestartPrice::forLevel(scene_->getLevelIndex(), scene_->getGameMode());
        price_.setMacros();
        const bool duel = scene_->getGameMode() == kGameModeMultiplayer;
        macros::set("multiplayer", boolToStr(duel));
        macros::set("not_multiplayer", boolToStr(!duel));
    }
    load(file);

    // The parameter is joined to the names below as a plain prefix, so a non-empty path has to
    // bring its own trailing separator.
    optionsParent_ = getParamCollection().get("options_parent");
    resume_ = findItem("resume");
    restart_ = findItem("restart");
    restartFuel_ = findItem("restart_fuel");
    quit_ = findItem("quit");
    store_ = findItem("store");
    musicOn_ = getChildByPath(optionsParent_ + "music_on");
    musicOff_ = getChildByPath(optionsParent_ + "music_off");
    soundOn_ = getChildByPath(optionsParent_ + "sound_on");
    soundOff_ = getChildByPath(optionsParent_ + "sound_off");
    musicVolume_ = dynamic_cast<mlSlider*>(getChildByPath(optionsParent_ + "music_volume"));
    soundVolume_ = dynamic_cast<mlSlider*>(getChildByPath(optionsParent_ + "sound_volume"));

    showRestartPrice(restart_, restartFuel_, price_.amount);
    // Must be known before fadeenter(), which scales the layer to it.
    panelScale_ = panelScaleFor(getChildByName("bg"));
    arrangeRestartButtons(restart_, restartFuel_);

    BattleWindows::shared().banner(true);
    fadeenter();
    checkAudio();
    checkFullscreen();
    return true;
}

bool GamePauseLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        // Needs both the layout's wish and the global config switch; either one can turn the
        // dialogs off.
        useDialogs_ = strToBool(value) && Config::shared().get<bool>("useDialogs");
        return true;
    }
    return LayerExt::setProperty(name, value);
}

MenuCallback GamePauseLayer::get_callback_by_description(const std::string& description) {
    if (description == "resume") return [this](eng::Ref*) { cb_resume(); };
    if (description == "restart") return [this](eng::Ref*) { cb_restart(); };
    if (description == "quit") return [this](eng::Ref*) { cb_exit(); };
    // The items are named after the state they show: "music_on" is visible while music plays, so
    // tapping it turns the music off. The sound pair works the same way.
    if (description == "music_on") return [this](eng::Ref*) { cb_music(false); };
    if (description == "music_off") return [this](eng::Ref*) { cb_music(true); };
    if (description == "sound_on") return [this](eng::Ref*) { cb_sound(false); };
    if (description == "sound_off") return [this](eng::Ref*) { cb_sound(true); };
    if (description == "sound_volume")
        return [this](eng::Ref* sender) {
            if (auto* slider = dynamic_cast<mlSlider*>(sender)) cb_soundVolume(slider->getProgress());
        };
    if (description == "music_volume")
        return [this](eng::Ref* sender) {
            if (auto* slider = dynamic_cast<mlSlider*>(sender)) cb_musicVolume(slider->getProgress());
        };
    if (description == "fullscreen") return [this](eng::Ref*) { cb_fullscreen(); };
    if (description == "quit_game") return [](eng::Ref*) { ApplicationExit::end(); };
    if (description == "store")
        return [this](eng::Ref* sender) {
            if (scene_) scene_->openShop(sender, true);
        };
    return LayerExt::get_callback_by_description(description);
}

void GamePauseLayer::onEnter() {
    LayerExt::onEnter();
    if (backKey_) backKey_->setEnabled(true);
    AudioEngine::shared().playEffect(macros::parse(kSoundGamePauseOn));
    if (showCurrencyBar_) currencyBar_.show();
    setRestartEnabled(true);
}

// Looks directly under the layer first, then inside its "menu" child, so layouts may place the
// buttons either way. The result is null when neither has it.
eng::Node* GamePauseLayer::findItem(const std::string& name) {
    eng::Node* item = getChildByPath(name);
    return item ? item : getChildByPath("menu/" + name);
}

void GamePauseLayer::setItemEnabled(eng::Node* item, bool on) {
    if (auto* menuItem = dynamic_cast<eng::MenuItem*>(item)) menuItem->setEnabled(on);
}

void GamePauseLayer::setRestartEnabled(bool on) {
    setItemEnabled(resume_, on);
    setItemEnabled(restart_, on);
    setItemEnabled(restartFuel_, on);
}

// Keeps the flag, the menus and the Back key listener in step; the flag is tested again in the key
// handler.
void GamePauseLayer::setEnabled(bool on) {
    enabled_ = on;
    enableMenus(this, on);
    if (backKey_) backKey_->setEnabled(on);
}

void GamePauseLayer::cb_resume() {
    BattleWindows::shared().banner(false);
    // Locked at once, so a second tap during the fade can't start another action.
    setRestartEnabled(false);
    fadeexit();
    scheduleOnce(
        "gameresume", [this](float) { gameresume(); }, kFadeDuration);
}

void GamePauseLayer::gameresume() {
    AudioEngine::shared().resumeAllEffects();
    setEnabled(false);
    removeFromParent();
}

void GamePauseLayer::cb_restart() {
    BattleWindows::shared().banner(false);
    setRestartEnabled(false);
    // The restart replaces every window of the battle, this one too: not from inside its
    // own button.
    IntrusivePtr<GamePauseLayer> keep(this);
    scheduleOnce(
        "restart", [keep](float) { keep->restart(); }, 0);
}

void GamePauseLayer::restart() {
    if (scene_) scene_->tryRestartLevel(this);
}

void GamePauseLayer::cb_exit() {
    BattleWindows::shared().banner(false);
    setRestartEnabled(false);
    fadeexit();
    scheduleOnce(
        "exit", [this](float) { exit(); }, kFadeDuration);
}

void GamePauseLayer::exit() {
    // Closing the level may drop other references to this layer, and removeFromParent() still
    // needs the object afterwards.
    IntrusivePtr<GamePauseLayer> keep(this);
    setEnabled(false);
    if (scene_) scene_->closeLevel();
    removeFromParent();
}

void GamePauseLayer::fadeenter() {
    // A layout with its own "show" event replaces the default animation; only the final scale is
    // set then.
    if (runEvent("show")) {
        setScale(panelScale_);
        return;
    }
    setScale(kEnterScale * panelScale_);
    // Lets the children fade along with the layer, whose opacity alone would not reach them.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(eng::Spawn::create(
        {eng::ScaleTo::create(kFadeDuration, panelScale_), eng::FadeIn::create(kFadeDuration)}));
}

void GamePauseLayer::fadeexit() {
    currencyBar_.hide();
    if (runEvent("hide")) return;
    setCascadeOpacityEnabled(true);
    runAction(eng::Spawn::create({eng::ScaleTo::create(kFadeDuration, kEnterScale * panelScale_),
                                  eng::FadeOut::create(kFadeDuration)}));
}

void GamePauseLayer::cb_music(bool on) {
    AudioEngine::shared().musicEnabled(on);
    checkAudio();
}

void GamePauseLayer::cb_sound(bool on) {
    AudioEngine::shared().soundEnabled(on);
    checkAudio();
}

void GamePauseLayer::cb_soundVolume(float volume) {
    AudioEngine::shared().setSoundVolume(volume);
}

void GamePauseLayer::cb_musicVolume(float volume) {
    AudioEngine::shared().setMusicVolume(volume);
}

// Shows exactly one item of each on/off pair and moves the sliders to the engine's current
// volumes, so it is called again after each switch.
void GamePauseLayer::checkAudio() {
    AudioEngine& audio = AudioEngine::shared();
    const bool sound = audio.isSoundEnabled(), music = audio.isMusicEnabled();
    if (soundOn_) soundOn_->setVisible(sound);
    if (soundOff_) soundOff_->setVisible(!sound);
    if (musicOn_) musicOn_->setVisible(music);
    if (musicOff_) musicOff_->setVisible(!music);
    if (soundVolume_) soundVolume_->setProgress(audio.getSoundVolume());
    if (musicVolume_) musicVolume_->setProgress(audio.getMusicVolume());
}

// Flips and saves the stored setting, then refreshes the button image. Unless the layout has a
// save button of its own, a restart dialog is pushed on the scene.
void GamePauseLayer::cb_fullscreen() {
    UserData& data = UserData::shared();
    data.write("fullscreen", !data.get<bool>("fullscreen", false));
    data.save();
    checkFullscreen();
    if (strToBool(getParamCollection().get("use_save_button", "no"))) return;
    auto* smart = dynamic_cast<SmartScene*>(getScene());
    if (!smart) return;
    if (IntrusivePtr<DialogRestartGame> dialog = DialogRestartGame::create())
        smart->pushLayer(dialog.get(), true);
}

void GamePauseLayer::checkFullscreen() {
    auto* item = dynamic_cast<mlMenuItem*>(getChildByPath(optionsParent_ + "fullscreen"));
    if (!item) return;
    const bool on = UserData::shared().get<bool>("fullscreen", false);
    const std::string image = item->getParamCollection().get(on ? "on" : "off");
    // An empty image parameter leaves the current picture in place.
    if (!image.empty()) item->setImageNormal(image);
}

// Tries the shop dialog when dialogs are in use, otherwise the second shop version if configured
// and a scene exists. If nothing opened, the buttons locked by cb_restart() are released, or the
// player would be stuck with them disabled.
void GamePauseLayer::onNotEnought(int kind) {
    const int tab = shopTabFor(kind);
    bool opened = false;
    if (useDialogs_) {
        opened = ResultWindows::shared().showShopDialog("ini/dialogs/nofuel.xml", 1, tab);
    } else if (Config::shared().get<int>("shopversion") == 2 && scene_) {
        if (IntrusivePtr<eng::Layer> shop = BattleWindows::shared().makeShop2(scene_, 1, tab)) {
            scene_->pushLayer(shop.get(), true);
            opened = true;
        }
    }
    if (!opened) setRestartEnabled(true);
}

void GamePauseLayer::shop_did_closed() {
    setEnabled(true);
}
