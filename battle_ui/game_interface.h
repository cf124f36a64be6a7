#pragma once
// The head-up display of one battle layer, and its touch router.
//
// The interface decides which listener hears the player's fingers (the touch mode below;
// a requested mode becomes current in the next frame). In mode 0 the map-touch handler
// (game_interface_touch.cpp) turns taps on the map into selections on the layer. A
// scroll-only interface (the duel's opponent) shows nothing and only lets the player pan.
#include <map>
#include <string>
#include <vector>

#include "battle_ui/touch_info.h"
#include "board/wave_info.h"
#include "engine/events.h"
#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "units/triple_route.h"

class GameLayer;
class GameScene;
class Hero;
class LootDropManager;

class GameInterface : public eng::Node, public NodeExt {
public:
    // The touch modes; which listener hears the fingers.
    enum TouchMode : int {
        kTouchNormal = 0,       // taps select places, towers and heroes (the map listener)
        kTouchSkillDesant = 1,  // choosing a target for the paratroopers
        kTouchSkillBomb = 2,    // choosing a target for the air strike
        kTouchHero = 3,         // a hero is selected; the next tap moves it
        kTouchSkillHero = 4,    // choosing a target for a hero's active skill
        kTouchSkillLoot = 5,    // choosing a target for the loot picker
        kTouchDisabled = 6,     // the game has finished
    };

    static IntrusivePtr<GameInterface> create(GameLayer* layer, GameScene* scene, bool scrollOnly);
    ~GameInterface() override;
    bool init(GameLayer* layer, GameScene* scene, bool scrollOnly);
    eng::Node* as_node_pointer() override { return this; }

    GameLayer* getGameLayer() const { return layer_; }
    GameScene* getGameScene() const { return scene_; }
    bool getIsOnlyScroll() const { return scrollOnly_; }
    void setIsOnlyScroll(bool on) { scrollOnly_ = on; }
    bool isScrollOnly() const { return scrollOnly_; }

    // Touches are processed only while enabled; also enables the buttons and closes the
    // tower menus.
    void setEnabled(bool on);
    bool getEnabled() const { return enabled_; }

    // --- touch modes
    void setTouchNormal();
    void setTouchHero();
    void setTouchDisabled();
    void setTouchSkill(eng::Node* button, int skill);
    // Every frame: a requested mode becomes current and its listener takes the fingers.
    void updateTouchListeners();
    int getTouchMode() const { return touchMode_; }
    int getRequestedTouchMode() const { return requestedTouchMode_; }

    // --- what the layer tells the interface
    void onStartGame();
    void onClickByTowerPlace();
    void onClickByTower();
    void onClickByHero();
    void onSelectHero(Hero* hero);
    void onHeroDead(Hero* hero);
    void onHeroResurrected(Hero* hero);
    void createHeroMenu();
    // True while a bonus item of the box menu is picked.
    bool isBoxMenuItemSelected() const;

    // --- wave icons
    // An icon at the lane's start calls the wave when full or tapped; false when the
    // interface shows no icon (the layer then calls the wave itself).
    bool createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                           const std::vector<std::string>& texts, float delay);
    void showWaveIcons();
    void removeIconsForWave();
    float getWaveCooldown() const { return waveCooldown_; }
    void setWaveCooldown(float seconds) { waveCooldown_ = seconds; }

    // --- feedback marks at a screen point
    void onEmptyTouch(const eng::Vec2& screenPoint);
    void onForbiddenTouch(const eng::Vec2& screenPoint);

    void connectStatus(bool connected);
    MenuCallback get_callback_by_description(const std::string& description) override;

    // --- the map-touch handler (mode 0): all fingers at once
    void onMapTouchesBegan(const std::vector<const eng::Touch*>& touches);
    void onMapTouchesMoved(const std::vector<const eng::Touch*>& touches);
    void onMapTouchesEnded(const std::vector<const eng::Touch*>& touches);
    // True when the last ended touch was a tap on a place or on a unit other than a creep.
    bool isTapHandled() const { return tapHandled_; }
    int getTouchCount() const { return touchCount_; }
    const std::map<int, touchInfo>& getTouchInfos() const { return touchInfos_; }

protected:
    GameInterface();
    // The map listener of mode 0, built once.
    void createMapTouchListener();

    GameLayer* layer_ = nullptr;
    GameScene* scene_ = nullptr;
    LootDropManager* loot_ = nullptr;
    bool scrollOnly_ = false;
    bool enabled_ = false;
    int touchMode_ = kTouchDisabled;
    int requestedTouchMode_ = kTouchNormal;
    float waveCooldown_ = 20;
    IntrusivePtr<eng::TouchAllAtOnceListener> mapListener_;
    bool tapHandled_ = false;
    int touchCount_ = 0;
    std::map<int, touchInfo> touchInfos_;
};
