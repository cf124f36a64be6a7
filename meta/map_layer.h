#pragma once
// The level map: a wide picture that scrolls sideways, one flag per reachable level joined
// by a dotted path, survival and extra locations, and the hub for every window between
// battles.
//
// Layout: "ini/map/maplayer.xml". Its root holds the lists "locations" (one element per
// level, in order), "locations_survival" and "locations_extra" (attributes of `Location`),
// the scrolling picture "map" (required) and the menu "menu". Flags come from
// "ini/map/flag.xml" (a finished level), "flag2.xml" (the newest), "flag_locked.xml" (the
// newest while it waits for stars), "flag_survival.xml" and "extra/<name>.xml"; the optional
// "fog_of_war.xml" covers what is not reached yet. The launch and unlock windows are pushed
// under the name "choose".
//
// Progress is the number of passed levels: flags 0 .. passed are on the map, and the path
// into the newest draws itself once, after a two-second pause, on the first entry that
// shows it. The battle reports its outcome in "lastgameresult" (1 defeat, 2 victory); the
// next entry into the map runs the after-battle hooks and resets it.
//
// Levels start through a launcher the application installs (it pushes the loading scene);
// the map keeps the player data saved at each commit point.
#include <functional>
#include <string>
#include <vector>

#include "board/game_mode.h"
#include "engine/events.h"
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_blur.h"
#include "markup/layer_ext.h"
#include "markup/ml_menu_item.h"
#include "markup/scroll_menu.h"
#include "markup/scroll_touch_info.h"
#include "meta/map_path.h"

class SmartScene;

class MapLayer : public LayerExt, public LayerBlur {
public:
    struct Location {
        std::string name;
        eng::Vec2 pos, poslock, controlA, controlB, posFrom;
        bool survival = false;
        int stars = 0;
        int afterlevel = -1;
        std::string unlockframe, unlocktext;
    };

    // The map scene: "MapScene" with the map and, at z order 999, the currency bar. Null when
    // either fails to build.
    static IntrusivePtr<SmartScene> scene();
    static IntrusivePtr<MapLayer> create() { return createAndInit<MapLayer>(); }

    // Starts a level: the application pushes its loading scene.
    using LevelLauncher = std::function<void(int level, GameMode mode)>;
    static void setLevelLauncher(LevelLauncher launcher);
    // Starts a level through the installed launcher (logged when there is none).
    static void launchLevel(int level, GameMode mode);

    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using LayerExt::setProperty;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Rebuilds flags, paths, fog and extra locations from the player data.
    void activateLocations();
    // Each node "menu_add/" + network shows only until the player has shared on that
    // network ("shared_" + network).
    void refreshShareButtons();

    void cb_showChoose(eng::Ref* sender, int index);
    void cb_gamelock(eng::Ref* sender, int index);
    void cb_game(eng::Ref* sender, GameMode mode);
    void cb_unlock(eng::Ref* sender);
    void cb_shop(eng::Ref* sender, int a, int b);
    void cb_lab(eng::Ref* sender);
    void cb_lab2(eng::Ref* sender);
    void cb_itemshop(eng::Ref* sender);
    void runLevel(int index, GameMode mode);
    IntrusivePtr<eng::Layer> createShop(int a, int b);
    // Answers false and opens nothing: the caller stays where it is.
    bool openShopFromLaboratory() { return false; }

    // The node named by the node's "pathto_leaderboards" is shown only with leaderboards on.
    static void prepairNodeByConfiguration(NodeExt* node);
    // An invisible full-screen button behind the window; a tap on it runs "onexit".
    static void addTapCatcher(LayerExt* window);
    // "1 234 567": a space before every group of three digits from the right.
    static std::string groupedDigits(int value);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // --- scrolling
    void scrollBegan(eng::Vec2 touch);
    void scrollMoved(eng::Vec2 touch, eng::Vec2 delta);
    void scrollEnded();
    eng::Vec2 clampedPosition(eng::Vec2 position) const;
    eng::Vec2 getScrollVelocity() const { return velocity; }

    // --- what tests and other screens read
    eng::Node* getMapNode() const { return map.get(); }
    ScrollMenu* getLocationsMenu() const { return locations.get(); }
    const std::vector<Location>& getNormalLocations() const { return normalLocations; }
    const std::vector<Location>& getSurvivalLocations() const { return survivalLocations; }
    const std::vector<Location>& getExtraLocations() const { return extraLocations; }
    const std::vector<IntrusivePtr<eng::Sprite>>& getPathDots() const { return pathDots; }
    int getSelectedLocation() const { return selectedLocation; }
    bool isFogEnabled() const { return fogEnabled; }
    bool getKeepBanner() const { return keepBanner; }
    bool getOpenLabAfterGame() const { return openLabAfterGame; }

    static constexpr const char* kName = "maplayer";
    static constexpr const char* kWindowName = "choose";
    static constexpr int kScoreLayerZ = 999;
    static constexpr int kDevMenuZ = 9999;
    static constexpr float kDailyRewardDelay = 0.25f;
    static constexpr float kRateMeDelay = 0.3f;

    // Once per process each; tests start a new process state.
    static bool dailyRewardOpened();
    static bool rateMeOpened();

    // The map blurs while a window covers it.
    bool isBlurActive() override;
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override;
    void visit(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) override;

private:
    void readLocations(const pugi::xml_node& list, std::vector<Location>& into);
    IntrusivePtr<mlMenuItem> createFlag(int index);
    void activateSurvivalLocations();
    void activateExtraLocations();
    void updateFogOfWar();
    void buildCurve(int index, bool animate);
    void drawPath(const BezierCurve& curve, const std::string& colour, bool animate);
    void clearPathDots();
    bool isLocked(int index) const;
    const Location* locationAt(int index) const;
    int locationCount() const { return int(normalLocations.size() + survivalLocations.size()); }

    IntrusivePtr<eng::Layer> buildChooseWindow(int index);
    IntrusivePtr<LayerExt> loadWindow(const std::string& file,
                                      std::vector<std::pair<std::string, std::string>> macros);
    void pushWindow(eng::Layer* window);
    void openWindow(const std::string& name, const std::string& argument = "");
    eng::Node* openChooseWindow() const;
    void closeChooseWindow(eng::Node* window, bool removeWithoutEvent);
    void setLocationsEnabled(bool on);

    // Returning to the map, and what it runs on the frame after.
    void afterBattle(int result);
    void showDailyReward();
    void openRateMeWindowIfNeeded();
    void displayLeaderboardScore();
    void adjustMenu();
    void hideScoreLayerShop();
    void createDevMenu();
    void openAll();

    IntrusivePtr<eng::Node> map;
    IntrusivePtr<ScrollMenu> locations;
    eng::Vec2 velocity;
    bool touching = false;
    std::vector<Location> normalLocations, survivalLocations, extraLocations;
    bool locationsChanged = false;
    bool fogEnabled = false;
    bool openLabAfterGame = false;
    std::vector<IntrusivePtr<eng::Sprite>> pathDots;
    IntrusivePtr<ScrollTouchInfo> scrollInfo;
    int selectedLocation = -1;
    bool useDialogs = false;
    bool keepBanner = false;
    IntrusivePtr<eng::TouchAllAtOnceListener> touchListener;
};
