/*
 * Runs the visible side of one battle: the scrolled map with its objects, the selection of places,
 * towers and heroes, the calling of waves, and the steps from the last blow to the result window.
 * `init` builds the scroller, the object node and the menus, `setInterface` hangs the menus on the
 * display, and `loadLevel` reads the map and then starts the board. `setInterface` has to come
 * before `loadLevel`, which passes the wave cooldown and the level number on to the interface.
 * From `startGame` on, `update` steps the board, then the interface, the loot and the waves
 * waiting for a call. The board, scene, interface and loot manager may each be null, so the
 * methods test them before use.
 */
#include "battle_ui/game_layer.h"

#include <algorithm>

#include "battle_ui/battle_sounds.h"
#include "battle_ui/battle_windows.h"
#include "battle_ui/decoration.h"
#include "battle_ui/game_interface.h"
#include "battle_ui/game_scene.h"
#include "battle_ui/menu_create_tower.h"
#include "battle_ui/menu_dig.h"
#include "battle_ui/menu_tower.h"
#include "battle_ui/score_node.h"
#include "battle_ui/tower_place.h"
#include "battle_ui/tutorial_manager.h"
#include "battle_ui/unit_info.h"
#include "battle_ui/victory_menu.h"
#include "battle_ui/wave_icon.h"
#include "board/awards.h"
#include "board/bonus_items_storage.h"
#include "board/level_params.h"
#include "board/score_counter.h"
#include "board/wave_call.h"
#include "engine/action_ease.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/label.h"
#include "markup/action_loader.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/image_manager.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/bullet.h"
#include "units/hero.h"
#include "units/shoots_effects.h"
#include "units/unit.h"

namespace {
const char* const kLootAwardsFile = "ini/gamescene/lootdrop/awards.xml";
const char* const kGameParamsFile = "ini/gameparams.xml";
const char* const kGiftScheduleFile = "ini/usersgift.xml";
// The menus sit above everything else of the interface.
constexpr int kMenuZOrder = 999999;
// A unit's distance from a tap starts above any distance on a map.
constexpr float kNoUnitDistance = 4194304;

// Nodes lower on the map get the higher order and are drawn in front: y 300 gives -300 and y 100
// gives -100, so the second covers the first.
int zOrderByY(const eng::Node* node) {
    return int(-node->getPositionY());
}

eng::Size visibleSize() {
    return eng::Director::instance().getVisibleSize();
}

// The larger of the two scales that make `size` cover the window; 1 for an empty size.
float coverScale(eng::Size size) {
    // Taking the larger ratio leaves no bare edge: a 1000x800 map in a 2000x1200 window has ratios
    // 2 and 1.5, so it is scaled by 2 and overflows in height.
    if (size.width <= 0 || size.height <= 0) return 1;
    eng::Size window = eng::Director::instance().getWinSize();
    return std::max(window.width / size.width, window.height / size.height);
}

// Switches the child named "fire" of the units directly under `objects`; units without such a
// child and nodes of other kinds are passed over.
void setFireVisible(eng::Node* objects, bool visible) {
    if (!objects) return;
    for (const auto& child : objects->getChildren()) {
        if (!dynamic_cast<Unit*>(child.get())) continue;
        if (eng::Node* fire = child->getChildByName("fire")) fire->setVisible(visible);
    }
}
}  // namespace

// Returns null when `init` fails, so the caller has to test the result.
IntrusivePtr<GameLayer> GameLayer::create(GameScene* scene, GameBoard* board) {
    IntrusivePtr<GameLayer> layer = IntrusivePtr<GameLayer>::adopt(new GameLayer());
    if (!layer->init(scene, board)) layer.reset();
    return layer;
}

GameLayer::GameLayer() = default;

// The time scale belongs to the shared director and would outlast this layer, so a battle left in
// fast mode must put it back to 1.
GameLayer::~GameLayer() {
    BonusItemsStorage::shared().fitItemsCountToCapacity();
    BattleWindows::shared().unsubscribe(objectId());
    if (board_) board_->clear();
    eng::Director::instance().setTimeScale(1);
}

bool GameLayer::init(GameScene* scene, GameBoard* board) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    scene_ = scene;
    board_ = board;
    // A provisional size: it serves until `loadLevel` finds the real size of the map picture.
    mapSize_ = strToSize(Config::shared().get("levelMapSize"));
    BonusItemsStorage::shared().fitItemsCountToCapacity();

    scroller_ = Scroller::create();
    scroller_->setName("mainlayer");
    scroller_->setVisibled(visibleSize());
    // The interface hands the map its touches, so a tap and a drag are told apart once.
    scroller_->setOwnTouchesEnabled(false);
    if (Config::shared().get<bool>("scrollerEnabled")) scroller_->enableScroller(true);
    addChild(scroller_.get());
    scroller_->setScrollScale(coverScale(mapSize_));

    objects_ = eng::make<eng::Node>();
    objects_->setName("objects");
    scroller_->addChild(objects_.get(), 1);
    scroller_->setContent(mapSize_);
    scroller_->setContentSize(mapSize_);
    scroller_->setAnchorPoint(eng::Vec2(0, 0));
    setName("gamelayer");

    // The handler does nothing. The subscription is keyed by this object's id, which is how
    // `clear` and the destructor end it.
    BattleWindows::shared().subscribe(objectId(), [](const std::string&) {});
    // 0 stands until `onFinishGame` writes 1 for a defeat or 2 for a victory, so a battle that
    // never reached its end leaves 0.
    UserData::shared().write("lastgameresult", 0);

    // Without a board or an awards file `loot_` stays null, and the battle runs without drops.
    if (board_ && eng::FileService::instance().exists(kLootAwardsFile)) {
        loot_ = eng::make<LootDropManager>();
        loot_->init(board_.get());
    }
    createMenus();
    NodeExt::load("ini/gamescene", "gamelayer.xml");
    runEvent("oncreate");
    readGiftSchedule();
    return true;
}

