#pragma once
// The level launch windows the map opens on a flag tap.
//
// `LaunchLevelLayer2` ("launchversion" 2): "ini/map/choose2.xml" (a survival location:
// "choose2_survival.xml") with the panes "normal" and "hard" and their captions, one shown
// at a time; its play buttons name the map's callbacks. The macros it sets for the layout
// stay defined after loading: "levelindex", "cost_normalmode", "cost_hardmode",
// "gold_normalmode", "gold_hardmode", "tickets_normalmode", "tickets_hardmode",
// "preview_caption", "use_fuel", "unuse_fuel", "with_heroes", "star1_visible" ...,
// "starhard_visible".
//
// `LaunchLevelLayer` ("launchversion" 1): "ini/map/choose.xml" with a preview picture of
// the level, the star slots each mode can give and the hard pane locked until the level is
// finished once. Its layout must provide the children "normal" and "hard" and the
// parameters "starimage", "star3" and "star" + the hard mode's stars; without them the
// window is not built.
#include <string>

#include "board/game_mode.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"

class LaunchLevelLayer2 : public LayerExt, public LayerBlur {
public:
    static IntrusivePtr<LaunchLevelLayer2> create(int index, bool survival) {
        return createAndInit<LaunchLevelLayer2>(index, survival);
    }
    bool init(int index, bool survival);
    using LayerExt::init;

    void cb_gamemode(bool hard);
    // Shows the pane and caption of the chosen mode.
    void fetch();
    MenuCallback get_callback_by_description(const std::string& description) override;
    void onEnter() override;

    bool isBlurActive() override { return !isRunning(); }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override;
    void visit(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) override;

    GameMode getMode() const { return mode; }
    int getLevelIndex() const { return levelIndex; }

private:
    GameMode mode = kGameModeNormal;
    int levelIndex = -1;
};

class LaunchLevelLayer : public LayerExt {
public:
    static IntrusivePtr<LaunchLevelLayer> create(int index) { return createAndInit<LaunchLevelLayer>(index); }
    bool init(int index);
    using LayerExt::init;
    MenuCallback get_callback_by_description(const std::string& description) override;
};

// The macros both launch windows give their layouts for level `index`.
void setLaunchMacros(int index);
