/*
 * Runs the level map: it reads the locations from the layout, places a flag for each one reached,
 * draws dotted paths between them and opens the windows that lead to a battle. Progress, stars and
 * the result of the last battle come from the saved user data, and the flags are rebuilt from it
 * when it changes. A tap on a flag stores the selected location, which the buttons of the opened
 * window then act on, down to the price check and the launch hook. On each entry the map reads the
 * last result, tells the tutorial about it and decides which window may open by itself. Scrolling
 * moves the whole map node, with a glide after release.
 */
#include "meta/map_layer.h"
#include "meta/shop_layer.h"

#include <algorithm>
#include <cmath>

#include "battle_ui/game_pause_layer.h"
#include "battle_ui/score_layer.h"
#include "battle_ui/tutorial_manager.h"
#include "board/level_params.h"
#include "board/score_counter.h"
#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/debug_ids.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/resources.h"
#include "markup/smart_scene.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/daily_reward.h"
#include "meta/launch_level_layer.h"
#include "meta/map_windows.h"
#include "units/ml_towers_info.h"

namespace {

constexpr const char* kMapFolder = "ini/map";
constexpr const char* kMapFile = "maplayer.xml";
constexpr const char* kFogFile = "ini/map/fog_of_war.xml";
constexpr const char* kSettingsFile = "ini/maings/settings.xml";

// The newest flag waits for its path to draw itself (2 s pause, 2 s of dots).
constexpr float kFlagDelayAfterPath = 4.0f;
constexpr float kFlagDelay = 0.5f;
// Dot k of n appears after kDotPause + k * kDotSpan / n, growing for kDotGrow.
constexpr float kDotPause = 2.0f;
// The delay grows in equal steps, so a path takes the same time to draw however many dots it has.
constexpr float kDotSpan = 2.0f;
constexpr float kDotGrow = 0.2f;
// The scroll's glide: kept share of the velocity per frame, and the least speed that moves.
constexpr float kGlideDamping = 0.95f;
// Stronger than the glide's damping, so a finger that stops and rests before lifting leaves hardly
// any speed to glide with.
constexpr float kHeldDamping = 0.75f;
// Compared with the squared length of the velocity, so the glide really ends at about 0.032 units
// per frame.
constexpr float kGlideStop = 0.001f;
constexpr int kOnlineDuelAfterLevels = 3;
constexpr int kRateMeEvery = 3;

MapLayer::LevelLauncher& launcher() {
    static MapLayer::LevelLauncher hook;
    return hook;
}

// Kept in memory only, not in the user data: after a restart of the application both windows may
// be offered again.
struct OncePerProcess {
    bool dailyReward = false;
    bool rateMe = false;
};
OncePerProcess& opened() {
    static OncePerProcess flags;
    return flags;
}

// Clears the launch hook as well as the flags, so the hook must be installed again after a reset.
const eng::ProcessStateReset resetMapState([] {
    launcher() = nullptr;
    opened() = {};
});

Config& config() {
    return Config::shared();
}
UserData& userData() {
    return UserData::shared();
}
// The result tells whether the tutorial took the event. Callers use it to hold back a window of
// their own.
bool dispatch(const std::string& event) {
    return TutorialManager::shared().dispatch(event);
}

// Gives two results: the amount is returned and the currency is written to type. The amount starts
// at 0, so a level without a price costs nothing.
int priceOf(int level, int mode, int& type) {
    int amount = 0;
    LevelParams::shared().getPayForLevel(level, mode, type, amount);
    return amount;
}

}  // namespace

// --- the scene

IntrusivePtr<SmartScene> MapLayer::scene() {
    // Any part that fails gives up the whole scene, and the caller gets null. The score bar is a
    // child of the scene rather than of the map layer, so scrolling does not move it.
    IntrusivePtr<MapLayer> layer = create();
    if (!layer) return nullptr;
    IntrusivePtr<ScoreLayer> bar = ScoreLayer::create();
    if (!bar) return nullptr;
    IntrusivePtr<SmartScene> scene = SmartScene::create(layer.get());
    if (!scene) return nullptr;
    scene->setName("MapScene");
    scene->addChild(bar.get(), kScoreLayerZ);
    return scene;
}

void MapLayer::setLevelLauncher(LevelLauncher hook) {
    launcher() = std::move(hook);
}

// Without a hook the call only logs, so callers need not check for one.
void MapLayer::launchLevel(int level, GameMode mode) {
    if (launcher())
        launcher()(level, mode);
    else
        log_once("No loading screen is installed; level %d does not start", level);
}

bool MapLayer::dailyRewardOpened() {
    return opened().dailyReward;
}
bool MapLayer::rateMeOpened() {
    return opened().rateMe;
}