void GameLayer::createMenus() {
    menuCreateTower_ = MenuCreateTower::create(this);
    menuTower_ = MenuTower::create(this);
    menuDig_ = MenuDig::create(this);
}

// The layer makes the menus, but they live under the interface so that they are drawn above its
// buttons. A menu that already has a parent is detached first, so a second call moves the menus to
// the new interface; a null interface leaves them where they are.
void GameLayer::setInterface(GameInterface* interface) {
    interface_ = interface;
    if (!interface) return;
    for (eng::Node* menu :
         {static_cast<eng::Node*>(menuCreateTower_.get()), static_cast<eng::Node*>(menuTower_.get()),
          static_cast<eng::Node*>(menuDig_.get())}) {
        if (!menu) continue;
        if (menu->getParent()) menu->removeFromParent(false);
        interface->addChild(menu, kMenuZOrder);
    }
}

// The order of the entries matters: `checkGift` uses the player's gift counter as an index into
// this list. A file that cannot be read leaves the list empty, which selects the rule for a
// missing schedule there.
void GameLayer::readGiftSchedule() {
    giftSchedule_.clear();
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(kGiftScheduleFile, doc)) return;
    for (pugi::xml_node entry : doc.document_element().child("levels").children()) {
        if (entry.type() != pugi::node_element) continue;
        giftSchedule_.emplace_back(entry.attribute("level").as_int(0), entry.attribute("wave").as_int(0));
    }
}

// --- loading

void GameLayer::loadLevel(int levelIndex, const pugi::xml_node& root) {
    levelIndex_ = levelIndex;
    scroller_->setMethodSizeScale(
        std::string_view(root.attribute("methodSizeCalc").as_string()) == "multiplayer" ? 1 : 0);

    std::string path = root.attribute("bg").as_string();
    // Levels count from 0 but the pictures from 1: level 0 without a "bg" attribute uses map1.jpg.
    if (path.empty()) path = "images/maps/map" + intToStr(levelIndex + 1) + ".jpg";
    background_ = ImageManager::shared().sprite(path);
    if (background_) {
        background_->setAnchorPoint(eng::Vec2(0, 0));
        scroller_->addChild(background_.get(), kBackgroundZOrder);
        eng::Size size = background_->getContentSize();
        // The picture's own size replaces the configured one, and the scale and content size below
        // are worked out again from it. An unreadable or empty picture keeps the earlier size.
        if (size.width > 0 && size.height > 0) mapSize_ = size;
    } else {
        log_once("GameLayer: the map picture %s of level %d cannot be read", path, levelIndex);
    }
    scroller_->setScrollScale(coverScale(mapSize_));
    scroller_->setContent(mapSize_);
    scroller_->setContentSize(mapSize_);
    scroller_->update(0);
    if (Config::shared().get<bool>("scrollerEnabled"))
        scroller_->runAction(eng::MoveTo::create(0.1f, eng::Vec2(0, 0)));

    // Every mode but the normal one reads the "hard" block, and so does a layer without a board. A
    // level file without the wanted block keeps these values on its root.
    pugi::xml_node params =
        root.child(board_ && board_->getGameMode() == kGameModeNormal ? "normal" : "hard");
    if (!params) params = root;
    loadDecorations(root);
    if (interface_ && !interface_->getIsOnlyScroll())
        interface_->setWaveCooldown(params.attribute("wave_cooldown").as_float(20));
    readGameParams();
    // A level without readable awards drops the manager altogether, so the null tests in `update`
    // and `onDeathUnit` are enough to turn loot off.
    if (loot_ && !loot_->loadAwards(levelIndex)) loot_.reset();
    // The board starts after the decorations, the bonus maximum and the loot are in place, so
    // whatever it reports back to this layer finds them ready.
    if (board_) board_->startGame();
    if (interface_) {
        if (auto* label = dynamic_cast<eng::Label*>(interface_->getChildByName("devMenuLevelNumber")))
            label->setString("Level #" + intToStr(levelIndex + 1));
    }
}

