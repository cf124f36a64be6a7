#pragma once
// The pause window of a battle (resume, restart, quit, sound settings); also the level
// map's settings window, then without a battle scene.
//
// Its buttons sit in the window itself or in its child "menu": "resume", "restart" (or
// "restart_fuel"), "quit", "store"; the audio switches "music_on", "music_off",
// "sound_on", "sound_off", the sliders "music_volume", "sound_volume" and "fullscreen" sit
// under the layout parameter "options_parent". The panel "bg" sets the window's scale, so
// a large panel fits a small screen. The window enters with its event "show" (or grows in
// from 1.2 times while fading in) and leaves with "hide" (or the reverse), both 0.2 s.
#include <string>

#include "battle_ui/currency_bar_holder.h"
#include "battle_ui/restart_price.h"
#include "engine/menu.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"
#include "markup/ml_slider.h"

class GameScene;

inline constexpr float kFadeDuration = 0.2f;

class GamePauseLayer : public LayerExt, public LayerBlur {
public:
    static IntrusivePtr<GamePauseLayer> create(GameScene* scene, const std::string& file,
                                               bool showCurrencyBar);
    bool init(GameScene* scene, const std::string& file, bool showCurrencyBar);
    using LayerExt::init;
    eng::Node* as_node_pointer() override { return this; }

    // The restart cannot be paid: `kind` is the counter key that fell short. Opens the shop
    // (or asks first in dialog mode); when nothing opens, resume and restart work again.
    virtual void onNotEnought(int kind);
    GameScene* getGameScene() const { return scene_; }

    // The button actions.
    void cb_resume();
    void cb_restart();
    void cb_exit();
    void cb_music(bool on);
    void cb_sound(bool on);
    void cb_soundVolume(float volume);
    void cb_musicVolume(float volume);
    void cb_fullscreen();
    // The delayed ends of resume and quit.
    void gameresume();
    void exit();
    void restart();
    // The shop opened for a shortfall closed.
    void shop_did_closed();

    // Every button of the window at once.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    float getPanelScale() const { return panelScale_; }
    bool usesDialogs() const { return useDialogs_; }
    const CurrencyBarHolder& getCurrencyBar() const { return currencyBar_; }

    MenuCallback get_callback_by_description(const std::string& description) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    void onEnter() override;

    bool isBlurActive() override { return false; }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override {}

protected:
    eng::Node* findItem(const std::string& name);
    void setItemEnabled(eng::Node* item, bool on);
    void setRestartEnabled(bool on);
    void checkAudio();
    void checkFullscreen();
    void fadeenter();
    void fadeexit();

    GameScene* scene_ = nullptr;
    eng::Node* resume_ = nullptr;
    eng::Node* restart_ = nullptr;
    eng::Node* restartFuel_ = nullptr;
    eng::Node* quit_ = nullptr;
    eng::Node* store_ = nullptr;
    eng::Node* musicOn_ = nullptr;
    eng::Node* musicOff_ = nullptr;
    eng::Node* soundOn_ = nullptr;
    eng::Node* soundOff_ = nullptr;
    mlSlider* soundVolume_ = nullptr;
    mlSlider* musicVolume_ = nullptr;
    bool showCurrencyBar_ = false;
    float panelScale_ = 1.0f;
    bool useDialogs_ = false;
    bool enabled_ = true;
    std::string optionsParent_;
    RestartPrice price_;
    CurrencyBarHolder currencyBar_;
    IntrusivePtr<eng::KeyboardListener> backKey_;
};