bool MapLayer::init() {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    setName(kName);
    initBlockLayer("images/loading.png");

    // Set before the load, so that the layout can already use the value.
    macros::set("adsvideo_availabled", "no");
    // Loading fills the location lists through loadXmlEntity. The count written next, and
    // everything that indexes locations, depends on this having run.
    NodeExt::load(kMapFolder, kMapFile);
    userData().write("locations_count", int(normalLocations.size()));
    prepairNodeByConfiguration(this);

    map = getChildByName("map");
    if (!map) {
        log_once("The map \"%s/%s\" has no child \"map\"; the map is not built", kMapFolder, kMapFile);
        return false;
    }
    scrollInfo = ScrollTouchInfo::create();
    scrollInfo->node = map;
    locations = ScrollMenu::create();
    locations->setName("locations");
    locations->setPosition({0, 0});
    locations->setTouchEnabled(true);
    // The flags do not scroll inside their own menu; they are children of the map and move along
    // when the layer's touch listener moves it.
    locations->setScrollEnabled(false);
    map->addChild(locations.get(), 1);
    float height = map->getContentSize().height;
    // Fits the map to the screen's height: a map 1536 high on a screen of 768 gets the scale 0.5.
    // A map without height keeps its scale.
    if (height > 0) map->setScale(eng::Director::instance().getVisibleSize().height / height);
    adjustMenu();

    touchListener = eng::TouchAllAtOnceListener::create();
    touchListener->onBegan = [this](const std::vector<const eng::Touch*>& touches) {
        // Only the first touch of the group scrolls; further fingers are ignored.
        if (!touches.empty()) scrollBegan(touches.front()->location);
    };
    touchListener->onMoved = [this](const std::vector<const eng::Touch*>& touches) {
        if (!touches.empty()) scrollMoved(touches.front()->location, touches.front()->getDelta());
    };
    touchListener->onEnded = [this](const std::vector<const eng::Touch*>&) { scrollEnded(); };
    // A cancelled touch must clear the touching flag as well, or the glide would stay off until
    // the next touch ends.
    touchListener->onCancelled = touchListener->onEnded;
    addEventListener(touchListener);
    auto keys = eng::KeyboardListener::create();
    keys->onReleased = [](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) eng::Director::instance().popScene();
    };
    addEventListener(keys);

    // Looked up once, and before activateLocations, which draws the fog only if this is set.
    fogEnabled = eng::FileService::instance().exists(kFogFile);
    activateLocations();
    if (isTestDevice() && isTestModeActive()) createDevMenu();
    return true;
}

// The three tags fill three separate lists. Normal and survival locations share one run of
// indices, survival after normal; extra locations have no index.
bool MapLayer::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag == "locations") {
        readLocations(element, normalLocations);
    } else if (tag == "locations_survival") {
        readLocations(element, survivalLocations);
    } else if (tag == "locations_extra") {
        readLocations(element, extraLocations);
    } else {
        return LayerExt::loadXmlEntity(tag, element);
    }
    return true;
}

void MapLayer::readLocations(const pugi::xml_node& list, std::vector<Location>& into) {
    auto point = [](const pugi::xml_node& e, const char* name) {
        // Coordinates pass through the macros first, so the layout may write them with macro
        // names.
        return strTo<eng::Vec2>(macros::parse(e.attribute(name).as_string()));
    };
    for (pugi::xml_node e : list.children()) {
        // Skips comments and loose text between the elements.
        if (e.type() != pugi::node_element) continue;
        Location l;
        l.name = e.attribute("name").as_string();
        l.pos = point(e, "pos");
        l.poslock = point(e, "poslock");
        l.controlA = point(e, "controlA");
        l.controlB = point(e, "controlB");
        l.posFrom = point(e, "posFrom");
        l.survival = strTo<bool>(std::string(e.attribute("survival").as_string()));
        l.stars = strTo<int>(std::string(e.attribute("stars").as_string("0")));
        // The defaults mean unrestricted: 0 stars is never locked, and no count of passed levels
        // is below -1.
        l.afterlevel = strTo<int>(std::string(e.attribute("afterlevel").as_string("-1")));
        l.unlockframe = e.attribute("unlockframe").as_string();
        l.unlocktext = e.attribute("unlocktext").as_string();
        into.push_back(std::move(l));
    }
}

bool MapLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        useDialogs = strTo<bool>(value);
        return true;
    }
    return LayerExt::setProperty(name, value);
}

void MapLayer::prepairNodeByConfiguration(NodeExt* node) {
    if (!node) return;
    std::string path = node->getParamCollection().get("pathto_leaderboards");
    if (eng::Node* button = node->getChildByPath(path.empty() ? "unknowpath" : path))
        button->setVisible(config().get<bool>("useLeaderboards"));
}

void MapLayer::adjustMenu() {
    eng::Node* menu = getChildByName("menu");
    if (!menu) return;
    if (eng::Node* heroes = menu->getChildByName("heroes")) heroes->setVisible(config().get<bool>("useHero"));
    eng::Node* shop = menu->getChildByName("shop");
    eng::Node* itemshop = menu->getChildByName("itemshop");
    // The item shop button takes the place of the hidden shop button.
    if (shop) {
        shop->setVisible(false);
        if (itemshop) itemshop->setPosition(shop->getPosition());
    }
}

bool MapLayer::isBlurActive() {
    return !isRunning();
}

void MapLayer::visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) {
    // Calls the base class by name; the plain call would return to the override that chooses
    // between blurred and direct drawing.
    LayerExt::visit(renderer, transform, flags);
}

void MapLayer::visit(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) {
    if (getIsUseBlur())
        visitWithBlur(renderer, transform, flags);
    else
        visitContent(renderer, transform, flags);
}

// --- locations

const MapLayer::Location* MapLayer::locationAt(int index) const {
    // Turns the shared index into a list entry. With 12 normal locations, 11 is the last normal
    // one and 12 is the first survival one, at position 0 of its list. A negative index gives
    // null, which callers test before use.
    int n = int(normalLocations.size());
    if (index >= 0 && index < n) return &normalLocations[size_t(index)];
    if (index >= n && index < locationCount()) return &survivalLocations[size_t(index - n)];
    return nullptr;
}

// A location is locked only while the config uses stars, it asks for some, and cb_unlock has not
// saved its key. Switching the config off opens all of them without touching the saved keys.
bool MapLayer::isLocked(int index) const {
    const Location* l = locationAt(index);
    return l && config().get<bool>("useStarsForUnlock") && l->stars > 0 &&
           !userData().get<bool>("level_unlocked" + toStr(index));
}