// Places the level's decorations among the units. A decoration whose file cannot be read costs
// only itself; the rest still load.
void GameLayer::loadDecorations(const pugi::xml_node& root) {
    for (pugi::xml_node element : root.child("decorations").children()) {
        if (element.type() != pugi::node_element) continue;
        std::string name = element.name();
        std::string file = kDirectoryToMaps + "animations/" + name + ".xml";
        pugi::xml_document doc;
        if (!xmlLoader::parseNodeFile(file, doc)) {
            log_once("GameLayer: the decoration %s has no file %s; it is left out", name, file);
            continue;
        }
        IntrusivePtr<Decoration> decoration = Decoration::create();
        // The shared file is applied first and the level's name, position and action after it, so
        // the level's values win where both set the same thing.
        xmlLoader::load(decoration.get(), doc.document_element());
        decoration->setName(name);
        eng::Vec2 at(element.attribute("x").as_float(0), element.attribute("y").as_float(0));
        decoration->setPosition(at);
        decoration->setStartPosition(at);
        // The fraction is cut off, so 2.7 becomes 2. A missing or zero z makes `addObject` sort
        // the decoration by its y, like the units.
        int z = int(element.attribute("z").as_float(0));
        std::string action = element.attribute("action").as_string("");
        decoration->setActionDescription(action);
        if (!action.empty()) decoration->setAction(xmlLoader::load_action(action));
        addObject(decoration.get(), z);
    }
}

void GameLayer::readGameParams() {
    // The headless layer reads the same entry the same way, so both pay the same bonus.
    earlyCallBonusMaximum_ = readEarlyCallBonusMaximum(kGameParamsFile);
}

// --- tower places

IntrusivePtr<TowerPlace> GameLayer::addTowerPlace(const TowerPlaseDef& def) {
    // A spot that already belongs to a place is refused with null, so two places cannot answer the
    // same tap.
    if (getTowerPlaceIndex(def.position) >= 0) return nullptr;
    TowerPlaseDef numbered = def;
    // A place keeps its number in the level file, so a place a tower gives back is the
    // same place to the board's records.
    if (numbered.index < 0) numbered.index = int(places_.size());
    IntrusivePtr<TowerPlaceView> place = TowerPlaceView::create(numbered);
    if (!place) return nullptr;
    place->setName("towerplace" + intToStr(numbered.index));
    places_.push_back(place);
    addObject(place.get(), 0);
    return place;
}

void GameLayer::eraseTowerPlace(TowerPlace* place) {
    if (!place) return;
    // The list and the object node may hold the last references; this one keeps the place alive
    // until both have let go of it.
    IntrusivePtr<TowerPlace> keep(place);
    auto it =
        std::find_if(places_.begin(), places_.end(), [place](const auto& p) { return p.get() == place; });
    if (it != places_.end()) places_.erase(it);
    removeObject(place);
    selectedPlace_.reset();
    // The selection was just emptied, so a point with no place near it compares null with null in
    // the marking method, which closes the create menu that may still belong to the erased place.
    if (interface_ && !interface_->getIsOnlyScroll()) markTowerPlaceOnLocation(eng::Vec2(0, 0));
}

// The index is a position in `places_`, as `getTowerPlaceIndex` returns it, not the number in the
// place's name. Erasing a place shifts the ones after it, so don't keep an index across an erase.
// Out of range, -1 included, gives null.
TowerPlace* GameLayer::getTowerPlace(int index) const {
    return index >= 0 && size_t(index) < places_.size() ? places_[size_t(index)].get() : nullptr;
}

TowerPlace* GameLayer::getTowerPlace(const std::string& name) const {
    for (const auto& place : places_)
        if (place->getName() == name) return place.get();
    return nullptr;
}

int GameLayer::getTowerPlaceIndex(const eng::Vec2& position) const {
    return nearestTowerPlace(places_, position);
}

TowerPlace* GameLayer::getTowerPlaceInLocation(const eng::Vec2& point) const {
    return getTowerPlace(getTowerPlaceIndex(point));
}

// Finds the unit nearest to a map point, closer than `kTapDistance`. Bullets are units too but
// must not catch taps, so they are skipped. Of two units at the same distance the earlier child
// wins.
Unit* GameLayer::getObjectInLocation(const eng::Vec2& position) const {
    Unit* best = nullptr;
    float bestDistance = kNoUnitDistance;
    for (const auto& child : objects_->getChildren()) {
        auto* unit = dynamic_cast<Unit*>(child.get());
        if (!unit || dynamic_cast<Bullet*>(unit)) continue;
        float distance = unit->getPosition().distance(position);
        if (distance < kTapDistance && distance < bestDistance) {
            bestDistance = distance;
            best = unit;
        }
    }
    return best;
}

// --- objects

void GameLayer::addObject(eng::Node* node, int zOrder) {
    if (!node) return;
    // Detaching the node from its old parent could free it, so this reference holds it until the
    // new parent has it.
    IntrusivePtr<eng::Node> keep(node);
    if (node->getParent()) node->removeFromParent(false);
    // Order 0 means "by y" and is worked out once, at this moment: a node at y 250 gets -250.
    // Moving the node later does not change its order here.
    objects_->addChild(node, zOrder != 0 ? zOrder : zOrderByY(node));
}

void GameLayer::removeObject(eng::Node* node) {
    // The parent test lets callers pass a node that has already left the map or hangs elsewhere;
    // it is then left alone.
    if (node && node->getParent() == objects_.get()) objects_->removeChild(node);
}

