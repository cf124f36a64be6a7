#pragma once
// The head-up display of one battle layer, and its touch router.
//
// The interface decides which listener hears the player's fingers (the touch mode below;
// a requested mode becomes current in the next frame). In mode 0 the map-touch handler
// (game_interface_touch.cpp) turns taps on the map into selections on the layer. A
// scroll-only interface (the duel's opponent) shows nothing and only lets the player pan.
//
// The display: the button menu "menu" (z 99) with "shop", "pause", the speed buttons
// "ratenormal" / "ratefast" (with "useRateSpeedButton"), the skill buttons "desant",
// "bomb" and "lootpicker" (with loot), hero portraits "hero1", ... and hero skill buttons
// "heroskill1", ...; the bonus box; the wave icons; the marks of empty and forbidden taps.
// The layout ("ini/gamescene/interface.xml") places the buttons made here by parameters:
// "button_" + the button's name, "button_hero" + N, "button_heroskill" + N and "boxmenu"
// (point texts, such as "right:-60x60").
//
// Skills: a tap on a skill button arms it (its cancel mark shows) and the next tap on the
// map uses it there; a tap where it cannot act shows the forbidden mark and keeps it armed;
// a second tap on the armed button disarms it. Heroes: a tap on a portrait selects the hero
// (mode 3) and the next tap on the map walks it there, unless that tap selects a place or
// a tower; a tap on a dead hero's portrait buys its return.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle_ui/touch_info.h"
#include "board/wave_info.h"
#include "engine/events.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "units/triple_route.h"

class BoxMenu;
class GameBoard;
class GameLayer;
class GameScene;
class Hero;
class HeroIcon;
class LootDropManager;
class MenuItemCooldown;
class WaveIcon;
class mlMenuItem;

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
    // The skills the touch modes choose targets for.
    enum Skill : int { kSkillDesant = 0, kSkillBomb = 1, kSkillHero = 2, kSkillLoot = 3 };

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
    // The box shows the player's item counts again (after loot).
    void refreshBonusBox();

    // --- buttons
    void menuSkill(MenuItemCooldown* button, int skill);
    // The end of a touch on the map in a skill mode: the skill acts at that point.
    void onTouchSkillEnded(const eng::Touch& touch, int skill);
    void menuHero(HeroIcon* icon);
    // The end of a touch in hero mode: a tap that selected nothing walks the hero there.
    void onTouchHeroEnded(const eng::Touch& touch);
    void menuFastModeEnabled(bool on);
    // Clears the armed button and hides every cancel mark.
    void resetSkillButtons();

    eng::Menu* getMenu() const { return menu_.get(); }
    BoxMenu* getBoxMenu() const { return boxMenu_.get(); }
    MenuItemCooldown* getSkillButton(int skill) const;
    MenuItemCooldown* getArmedButton() const { return armed_.get(); }
    const std::vector<IntrusivePtr<HeroIcon>>& getHeroIcons() const { return heroIcons_; }
    // The hero's skill buttons; empty when it has none.
    std::vector<MenuItemCooldown*> getHeroSkillButtons(Hero* hero) const;
    const std::vector<IntrusivePtr<WaveIcon>>& getWaveIcons() const { return waveIcons_; }
    // The developer's buttons ("R 1", ..., "WIN", "+GEARs", "+GEMs"), test devices only.
    const std::vector<IntrusivePtr<mlMenuItem>>& getDevButtons() const { return devButtons_; }
    // The engine's back key (Escape) and, on test devices in test mode, F1 to F8.
    void onKey(eng::KeyCode key);

    // --- wave icons
    // An icon at the lane's start calls the wave when full or tapped; false when the
    // interface shows no icon (the layer then calls the wave itself).
    bool createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                           const std::vector<std::string>& texts, float delay);
    void showWaveIcons();
    // One frame of the wave icons; the layer calls it right after the board's frame.
    void updateWaveIcons(float dt);
    void removeIconsForWave();
    float getWaveCooldown() const { return waveCooldown_; }
    void setWaveCooldown(float seconds) { waveCooldown_ = seconds; }

    // --- feedback marks at a screen point
    void onEmptyTouch(const eng::Vec2& screenPoint);
    void onForbiddenTouch(const eng::Vec2& screenPoint);

    void connectStatus(bool connected);
    MenuCallback get_callback_by_description(const std::string& description) override;
    // The layout has been read: the buttons move to the places it gives.
    void onLoaded() override;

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
    // The skill and hero listeners of modes 1 to 5, built once.
    void createModeListeners();
    eng::EventListener* listenerOfMode(int mode) const;
    void createDevMenu();
    void createStandardButtons();
    void createSkillButtons();
    void createBoxMenu();
    void createKeyboardListener();
    void createHeroSkillButtons(Hero* hero);
    void placeButtons();
    void closeMenus();
    void developerWin();
    void showMark(const std::string& image, const eng::Vec2& screenPoint, bool bounce);
    void runSkillButtons();
    // The hero whose skill button that is, and the button's index among the hero's.
    Hero* heroOfButton(MenuItemCooldown* button, size_t* index) const;
    std::vector<IntrusivePtr<MenuItemCooldown>>& heroSkillsOf(Hero* hero);
    HeroIcon* iconOf(Hero* hero) const;
    GameBoard* board() const;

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

    IntrusivePtr<eng::Menu> menu_;
    IntrusivePtr<BoxMenu> boxMenu_;
    IntrusivePtr<mlMenuItem> shop_, pause_, rateNormal_, rateFast_;
    IntrusivePtr<MenuItemCooldown> desant_, bomb_, lootPicker_;
    IntrusivePtr<MenuItemCooldown> armed_;
    // In the order the heroes came (never by address, so every run lists them alike).
    std::vector<std::pair<IntrusivePtr<Hero>, std::vector<IntrusivePtr<MenuItemCooldown>>>> heroSkills_;
    std::vector<IntrusivePtr<HeroIcon>> heroIcons_;
    std::vector<IntrusivePtr<mlMenuItem>> devButtons_;
    std::vector<IntrusivePtr<WaveIcon>> waveIcons_;
    IntrusivePtr<eng::TouchOneByOneListener> skillListeners_[4];
    IntrusivePtr<eng::TouchOneByOneListener> heroListener_;
    IntrusivePtr<eng::KeyboardListener> keyboard_;
    int heroSkillCount_ = 0;
    bool gameStarted_ = false;
    bool connected_ = true;
};