// Rebuilds everything from the user data, so it can be called after any change of progress. With 4
// levels passed it places flags 0 to 4 and draws the four paths between them.
void MapLayer::activateLocations() {
    clearPathDots();
    locations->removeAllItems();

    int passed = userData().level_getCountPassed();
    // One key per count of passed levels, such as "map_level_4_pathshowed", so each newly opened
    // path draws itself once and stands complete on later visits.
    std::string shownKey = "map_level_" + toStr(passed) + "_pathshowed";
    bool shown = userData().get_int(shownKey) != 0;
    // With nothing passed there is no path leading to the first flag, so that flag must not wait
    // for one.
    bool animatePath = !shown && passed != 0;
    macros::set("flag_delay_appearance", toStr(animatePath ? kFlagDelayAfterPath : kFlagDelay));
    int n = int(normalLocations.size());
    for (int i = 0; i < n && i <= passed; ++i) {
        int type = 0;
        // Replaced for each flag before it is built, because the flag's layout is loaded inside
        // createFlag. Both macros are erased after the loop so that later layouts do not pick them
        // up.
        macros::set("fuel_for_level", toStr(priceOf(i, kGameModeNormal, type)));
        if (auto flag = createFlag(i)) locations->addItem(flag.get());
        buildCurve(i, !shown && i == passed);
        if (normalLocations[size_t(i)].stars > 0) dispatch("unlocked_location");
    }
    macros::erase("flag_delay_appearance");
    macros::erase("fuel_for_level");
    // Written only after the loop, whose path animation was decided by the old value.
    userData().write(shownKey, 1);

    activateSurvivalLocations();
    updateFogOfWar();
    activateExtraLocations();
    locationsChanged = false;
}

void MapLayer::activateSurvivalLocations() {
    // Survival flags are shown from the start, whatever the progress. The level they wait for is
    // checked at the tap, in cb_showChoose.
    for (int j = 0; j < int(survivalLocations.size()); ++j)
        if (auto flag = createFlag(int(normalLocations.size()) + j)) locations->addItem(flag.get());
}

IntrusivePtr<mlMenuItem> MapLayer::createFlag(int i) {
    // The index must be valid, since the location is used without a check; the two callers loop
    // only over their own lists.
    const Location& location = *locationAt(i);
    int passed = userData().level_getCountPassed();
    bool survival = i >= int(normalLocations.size());
    int stars = userData().level_getScoresByIndex(i);
    int hard = userData().get_int("levelstarsh_" + toStr(i));
    bool locked = isLocked(i);
    bool newest = i == passed;

    // Normal and hard stars are added: 2 and 1 give "flag_3", while 3 and 1 reach 4 and give
    // "flag_hard".
    std::string image = stars + hard < 4 ? "flag_" + toStr(stars + hard) : std::string("flag_hard");
    std::string layout = "ini/map/flag2.xml";
    // The order of the tests decides: survival comes first, then passed levels, then the star
    // lock. What is left is the open, unpassed location, which keeps "flag2.xml".
    if (survival)
        layout = "ini/map/flag_survival.xml";
    else if (i < passed)
        layout = "ini/map/flag.xml";
    else if (locked)
        layout = "ini/map/flag_locked.xml";
    eng::Vec2 at = locked && newest ? location.poslock : location.pos;

    IntrusivePtr<mlMenuItem> flag;
    {
        // The values hold for this block only, so one flag's position and picture do not leak into
        // the next layout.
        macros::Temporal temporal(
            {{"flag_position", toStr(at)}, {"flag_image", image}, {"not_survival", survival ? "no" : "yes"}});
        xmlLoader::bookDirectory(this);
        // A layout whose root is of another class gives null here and is reported below, like one
        // that did not load.
        flag = IntrusivePtr<mlMenuItem>(
            dynamic_cast<mlMenuItem*>(xmlLoader::load_node(layout, "menuitem").get()));
        xmlLoader::unbookDirectory(this);
    }
    if (!flag) {
        log_once("The flag \"%s\" could not be built", layout);
        return nullptr;
    }
    flag->setName("flag" + toStr(i));
    // The lock state is fixed when the flag is built, so after an unlock the flags have to be
    // rebuilt for the tap to open the other window.
    flag->setCallback([this, i, locked](eng::Ref* sender) {
        if (locked)
            cb_gamelock(sender, i);
        else
            cb_showChoose(sender, i);
    });

    // The stars are part of the key: going from 2 to 3 stars on level 5 changes
    // "map_level_appearance5_2" to "map_level_appearance5_3", and the appearance plays once more
    // for the better result.
    std::string appearedKey = "map_level_appearance" + toStr(i) + "_" + toStr(stars);
    if (userData().get_int(appearedKey) == 0) {
        // The newest flag replays its appearance on every entry until it is passed.
        if (!newest) userData().write(appearedKey, 1);
        flag->runEvent("star" + toStr(stars) + "_show");
    } else {
        flag->runEvent("star" + toStr(stars));
    }
    flag->setPosition(at);
    return flag;
}

void MapLayer::clearPathDots() {
    // The dots hang on the map itself, so emptying the flag menu does not remove them; this list
    // is what finds them again.
    for (auto& dot : pathDots) dot->removeFromParent();
    pathDots.clear();
}

void MapLayer::buildCurve(int i, bool animate) {
    // The first location has no predecessor, and survival indices have no path.
    if (i <= 0 || i >= int(normalLocations.size())) return;
    const Location& from = normalLocations[size_t(i - 1)];
    // The control points come from the location the path leaves, not from the one it reaches.
    drawPath({from.pos, from.controlA, from.controlB, normalLocations[size_t(i)].pos}, "", animate);
}