void GameLayer::createEffect(Unit* target, Unit* source, const std::string& name) {
    for (const auto& node : ShootsEffectsCreate(source, target, name))
        addObject(node.get(), node->getLocalZOrder());
}

// Hands a node from the map to the display without a visible jump. The screen position has to be
// taken while the old parent is still there to convert it, and is then turned into the interface's
// own coordinates.
void GameLayer::moveToInterface(eng::Node* node) {
    if (!node || !interface_) return;
    IntrusivePtr<eng::Node> keep(node);
    eng::Vec2 onScreen =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    node->removeFromParent(false);
    interface_->addChild(node);
    node->setPosition(interface_->convertToNodeSpace(onScreen));
}

void GameLayer::refreshBonusBox() {
    if (interface_) interface_->refreshBonusBox();
}

void GameLayer::onTutorialEvent(const std::string& name) {
    TutorialManager::shared().dispatch(name);
}

// The pointers are not owning: they hold only as long as the decorations stay on the map.
std::vector<eng::Node*> GameLayer::getDecorations(const std::string& name) const {
    std::vector<eng::Node*> found;
    for (const auto& child : objects_->getChildren())
        if (dynamic_cast<Decoration*>(child.get()) && child->getName() == name) found.push_back(child.get());
    return found;
}

// Goes through the scroller, so the result allows for the map's present scroll and scale; the same
// screen point gives another map point after a drag.
eng::Vec2 GameLayer::convertToGameSpase(const eng::Vec2& screenPosition) const {
    return scroller_->convertToNodeSpace(screenPosition);
}

// --- game start and camera

std::string GameLayer::levelEvent(const std::string& suffix) const {
    // Uses the index from 0: the third level with "_startwave1" gives "level2_startwave1".
    return "level" + intToStr(levelIndex_) + suffix;
}

// The board was started by `loadLevel`, but time does not move for it before this call schedules
// `update`.
void GameLayer::startGame() {
    AudioEngine::shared().playEffect(kSoundGameStart);
    if (interface_) interface_->setEnabled(true);
    if (scene_ && scene_->getScoreNode()) scene_->getScoreNode()->setVisible(true);
    scheduleUpdate();
    stepScheduled_ = true;
}

// The frame's order matters: the wave icons step right after the board, and a requested touch mode
// is applied once both are done. Waves without an icon come last, so one announced during the
// board's step starts in the same frame.
void GameLayer::update(float dt) {
    battleTime_ += dt;
    if (board_) board_->update(dt);
    if (interface_) interface_->updateWaveIcons(dt);
    if (interface_) interface_->updateTouchListeners();
    if (loot_) loot_->update(dt);
    // Waves announced without an icon to call them start now, paid as a call at once.
    if (!pendingCalls_.empty()) {
        // Starting a wave can announce another one, which adds to `pendingCalls_`. The swap keeps
        // this loop's list unchanged and leaves the newcomer for the next frame.
        std::vector<PendingCall> calls;
        calls.swap(pendingCalls_);
        for (const PendingCall& call : calls) startWaveFrom(&call.position, 0, call.total);
    }
}

// Shows the player where the first creeps come from, by flying to the first point of the first
// route. With no route there is no flight.
void GameLayer::onFirstWave() {
    if (board_ && !board_->getCreepsRoutes().empty() && !board_->getCreepsRoutes().front().main.empty())
        flyCameraAboveMap(board_->getCreepsRoutes().front().main.front());
    TutorialManager::shared().dispatch(levelEvent("_enter"));
    if (board_ && !board_->getHeroes().empty()) TutorialManager::shared().dispatch(levelEvent("_hero"));
}

// Returns the scroller's start and end positions for the opening flight. The map moves along the
// axis on which it overflows the view more, beginning at the end opposite to the point.
std::pair<eng::Vec2, eng::Vec2> GameLayer::cameraFlight(const eng::Vec2& point) const {
    eng::Size view = visibleSize();
    eng::Size map = background_ ? background_->getContentSize() : mapSize_;
    float scale = scroller_->getScrollScale() * getScaleX();
    eng::Size shown(map.width * scale, map.height * scale);
    // The point is divided by this scale below, so 0 is replaced by 1.
    float scrollerScale = scroller_->getScrollScale() != 0 ? scroller_->getScrollScale() : 1;
    eng::Vec2 target, start;
    if (shown.height / view.height - shown.width / view.width < 0) {
        // A wide map scrolls sideways, from the far end toward the point's half.
        float far = view.width - shown.width;
        // With scale 1, a view 1000 wide and a map 2000 wide, `far` is -1000. A point at x 1500
        // lies past 500, so the target is -1000 and the start 0; a point at 200 flies from -1000
        // to 0.
        target = point.x / scrollerScale > view.width / 2 ? eng::Vec2(far, 0) : eng::Vec2(0, 0);
        start = target.x >= 0 ? eng::Vec2(far, 0) : eng::Vec2(0, 0);
    } else {
        float far = view.height - shown.height;
        target = point.y / scrollerScale > view.height / 2 ? eng::Vec2(0, far) : eng::Vec2(0, 0);
        start = target.y >= 0 ? eng::Vec2(0, far) : eng::Vec2(0, 0);
    }
    // A map lower than the view is held against the top edge for the whole flight: a view of 600
    // and a map of 500 give y 100 at both ends.
    if (view.height > shown.height) {
        target.y = view.height - shown.height;
        start.y = target.y;
    }
    return {start, target};
}

void GameLayer::flyCameraAboveMap(const eng::Vec2& point) {
    auto [start, target] = cameraFlight(point);
    scroller_->setPosition(start);
    eng::ActionList steps;
    steps.push_back(eng::DelayTime::create(1));
    steps.push_back(eng::Ease::inOut(eng::MoveTo::create(1.5f, target), 2));
    // Runs after the one-second pause and the 1.5-second move. The interface is tested at that
    // moment, not when the flight is set up.
    steps.push_back(eng::CallFunc::create([this] {
        if (interface_) interface_->onStartGame();
    }));
    scroller_->runAction(eng::Sequence::create(std::move(steps)));
}

// --- waves

void GameLayer::onStartWave(const WaveInfo& wave) {
    TutorialManager::shared().dispatch(levelEvent("_startwave" + intToStr(int(wave.index))));
    checkGift(int(wave.index));
    if (board_ && board_->getGameMode() == kGameModeSurvival) {
        // `number` is not used again by name, but it has to stay in scope while the alert is
        // loaded, because the file takes the wave number from it.
        macros::Temporal number({{"wave_number", intToStr(int(wave.index))}});
        if (auto alert = xmlLoader::load_node("ini/new_wave_alert.xml")) addChild(alert.get());
    }
}

// Offers the gift when the present level and wave match the schedule entry the counter points at.
// With entries (0, 0) and (2, 3) and a counter of 1, only wave 3 of level 2 gives one. A counter
// outside the list gives nothing, and with no schedule wave 0 of any level does. The counter is
// read here, not advanced.
void GameLayer::checkGift(int waveIndex) {
    bool give = false;
    if (giftSchedule_.empty()) {
        give = waveIndex == 0;
    } else {
        int k = UserData::shared().get_int("gift_counter");
        give = k >= 0 && size_t(k) < giftSchedule_.size() &&
               giftSchedule_[size_t(k)] == std::make_pair(levelIndex_, waveIndex);
    }
    if (!give || !scene_) return;
    if (auto gifts = BattleWindows::shared().makeUserGifts(scene_)) scene_->pushLayer(gifts.get());
}

void GameLayer::startWave(eng::Node* icon, float elapsed, float total) {
    // The position is copied because starting the wave removes the icons. Without an icon a null
    // position goes on, which means that no bonus is paid.
    eng::Vec2 at = icon ? icon->getPosition() : eng::Vec2();
    startWaveFrom(icon ? &at : nullptr, elapsed, total);
}

// The common end of all wave calls: by icon, by delay or from the pending list. The bonus is paid
// before the board resumes, and only when a position came with the call; `elapsed` and `total`
// decide its size.
void GameLayer::startWaveFrom(const eng::Vec2* iconPosition, float elapsed, float total) {
    unsigned bonus = earlyCallBonus(earlyCallBonusMaximum_, elapsed, total);
    if (bonus > 0 && iconPosition) {
        ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, int(bonus), false);
        if (interface_ && !interface_->getIsOnlyScroll()) {
            macros::Temporal shown(
                {{"scores", intToStr(int(bonus))}, {"position", pointToStr(*iconPosition)}});
            if (auto gear = xmlLoader::load_node("ini/gamescene/gearforwave.xml"))
                interface_->addChild(gear.get());
        }
    }
    if (board_) board_->resumeWaves();
    if (interface_) interface_->removeIconsForWave();
    AudioEngine::shared().playMusic(kMusicGameBattle, true);
    TutorialManager::shared().dispatch(levelEvent("_startwave"));
    waveStarted_ = true;
    runEvent("start_wave");
}

void GameLayer::startWaveAfter(const WaveInfo& wave, float delay) {
    if (wave.index == 0) runEvent("deferred_starwave");
    // The wave's index is part of the key, so several waves can wait at the same time. The call
    // carries no icon and therefore earns no bonus.
    scheduleOnce(
        "GameLayer::startWaveAfter" + intToStr(int(wave.index)), [this](float) { startWave(nullptr, 0, 0); },
        delay);
}

// Starts at most one wave: the oldest pending call or, when there is none, the first icon not yet
// called. False means there was nothing to call.
bool GameLayer::callWave() {
    if (pendingCalls_.empty()) {
        // A wave with its icon out is called as a tap on the icon calls it, bonus included.
        if (!interface_) return false;
        for (const auto& icon : interface_->getWaveIcons()) {
            if (icon && !icon->isCalled()) {
                icon->on_click();
                // Returning at once matters: the click can start the wave, which removes the icons
                // this loop walks over.
                return true;
            }
        }
        return false;
    }
    // Copied and taken off the list before the start, so that `update` cannot start the same call
    // a second time.
    PendingCall call = pendingCalls_.front();
    pendingCalls_.erase(pendingCalls_.begin());
    startWaveFrom(&call.position, 0, call.total);
    return true;
}

const std::vector<std::string>& GameLayer::getExcludedTowers() const {
    // Gives the returned reference something lasting to point to when there is no create menu.
    static const std::vector<std::string> kNone;
    return menuCreateTower_ ? menuCreateTower_->getExcludedTowers() : kNone;
}