// The colour is a part of the file name: "red" gives "images/map/pointred.png" and an empty one
// gives "images/map/point.png".
void MapLayer::drawPath(const BezierCurve& curve, const std::string& colour, bool animate) {
    std::vector<eng::Vec2> points = buildPoints(curve);
    const std::string image = "images/map/point" + colour + ".png";
    size_t n = points.size();
    for (size_t k = 0; k < n; ++k) {
        IntrusivePtr<eng::Sprite> dot = eng::Sprite::create(image);
        if (!dot) continue;
        dot->setPosition(points[k]);
        map->addChild(dot.get());
        pathDots.push_back(dot);
        if (!animate) continue;
        dot->setScale(0);
        // With 20 dots the step is 0.1 s: dot 0 starts at 2.0 s, dot 10 at 3.0 s and dot 19 at 3.9
        // s, just before the waiting flag appears at 4 s.
        float delay = kDotPause + float(k) * (kDotSpan / float(n));
        dot->runAction(eng::Sequence::create(
            {eng::DelayTime::create(delay),
             eng::Ease::create(eng::ScaleTo::create(kDotGrow, 1), eng::EaseCurve::BackOut)}));
    }
}

// The conditions for an extra location stand in its own layout file, so the item has to be built
// before it can be judged. One not yet earned is simply let go.
void MapLayer::activateExtraLocations() {
    for (const Location& extra : extraLocations) {
        std::string file = "ini/map/extra/" + extra.name + ".xml";
        // A location whose file is missing is left out rather than shown empty.
        if (!eng::FileService::instance().exists(file)) {
            log_once("The extra location \"%s\" is missing; it is not shown", file);
            continue;
        }
        IntrusivePtr<mlMenuItem> item;
        {
            macros::Temporal temporal({{"position", toStr(extra.pos)}});
            xmlLoader::bookDirectory(this);
            item = IntrusivePtr<mlMenuItem>(
                dynamic_cast<mlMenuItem*>(xmlLoader::load_node(file, "menuitem").get()));
            xmlLoader::unbookDirectory(this);
        }
        if (!item) continue;
        const ParamCollection& p = item->getParamCollection();
        int start = strTo<int>(p.get("levels_need_to_complete_start"));
        int end = strTo<int>(p.get("levels_need_to_complete_end"));
        int need = strTo<int>(p.get("stars_need_on_level"));
        bool earned = true;
        // Each level of the range must reach the number by itself; a surplus on one does not help
        // another. For levels 0 to 4 and a need of 3, a single level with 2 stars ends the loop. A
        // range whose end lies before its start counts as earned.
        for (int level = start; level <= end && earned; ++level)
            earned = userData().get_int("levelstars_" + toStr(level)) +
                         userData().get_int("levelstarsh_" + toStr(level)) >=
                     need;
        if (!earned) continue;
        locations->addItem(item.get());
        std::string appeared = "map" + extra.name + "appeared";
        // The appearance plays once per location name; later rebuilds show the item at once.
        if (!userData().get<bool>(appeared)) {
            userData().write(appeared, true);
            item->runEvent("show");
        } else {
            item->runEvent("instant_show");
        }
        // Unlike the normal paths, this one uses only the location's own points, and it is not
        // animated.
        drawPath({extra.posFrom, extra.controlA, extra.controlB, extra.pos}, "red", false);
    }
}

void MapLayer::updateFogOfWar() {
    if (!fogEnabled) return;
    int passed = userData().level_getCountPassed();
    float fromX = 0;
    int reached = std::min(int(normalLocations.size()), passed + 1);
    // Takes the largest x among the reached locations, because a path may turn back. With 2 passed
    // and x values of 100, 400 and 300, the fog starts from 400.
    for (int i = 0; i < reached; ++i) fromX = std::max(fromX, normalLocations[size_t(i)].pos.x);
    // Each rebuild of the flags comes through here, so the old fog must go first or the layers
    // would pile up.
    if (eng::Node* old = map->getChildByName("fogOfWar")) old->removeFromParent();
    macros::Temporal temporal({{"from_x", toStr(fromX)}, {"to_x", toStr(map->getContentSize().width)}});
    if (IntrusivePtr<eng::Node> fog = xmlLoader::load_node(kFogFile)) {
        fog->setName("fogOfWar");
        map->addChild(fog.get());
    }
}

// --- windows

IntrusivePtr<LayerExt> MapLayer::loadWindow(const std::string& file,
                                            std::vector<std::pair<std::string, std::string>> list) {
    // The substitutions last until the function returns, long enough for the load and no longer.
    macros::Temporal temporal(std::move(list));
    xmlLoader::bookDirectory(this);
    IntrusivePtr<LayerExt> window(dynamic_cast<LayerExt*>(xmlLoader::load_node(file, "layerext").get()));
    xmlLoader::unbookDirectory(this);
    if (!window) log_once("The window \"%s\" could not be built", file);
    return window;
}

void MapLayer::pushWindow(eng::Layer* window) {
    // Lets callers hand over the result of a builder without testing it.
    if (!window) return;
    if (SmartScene* scene = getSmartScene()) scene->pushLayer(window, true, false, false);
}

void MapLayer::openWindow(const std::string& name, const std::string& argument) {
    if (auto window = MapWindows::build(name, argument)) pushWindow(window.get());
}

// Windows are pushed onto the scene, so they are looked up there and not under the map. The choose
// window and the unlock window carry the same name, which lets cb_game and cb_unlock close
// whichever is open.
eng::Node* MapLayer::openChooseWindow() const {
    eng::Scene* scene = getScene();
    return scene ? scene->getChildByName(kWindowName) : nullptr;
}

// If the window has an "onexit" event that runs, its removal is left to that event. Otherwise, or
// when the caller wants no farewell, it is removed directly.
void MapLayer::closeChooseWindow(eng::Node* window, bool removeWithoutEvent) {
    if (!window) return;
    auto* ext = dynamic_cast<NodeExt*>(window);
    if (!removeWithoutEvent && ext && ext->runEvent("onexit")) return;
    // From the next action step: the window's own button may be the one calling.
    window->runAction(eng::RemoveSelf::create());
}