void GameLayer::onWaveFinished() {
    if (interface_ && !interface_->getIsOnlyScroll()) interface_->showWaveIcons();
}

bool GameLayer::hasWaveIcons() const {
    return interface_ && !interface_->getIsOnlyScroll();
}

void GameLayer::createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                                  const std::vector<std::string>& texts, float delay) {
    if (interface_ && interface_->createIconForWave(lane, wave, routeType, texts, delay)) return;
    // No icon shows the wave: it is called on the next frame, as a player calling at once.
    pendingCalls_.push_back({lane.empty() ? eng::Vec2() : lane.front(), delay});
}

// --- units

void GameLayer::onCreateUnit(Unit* unit) {
    if (!unit) return;
    if (unit->getType() == kUnitTypeTower) {
        TutorialManager::shared().dispatch(levelEvent("_buildtower"));
        return;
    }
    // The board reports its heroes once they all stand: their portraits come with the first.
    if (unit->getType() == kUnitTypeHero) {
        if (interface_ && !interface_->getIsOnlyScroll()) interface_->createHeroMenu();
        return;
    }
    if (unit->getType() != kUnitTypeCreep || !board_ || board_->getGameMode() == kGameModeMultiplayer) return;
    const std::string& name = unit->getName();
    // A creep without an information file gets no card and is not marked as seen.
    if (!eng::FileService::instance().exists(UnitInfo::fileFor(name))) return;
    // The card appears once per creep name, not once per battle, because the mark is kept in the
    // player's data.
    std::string key = "showunitinfo_" + name;
    if (UserData::shared().get<bool>(key, false)) return;
    IntrusivePtr<UnitInfo> info = UnitInfo::create(name);
    if (!info) return;
    UserData::shared().write(key, true);
    if (interface_ && !interface_->getIsOnlyScroll()) interface_->addChild(info.get());
}

// Creeps drop loot and, in survival mode, send their score flying; a hero loses the selection and
// its portrait is told. A fallen tower needs nothing here.
void GameLayer::onDeathUnit(Unit* unit) {
    if (!unit) return;
    if (unit->getType() == kUnitTypeCreep) {
        if (board_ && board_->getGameMode() == kGameModeSurvival) {
            macros::Temporal score({{"score", intToStr(board_->getScoreForUnit(IntrusivePtr<Unit>(unit)))}});
            if (auto fly = xmlLoader::load_node("ini/gamescene/scorefly.xml")) {
                fly->setPosition(unit->getPosition());
                addObject(fly.get(), 0);
                // Above the unit, even where that order is 0 (which `addObject` takes for "by y").
                fly->setLocalZOrder(unit->getLocalZOrder() + 100);
                if (auto* ext = dynamic_cast<NodeExt*>(fly.get())) ext->runEvent("run");
            }
        }
        if (loot_) loot_->dropLoot(unit);
        return;
    }
    if (auto* hero = dynamic_cast<Hero*>(unit)) {
        if (selectedHero_.get() == hero) selectedHero_.reset();
        if (interface_ && !interface_->getIsOnlyScroll()) interface_->onHeroDead(hero);
    }
}

void GameLayer::onDeathCanceled(Unit* unit) {
    auto* hero = dynamic_cast<Hero*>(unit);
    if (hero && interface_ && !interface_->getIsOnlyScroll()) interface_->onHeroResurrected(hero);
}

// --- selection

void GameLayer::onClickByTowerPlace(TowerPlace* place) {
    // Marking the place and opening its menu is not done here: the touch handler calls
    // `markTowerPlaceOnLocation` right after this.
    if (interface_) interface_->onClickByTowerPlace();
    AudioEngine::shared().playEffect(kSoundGameTowerPlaceSelect);
    TutorialManager::shared().dispatch(levelEvent("_selectplace"));
}

// A tap on a tower opens its menu, and a second tap on the same tower closes it. The menu also
// stays shut when the tower has "showmenu" off or a bonus item is picked. A living hero gets
// selected, and creeps are ignored.
void GameLayer::onClickByObject(Unit* unit) {
    if (!unit) return;
    if (unit->getType() == kUnitTypeTower) {
        bool showMenu = strToBool(unit->getParamCollection().get("showmenu", "yes"));
        bool boxItem = interface_ && interface_->isBoxMenuItemSelected();
        if (!showMenu || unit == selectedUnit_.get() || boxItem) {
            if (selectedUnit_) selectedUnit_->runEvent("ondeselect");
            closeMenuTower();
            selectedUnit_.reset();
        } else {
            if (menuTower_) {
                menuTower_->setUnit(unit);
                menuTower_->setPosition(unit->getPosition());
                menuTower_->appearance();
            }
            selectedUnit_ = unit;
        }
        if (interface_) interface_->onClickByTower();
        return;
    }
    if (auto* hero = dynamic_cast<Hero*>(unit)) {
        if (hero->current_state_id() == MachineUnit::kStateDeath) return;
        selectHero(hero);
        // `selectHero` may refuse before the first wave, so the interface hears of the click only
        // if a hero really is selected.
        if (selectedHero_ && interface_) interface_->onClickByHero();
    }
}

// The unit that loses the selection gets "ondeselect"; selecting the same unit again sends
// nothing. Null clears the selection, as a tap on empty ground does.
void GameLayer::selectUnit(Unit* unit) {
    if (selectedUnit_ && selectedUnit_.get() != unit) selectedUnit_->runEvent("ondeselect");
    selectedUnit_ = unit;
}

void GameLayer::selectHero(Hero* hero) {
    // The block concerns picking a hero, not letting go: null passes even before the game starts,
    // so a selection can be cleared at any time.
    if (hero && Config::shared().get<bool>("blockHeroesBeforeFirstWave") && board_ &&
        !board_->isGameStarted())
        return;
    selectedHero_ = hero;
    if (interface_) interface_->onSelectHero(hero);
}

// Moves the mark to the place at this point and opens the fitting menu. Tapping A marks it,
// tapping B moves the mark from A to B, and tapping B again removes it.
void GameLayer::markTowerPlaceOnLocation(const eng::Vec2& position) {
    IntrusivePtr<TowerPlace> previous = selectedPlace_;
    selectedPlace_ = getTowerPlaceInLocation(position);
    // A tap beside the marked place, or on it again, unmarks it.
    if ((!selectedPlace_ && previous) || selectedPlace_ == previous) {
        closeMenuCreateTower();
        selectedPlace_.reset();
    }
    if (previous) previous->unselected();
    if (!selectedPlace_) return;
    selectedPlace_->selected();
    // With a bonus item picked the place is still marked, but no menu opens to get in the way of
    // using the item.
    if (interface_ && interface_->isBoxMenuItemSelected()) return;
    closeMenuTower();
    closeMenuDig();
    // An inactive place must be dug out first and gets the dig menu; an active one gets the list
    // of towers to build.
    if (!selectedPlace_->getActive()) {
        closeMenuCreateTower();
        if (menuDig_) {
            menuDig_->setClickPoint(selectedPlace_->getPosition());
            menuDig_->appearance();
        }
    } else if (menuCreateTower_) {
        menuCreateTower_->setClickPoint(selectedPlace_->getPosition());
        menuCreateTower_->appearance();
    }
}

void GameLayer::onClickBoxMenu() {
    closeMenuTower();
    closeMenuCreateTower();
    closeMenuDig();
    // With the selection forgotten, the next tap on the same place counts as a first tap and marks
    // it, instead of unmarking it.
    selectedPlace_.reset();
    selectedUnit_.reset();
    if (interface_) interface_->setTouchNormal();
}

void GameLayer::closeMenuTower() {
    if (menuTower_) menuTower_->disappearance();
}

void GameLayer::closeMenuCreateTower() {
    if (menuCreateTower_) menuCreateTower_->disappearance();
}

void GameLayer::closeMenuDig() {
    if (menuDig_) menuDig_->disappearance();
}

void GameLayer::excludeTower(const std::string& name) {
    if (menuCreateTower_) menuCreateTower_->addExludedTower(name);
}

// --- game end

void GameLayer::onFinishGame(FinishLevelParams* params) {
    // A copy, because the window opens 0.1 seconds later, when the caller's parameters may be
    // gone. Null gives default values.
    FinishLevelParams result = params ? *params : FinishLevelParams();
    scheduleOnce(
        "GameLayer::openStatisticWindow", [this, result](float) { openStatisticWindow(result); }, 0.1f);
    // The menus close and the touches stop now, not with the window, so nothing can be built or
    // sold in the short wait.
    if (interface_ && !interface_->getIsOnlyScroll()) {
        closeMenuTower();
        closeMenuCreateTower();
        closeMenuDig();
        interface_->setTouchDisabled();
        interface_->setEnabled(false);
    }
    bool victory = result.health > 0;
    AudioEngine::shared().playEffect(victory ? kSoundGameFinishSuccess : kSoundGameFinishFailed);
    UserData& data = UserData::shared();
    data.write("lastgameresult", victory ? 2 : 1);
    if (victory) data.write("gamewincounter", data.get_int("gamewincounter") + 1);
    // A level result is a commit point: it is on the disk before any window opens.
    data.save();
}

// Survival has no victory or defeat: its result is 2, and its gold is the one-star award times the
// waves finished, so an award of 50 and 7 waves give 350. In the other modes the result is 1 or 0
// and the stars set the gold.
GameLayer::StatisticAward GameLayer::statisticAward(const FinishLevelParams& params) const {
    GameMode mode = board_ ? board_->getGameMode() : kGameModeNormal;
    const LevelParams& levels = LevelParams::shared();
    StatisticAward award;
    award.result = mode == kGameModeSurvival ? 2 : (params.health > 0 ? 1 : 0);
    award.gold = mode == kGameModeSurvival ? levels.getAwardGold(levelIndex_, 1, mode) * params.wavesFinished
                                           : levels.getAwardGold(levelIndex_, params.stars, mode);
    award.tickets = levels.getTickets(levelIndex_, mode);
    int kind = LevelParams::kPayNothing;
    levels.getPayForLevel(levelIndex_, mode, kind, award.restartCost);
    return award;
}