void MapLayer::setLocationsEnabled(bool on) {
    locations->setTouchEnabled(on);
}

IntrusivePtr<eng::Layer> MapLayer::buildChooseWindow(int i) {
    const Location* location = locationAt(i);
    bool survivalLocation = i >= int(normalLocations.size());
    IntrusivePtr<eng::Layer> window;
    xmlLoader::bookDirectory(this);
    // Other values build no window, and cb_showChoose then starts the level in normal mode
    // straight away.
    switch (config().get<int>("launchversion")) {
        case 1:
            window = LaunchLevelLayer::create(i);
            break;
        case 2:
            // The location is read only for normal indices; a survival index already answers the
            // question.
            window = LaunchLevelLayer2::create(i, survivalLocation || location->survival);
            break;
        default:
            break;
    }
    xmlLoader::unbookDirectory(this);
    if (window) window->setName(kWindowName);
    return window;
}

void MapLayer::cb_showChoose(eng::Ref* sender, int i) {
    const Location* location = locationAt(i);
    if (!location) return;
    // Stored before any window opens, because the buttons for starting a battle and for the
    // level's leaderboard carry no index and read it from here.
    selectedLocation = i;
    int passed = userData().level_getCountPassed();
    // With an afterlevel of 5, four passed levels show the notice and five let the player in. The
    // notice counts from 1, hence the added one.
    if (i >= int(normalLocations.size()) && passed < location->afterlevel) {
        pushWindow(
            loadWindow("ini/map/level_locked.xml",
                       {{"levelindex", toStr(i + 1)}, {"unlock_after_level", toStr(location->afterlevel)}})
                .get());
        return;
    }
    IntrusivePtr<eng::Layer> window = buildChooseWindow(i);
    if (!window) {
        cb_game(sender, kGameModeNormal);
        return;
    }
    keepBanner = true;
    pushWindow(window.get());
    dispatch("map_onchoose");
}

// Shows how many stars the location needs and how many the player has. Nothing is paid here; the
// window's "unlock" button leads to cb_unlock, which uses the index stored below.
void MapLayer::cb_gamelock(eng::Ref*, int i) {
    const Location* location = locationAt(i);
    if (!location) return;
    selectedLocation = i;
    IntrusivePtr<LayerExt> window = loadWindow("ini/map/unlock.xml", {{"unlock_image", location->unlockframe},
                                                                      {"unlock_text", location->unlocktext}});
    if (!window) return;
    window->setName(kWindowName);
    LayerExt* raw = window.get();
    addTapCatcher(raw);
    setKeyDispatcherBackButton(raw);

    int need = location->stars;
    int have = ScoreCounter::shared().getMoney(ScoreCounter::kStars);
    if (eng::Node* frame = window->getChildByPath("progress_frame")) {
        eng::Size size = frame->getContentSize();
        // With 6 of 10 stars the share is 0.6, so a frame 200 wide shrinks to 120. Extra stars are
        // capped at a full bar, and a need of 0 counts as full instead of dividing by it.
        float share = need > 0 ? std::min(float(have) / float(need), 1.f) : 1.f;
        if (auto* sprite = dynamic_cast<eng::Sprite*>(frame)) {
            eng::Rect rect = sprite->getTextureRect();
            // A sprite is cropped rather than scaled, so its picture is cut off at the share and
            // not squeezed.
            rect.size.width *= share;
            sprite->setTextureRect(rect);
        } else {
            frame->setContentSize({size.width * share, size.height});
        }
    }
    auto setText = [&](const std::string& path, const std::string& text) {
        // A window without one of these labels is accepted; the text is then skipped.
        if (auto* label = dynamic_cast<eng::Label*>(window->getChildByPath(path))) label->setString(text);
    };
    setText("progress_text", toStr(have) + "/" + toStr(need));
    setText("menu/unlock/normal/text", toStr(need));
    setText("menu/unlock_gray/normal/text", toStr(need));
    bool enough = have >= need;
    // Exactly one of the two buttons shows, so a player short of stars sees the gray one.
    if (eng::Node* unlock = window->getChildByPath("menu/unlock")) unlock->setVisible(enough);
    if (eng::Node* gray = window->getChildByPath("menu/unlock_gray")) gray->setVisible(!enough);
    pushWindow(raw);
    // Played after the push, when the window is already part of the scene.
    window->runEvent("onenter");
}

// Puts an invisible button behind the window's content, so a tap beside the window closes it
// through its "onexit" event.
void MapLayer::addTapCatcher(LayerExt* window) {
    IntrusivePtr<mlMenuItem> catcher = mlMenuItem::create("images/square.png");
    if (!catcher) return;
    // Twice the screen wherever it stands: a quad of 9999 times the picture costs a software
    // renderer seconds per frame, though nobody sees it.
    eng::Size screen = eng::Director::instance().getVisibleSize();
    eng::Size picture = catcher->getContentSize();
    // On a 1024 by 768 screen the side is 2048, so a picture 64 wide gets the scale 32.
    float cover = 2 * std::max(screen.width, screen.height);
    if (picture.width > 0 && picture.height > 0)
        catcher->setScale(cover / picture.width, cover / picture.height);
    catcher->setOpacity(0);
    catcher->setSound("");
    catcher->setScaleEffect(false);
    // The window owns the button through the menu, so a plain pointer does for the callback, and
    // an owning one would form a cycle.
    catcher->setCallback([window](eng::Ref*) { window->runEvent("onexit"); });
    IntrusivePtr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition({0, 0});
    menu->addChild(catcher.get());
    // The low depth keeps the catcher beneath the window's own buttons, which get their taps
    // first.
    window->addChild(menu.get(), -9999);
}