void GameLayer::openStatisticWindow(const FinishLevelParams& params) {
    // The board still steps while the window is pending; here its frames end, before anything
    // covers the map.
    unscheduleUpdate();
    stepScheduled_ = false;
    StatisticAward award = statisticAward(params);
    if (scene_) {
        if (getParamCollection().get("levelstatistic_type") == "LevelStatisticLayer") {
            scene_->openLevelStatistic(award.result, award.gold, award.tickets, award.restartCost, params);
        } else if (auto menu = VictoryMenu::create(scene_, award.result == 1, award.gold, params.stars)) {
            scene_->pushLayer(menu.get());
        }
    }
    if (Config::shared().get<bool>("useAds")) BattleWindows::shared().interstitial(3);
    AudioEngine::shared().stopMusic();
    // Only result 1 takes the victory sound, so a survival game, whose result is 2, ends with the
    // other one. The battle music is stopped first so that the two do not mix.
    AudioEngine::shared().playEffect(award.result == 1 ? kMusicVictory : kMusicDefeat);
}

void GameLayer::onLevelFinished(const FinishLevelParams& params) {
    if (scene_) scene_->onLevelFinished(params);
}

// --- speed and shake

void GameLayer::setFastMode(bool on) {
    // The flag outlives a visit to another screen: `onExit` puts the time scale back to 1, and
    // `onEnter` uses the flag to restore the fast rate.
    fastMode_ = on;
    eng::Director::instance().setTimeScale(on ? Config::shared().get<float>("speedRate") : 1.0f);
}

void GameLayer::shake(float intensity) {
    const float a = 2 * intensity;
    const float step = 0.05f * intensity;
    // Fifteen moves that add up to nothing: the map ends where it began.
    static const float kMoves[15][2] = {{0, 1},     {0, -2},     {0, 1},  {-0.5f, 0}, {1, 0},
                                        {-0.5f, 0}, {0, 2},      {0, -4}, {0, 2},     {-0.75f, 0},
                                        {1.5f, 0},  {-0.75f, 0}, {0, -2}, {0, 4},     {0, -2}};
    eng::ActionList moves;
    for (const auto& move : kMoves)
        moves.push_back(eng::MoveBy::create(step, eng::Vec2(move[0] * a, move[1] * a)));
    runAction(eng::Sequence::create(std::move(moves)));
}

// Makes "shake" work as a property whose value is the intensity, so a description that can set
// properties can shake the map. Other names go to the base class.
bool GameLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "shake") {
        shake(strToFloat(value));
        return true;
    }
    return LayerExt::setProperty(name, value);
}

// --- showing and leaving

void GameLayer::onEnter() {
    LayerExt::onEnter();
    if (keyboardListener) keyboardListener->setEnabled(true);
    scroller_->setVisibledSizeScale(getScaleX());
    BattleWindows::shared().banner(false);
    // A layer shown again in the middle of a battle must not fall back to the peaceful music, so
    // the choice depends on whether the board's game has started.
    AudioEngine::shared().playMusic(board_ && board_->isGameStarted() ? kMusicGameBattle : kMusicGamePeace,
                                    true);
    AudioEngine::shared().resumeAllEffects();
    setFireVisible(objects_.get(), true);
    // Back on the screen in fast mode: the configured rate, whatever it is.
    if (fastMode_) eng::Director::instance().setTimeScale(Config::shared().get<float>("speedRate"));
}

// Undoes what `onEnter` set up. The time scale must return to 1 because it applies to whatever
// screen comes next as well.
void GameLayer::onExit() {
    if (keyboardListener) keyboardListener->setEnabled(false);
    BattleWindows::shared().banner(true);
    setFireVisible(objects_.get(), false);
    eng::Director::instance().setTimeScale(1);
    LayerExt::onExit();
}

bool GameLayer::isBlurActive() {
    return !isRunning();
}

// Draws through the base class on purpose: calling this class's own `visit` would lead straight
// back here and never end.
void GameLayer::visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) {
    LayerExt::visit(renderer, transform, flags);
}

void GameLayer::visit(eng::Renderer& renderer, const eng::AffineTransform& parentTransform, uint32_t flags) {
    if (getIsUseBlur())
        visitWithBlur(renderer, parentTransform, flags);
    else
        visitContent(renderer, parentTransform, flags);
}

// Empties the layer before it is destroyed, dropping its references to units, places and heroes
// along with their nodes. The layer cannot go on with a battle after this, since the scroller
// leaves with the other children.
void GameLayer::clear() {
    BattleWindows::shared().unsubscribe(objectId());
    if (background_) background_->removeFromParent();
    background_.reset();
    if (objects_) objects_->removeAllChildren();
    loot_.reset();
    places_.clear();
    selectedPlace_.reset();
    selectedUnit_.reset();
    selectedHero_.reset();
    nodeList_.clear();
    stringList_.clear();
    pendingCalls_.clear();
    if (menuTower_) {
        // The tower menu hangs under the interface, so `removeAllChildren` does not reach it; it
        // has to be made to let go of its unit and be hidden here.
        menuTower_->setUnit(nullptr);
        menuTower_->setVisible(false);
    }
    unscheduleUpdate();
    stepScheduled_ = false;
    removeAllChildren();
}