void MapLayer::cb_unlock(eng::Ref*) {
    const Location* location = locationAt(selectedLocation);
    if (!location) return;
    std::string key = "level_unlocked" + toStr(selectedLocation);
    auto& counter = ScoreCounter::shared();
    // Taps that reach the button while the window closes, or without the stars, take nothing.
    if (userData().get<bool>(key) || counter.getMoney(ScoreCounter::kStars) < location->stars) return;
    // The key and the payment are both in place before the one save, so they reach the disk
    // together. The flags are rebuilt afterwards, because isLocked reads this key.
    userData().write(key, true);
    counter.subMoney(ScoreCounter::kStars, location->stars, true, "map:unlock");
    userData().save();
    activateLocations();
    if (eng::Node* window = openChooseWindow()) closeChooseWindow(window, false);
}

// The online duel is settled first, since it needs neither a selected location nor a price. For
// the other modes the price decides between the shop or a dialog and the start of the level. The
// amount is only compared here, not subtracted.
void MapLayer::cb_game(eng::Ref* sender, GameMode mode) {
    if (mode == kGameModeMultiplayer) {
        if (userData().level_getCountPassed() < kOnlineDuelAfterLevels)
            pushWindow(
                loadWindow("ini/map/multiplayer_locked.xml",
                           {{"levelindex", "1"}, {"unlock_after_level", toStr(kOnlineDuelAfterLevels)}})
                    .get());
        else
            openWindow(MapWindows::kLogin);
        return;
    }
    // The flags stop answering while a battle starts or a shop opens; onEnter turns them on again
    // when the player is back.
    setLocationsEnabled(false);
    eng::Node* window = openChooseWindow();
    int type = LevelParams::kPayNothing;
    int price = priceOf(selectedLocation, mode, type);
    // The price is compared with the counter of its own currency, and the shop opens on that
    // currency's page: a gold price read against the fuel started battles the player could
    // not pay, or sent a player who had the gold to the shop.
    bool short_ = type != LevelParams::kPayNothing && ScoreCounter::shared().getMoney(unsigned(type)) < price;
    if (short_) {
        // Gold opens page 1, and any other currency opens page 2.
        int page = type == ScoreCounter::kGold ? 1 : 2;
        // The dialog needs both the layout's "usedialog" property and the config setting; if
        // either is off, the shop opens.
        if (useDialogs && config().get<bool>("useDialogs")) {
            openWindow(MapWindows::kNoFuelDialog, "ini/dialogs/nofuel.xml");
            return;
        }
        // The tutorial is asked before the shop opens. If it takes the event, the choose window is
        // closed too; otherwise it stays, so the player can go on from it after buying.
        bool taken = dispatch("map_haventfuel");
        cb_shop(sender, 1, page);
        setLocationsEnabled(true);
        if (taken && window) closeChooseWindow(window, false);
        return;
    }
    dispatch("map_rungame");
    runLevel(selectedLocation, mode);
    // Removed without its exit event, since the level has already been launched.
    if (window) closeChooseWindow(window, true);
    // Remembered for the return to the map: afterBattle reads it after a defeat.
    openLabAfterGame = config().get<bool>("showLaboratoryOnEnter");
}

// The progress is saved in any case, even if the index is out of range and nothing is launched.
void MapLayer::runLevel(int index, GameMode mode) {
    if (index >= 0 && index < locationCount()) {
        launchLevel(index, mode);
    }
    userData().save();
}

IntrusivePtr<eng::Layer> MapLayer::createShop(int a, int b) {
    int version = config().get<int>("shopversion");
    // The two numbers travel as one text argument, for example "1,2". For versions above 2 the
    // result is null, which pushWindow ignores.
    if (version < 2 || version == 2) return MapWindows::build(MapWindows::kShop, toStr(a) + "," + toStr(b));
    return nullptr;
}

void MapLayer::cb_shop(eng::Ref*, int a, int b) {
    pushWindow(createShop(a, b).get());
    dispatch("map_openshop");
}

void MapLayer::cb_lab(eng::Ref* sender) {
    if (config().get<int>("labversion") >= 2) return cb_lab2(sender);
    openWindow(MapWindows::kLaboratory);
    dispatch("map_openlab");
}

void MapLayer::cb_lab2(eng::Ref*) {
    openWindow(MapWindows::kLaboratory2);
    dispatch("map_openlab");
}

void MapLayer::cb_itemshop(eng::Ref*) {
    openWindow(MapWindows::kItemShop);
    dispatch("map_openitemshop");
}

MenuCallback MapLayer::get_callback_by_description(const std::string& name) {
    // Makes callbacks that open a window by its id and may report an event. Both texts are kept as
    // plain pointers until the tap, so only literals or other constants that last may be passed.
    auto window = [this](const char* id, const char* event = nullptr) {
        return [this, id, event](eng::Ref*) {
            openWindow(id);
            if (event) dispatch(event);
        };
    };
    if (name == "back") return [](eng::Ref*) { eng::Director::instance().popScene(); };
    if (name == "laboratory") return [this](eng::Ref* s) { cb_lab(s); };
    if (name == "laboratory2") return [this](eng::Ref* s) { cb_lab2(s); };
    if (name == "itemshop") return [this](eng::Ref* s) { cb_itemshop(s); };
    if (name == "shop") return [this](eng::Ref* s) { cb_shop(s, 1, 1); };
    if (name == "heroes") return window(MapWindows::kSelectHero, "map_openheroes");
    if (name == "heroes2") return window(MapWindows::kHeroRoom2, "map_openheroes");
    if (name == "pushgame_normalmode") return [this](eng::Ref* s) { cb_game(s, kGameModeNormal); };
    if (name == "pushgame_hardmode") return [this](eng::Ref* s) { cb_game(s, kGameModeHard); };
    if (name == "pushgame_survivalmode") return [this](eng::Ref* s) { cb_game(s, kGameModeSurvival); };
    if (name == "multiplayer") return [this](eng::Ref* s) { cb_game(s, kGameModeMultiplayer); };
    if (name == "unlock") return [this](eng::Ref* s) { cb_unlock(s); };
    if (name == "leaderboard") return [](eng::Ref*) { Leaderboard::openGLobal(); };
    if (name == "leaderboard_level")
        return [this](eng::Ref*) {
            // The test covers a tap made before any location was chosen.
            if (selectedLocation >= 0) Leaderboard::openLevel(selectedLocation);
        };
    if (name == "roulete") return window(MapWindows::kRoulette);
    if (name == "daily_reward") return window(MapWindows::kDailyRewardRoulette);
    if (name == "slotmachine") return window(MapWindows::kSlotMachine);
    if (name == "survival") return window(MapWindows::kSurvival);
    if (name == "settings") return window(MapWindows::kSettings);
    if (name == "storage") return window(MapWindows::kStorage);
    if (name == "options")
        return [this](eng::Ref*) { pushWindow(GamePauseLayer::create(nullptr, kSettingsFile, false).get()); };
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The query is turned into an action now, when the button is built, and an empty action makes
    // the tap do nothing.
    if (name.rfind("shop:", 0) == 0)
        return [action = ShopLayer2::dispatch_query(name)](eng::Ref*) {
            if (action) action();
        };
    // The prefix has six characters, so "video:gold" leaves "gold"; "share:" below is cut the same
    // way.
    if (name.rfind("video:", 0) == 0) return [this, currency = name.substr(6)](eng::Ref*) { ShopLayer2::video(currency, this); };
    if (name.rfind("share:", 0) == 0)
        return [this, network = name.substr(6)](eng::Ref*) { openWindow(MapWindows::kShare, network); };
    return LayerExt::get_callback_by_description(name);
}

// --- returning to the map

void MapLayer::onEnter() {
    LayerExt::onEnter();
    scheduleUpdate();
    AudioEngine::shared().playMusic(kMusicMap);
    // Done on entry and not in init, because the layer joins its scene only after init has
    // finished.
    hideScoreLayerShop();

    // The value 2 stands for a victory and 1 for a defeat, as afterBattle shows. Only a victory
    // rebuilds the flags. afterBattle sets the value back to 0, so a result is handled once.
    int result = userData().get_int("lastgameresult");
    if (result == 2) activateLocations();
    setLocationsEnabled(true);
    refreshShareButtons();
    // The zero delay moves the event out of onEnter, so the tutorial acts on a map that has
    // finished entering.
    scheduleOnce(
        "map_onenter", [](float) { dispatch("map_onenter"); }, 0);
    if (result == 1 || result == 2) {
        scheduleOnce(
            "map_afterbattle", [this, result](float) { afterBattle(result); }, 0);
        if (result == 2) openRateMeWindowIfNeeded();
    } else if (userData().level_getCountPassed() > 1) {
        // Without a battle just behind, the reward is offered from the second passed level on;
        // after a defeat, afterBattle offers it instead.
        showDailyReward();
    }
    displayLeaderboardScore();
    macros::set("adsvideo_availabled", "no");
    keepBanner = false;
}

void MapLayer::onExit() {
    unscheduleUpdate();
    LayerExt::onExit();
}

void MapLayer::hideScoreLayerShop() {
    eng::Scene* scene = getScene();
    // Each step may find nothing, for example in a scene without the score bar, and the function
    // then does nothing.
    eng::Node* bar = scene ? scene->getChildByName(ScoreLayer::kName) : nullptr;
    eng::Node* menu = bar ? bar->getChildByName("menu") : nullptr;
    if (eng::Node* shop = menu ? menu->getChildByName("shop") : nullptr) {
        shop->setVisible(false);
        shop->setPositionX(-10000);
    }
}

void MapLayer::afterBattle(int result) {
    int losses = userData().get_int("lose_counter");
    if (result == 2) {
        std::vector<std::string> towers;
        mlTowersInfo::shared().fetch(towers);
        bool taken = false;
        if (!towers.empty()) {
            int level = userData().tower_upgradeLevel(towers.front());
            // Only the first tower of the list is examined. At level 1 its price for level 2 must
            // be covered by the player's gold, and from level 3 on the upgrade hint is skipped.
            if (level < 3 && ScoreCounter::shared().getMoney(ScoreCounter::kGold) >=
                                 int(mlTowersInfo::shared().getCostLab(towers.front(), unsigned(level + 1))))
                taken = dispatch("map_afterwin");
        }
        // Reached when no upgrade is affordable as well as when the tutorial did not take the
        // hint. The count of defeats is left as it is by a victory.
        if (!taken) dispatch("map_showheroroom");
        userData().write("lastgameresult", 0);
        return;
    }
    bool taken = dispatch("map_afterlose");
    ++losses;
    // With 2 defeats saved this sends "map_losenumber3". If the tutorial takes it, counting starts
    // again at 0; otherwise 3 is saved and the next defeat sends number 4.
    bool tookLosses = dispatch("map_losenumber" + toStr(losses));
    if (tookLosses) losses = 0;
    userData().write("lose_counter", losses);
    userData().write("lastgameresult", 0);
    // When the tutorial has something to show, neither the laboratory nor the daily reward opens
    // over it.
    if (taken || tookLosses) return;

    if (openLabAfterGame) {
        openLabAfterGame = false;
        std::vector<std::string> towers;
        mlTowersInfo::shared().fetch(towers);
        int top = config().get<int>("maxTowersLevel");
        // The laboratory opens only while some tower can still grow. With an empty list all_of is
        // true, so it stays closed.
        bool allAtTop = std::all_of(towers.begin(), towers.end(), [top](const std::string& t) {
            return UserData::shared().tower_upgradeLevel(t) >= top;
        });
        if (!allAtTop)
            scheduleOnce(
                "map_openlab", [this](float) { cb_lab(nullptr); }, 0);
    }
    showDailyReward();
}

void MapLayer::refreshShareButtons() {
    eng::Node* buttons = getChildByName("menu_add");
    if (!buttons) return;
    // Each button's own name forms its key, so a share button disappears once "shared_" plus its
    // name is saved.
    for (auto& button : buttons->getChildren())
        button->setVisible(!userData().get<bool>("shared_" + button->getName(), false));
}

void MapLayer::showDailyReward() {
    if (!config().get<bool>("useDailyReward") || opened().dailyReward || DailyReward::isGiftedToday()) return;
    // Counted when scheduled: a second call before the window opens does not push another.
    opened().dailyReward = true;
    scheduleOnce(
        "map_dailyreward", [this](float) { openWindow(MapWindows::kDailyRewardInstant); }, kDailyRewardDelay);
}

void MapLayer::openRateMeWindowIfNeeded() {
    if (!config().get<bool>("useRateMe") || opened().rateMe) return;
    // With the value 3, wins number 3, 6 and 9 ask, and 4 or 5 do not. The flag set below then
    // keeps the window to one showing per run.
    if (userData().get_int("gamewincounter") % kRateMeEvery != 0) return;
    opened().rateMe = true;
    scheduleOnce(
        "map_rateme", [this](float) { openWindow(MapWindows::kRateMe); }, kRateMeDelay);
}

std::string MapLayer::groupedDigits(int value) {
    std::string digits = toStr(value);
    size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
    std::string grouped = digits.substr(0, sign);
    for (size_t i = sign; i < digits.size(); ++i) {
        // A space goes before each group of three counted from the right: 1234567 becomes "1 234
        // 567" and -1234567 becomes "-1 234 567". The first test keeps a number such as 123456
        // from starting with a space.
        if (i > sign && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

void MapLayer::displayLeaderboardScore() {
    std::string path = params.get("pathto_leaderboardsscore");
    // Only a Text node is filled; a path leading to nothing or to another class is skipped.
    if (auto* label = dynamic_cast<Text*>(getChildByPath(path.empty() ? "unknowpath" : path)))
        label->setString(Language::shared().string("leaderboard_score") +
                         groupedDigits(Leaderboard::getScoreGlobal()));
}

// --- scrolling

eng::Vec2 MapLayer::clampedPosition(eng::Vec2 position) const {
    return scrollInfo->fitPosition(position, eng::Director::instance().getVisibleSize());
}

void MapLayer::scrollBegan(eng::Vec2 touch) {
    scrollInfo->touchBegan = touch;
    // The start of the touch and the map's position are kept together, because scrollMoved works
    // from this pair.
    scrollInfo->nodePosBegan = map->getPosition();
    touching = true;
}

void MapLayer::scrollMoved(eng::Vec2 touch, eng::Vec2 delta) {
    // Measured from the start of the touch, not added up step by step: a map at x -100 with a
    // finger going from 300 to 250 stands at -150. So a finger that ran past the edge and returns
    // finds the map where it left it.
    map->setPosition(clampedPosition(scrollInfo->nodePosBegan + (touch - scrollInfo->touchBegan)));
    velocity = delta;
}

void MapLayer::scrollEnded() {
    touching = false;
}

void MapLayer::update(float) {
    if (touching) {
        // Keeps weakening the last movement while the finger is down; each new movement overwrites
        // it.
        velocity = velocity * kHeldDamping;
        return;
    }
    velocity = velocity * kGlideDamping;
    // A release at speed 10 moves the map 9.5, then about 9.0, and comes to rest after roughly 190
    // units unless the edge stops it sooner.
    if (velocity.lengthSquared() > kGlideStop)
        map->setPosition(clampedPosition(map->getPosition() + velocity));
}

// --- developer menu

void MapLayer::openAll() {
    int n = int(normalLocations.size());
    // Nothing is left to open here, and the saved results stay untouched.
    if (userData().level_getCountPassed() >= n) return;
    userData().level_setCountPassed(n);
    for (int i = 0; i < n; ++i)
        userData().level_setScoresByIndex(i, std::max(1, userData().level_getScoresByIndex(i)));
    userData().save();
    activateLocations();
}

void MapLayer::createDevMenu() {
    IntrusivePtr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition({0, 0});
    // Text items: the label is the whole button.
    auto add = [&](const std::string& text, std::function<void()> action) {
        auto item = eng::MenuItem::create([action = std::move(action)](eng::MenuItem*) { action(); });
        IntrusivePtr<Text> label = Text::create("", text);
        item->setName(text);
        item->setContentSize(label->getContentSize());
        label->setAnchorPoint({0, 0});
        item->addChild(label.get());
        // The count is read before the item is added, so the rows stack upwards from 200: the
        // first at 200, the second at 245, the third at 290.
        item->setPosition({150, 200 + 45 * float(menu->getChildrenCount())});
        menu->addChild(item.get());
    };
    auto money = [](unsigned key, int amount) {
        // The key and the amount are captured by value, since the action runs long after this
        // helper has returned.
        return [key, amount] { ScoreCounter::shared().addMoney(key, amount, true); };
    };
    add("Open All", [this] { openAll(); });
    add("Tickets", money(ScoreCounter::kTickets, 100));
    add("Gold", money(ScoreCounter::kGold, 10000));
    add("Fuel", money(ScoreCounter::kFuel, 50));
    for (const char* name : {"play current level", "play all game", "fast test all levels",
                             "fast test all hards", "fast test current level", "fast test from cur level"})
        add(name, [] { log_once("The campaign's automatic player is not in this build"); });
    menu->setName("devmenu");
    addChild(menu.get(), kDevMenuZ);
}
