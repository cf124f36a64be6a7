/*
 * Builds a battle from its level file and keeps its units, routes, waves, gold and lives in step
 * while it is played. loadLevel reads the parameters and map data, places the heroes and the
 * preset units that are due, then loads the definitions they need. After that the wave callbacks
 * and createCreep bring in units through addUnit, which sorts them into two parties, or into a
 * waiting list while the board is locked. Gold, lives and score are held by the shared
 * ScoreCounter, not by the board. Every call on the layer is guarded, so the model also works with
 * none set.
 */
#include "board/game_board.h"

#include <algorithm>

#include "board/board_reports.h"
#include "board/bonus_items_storage.h"
#include "board/score_counter.h"
#include "board/unit_list.h"
#include "engine/clock.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_ext.h"
#include "markup/random.h"
#include "markup/resources.h"
#include "markup/split.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/bullet.h"
#include "units/ml_unit_info.h"
#include "units/route_helpers.h"
#include "units/sector_damage.h"
#include "units/unit.h"
#include "units/unit_with_fade_effects.h"

namespace {
// Only two names are reported: survival and multiplayer battles also count as "normal" in the
// analytics events.
const char* modeName(GameMode mode) {
    return mode == kGameModeHard ? "hard" : "normal";
}

bool isCreep(const Unit* unit) {
    return unit->getType() == kUnitTypeCreep;
}

}  // namespace

IntrusivePtr<GameBoard> GameBoard::create() {
    return eng::make<GameBoard>();
}

GameBoard::GameBoard() : waveGenerator_(this) {
    SkillBalance balance = loadSkillBalance();
    distanceToRoad_ = balance.distanceToRoad;
    skillParams_ = std::move(balance.skills);
    ::checkDefaultBonusesItems();
}

// Units may hold counted references to each other, and such a cycle would keep them alive after
// the lists are gone, so the references are dropped before the members are destroyed.
GameBoard::~GameBoard() {
    releaseAllUnits();
}

// Walks each list that can own a unit, including the waiting, dying and preset ones. A unit may
// stand in two lists, for example a hero that is also in a party, so releaseHeldUnits can be
// called on it twice in one pass. A new list of units added to the board belongs here too.
void GameBoard::releaseAllUnits() {
    auto release = [](const UnitList& list) {
        for (const IntrusivePtr<Unit>& unit : list) unit->releaseHeldUnits();
    };
    for (const auto& [party, list] : parties_) release(list);
    for (const auto& [party, list] : pendingUnits_) release(list);
    release(dyingUnits_);
    release(heroes_);
    for (const auto& entry : presetUnits_) entry.second->releaseHeldUnits();
    for (const auto& entry : activeSkillUnits_) entry.first->releaseHeldUnits();
}

// The section names and the event suffix for a mode. Multiplayer shares the sections of normal and
// differs in the suffix alone, so a level can give the duel its own wave-start events.
GameBoard::ModeSections GameBoard::sectionsFor(GameMode mode) {
    switch (mode) {
        case kGameModeNormal:
            return {"normal", "waves", "units", "normal"};
        case kGameModeHard:
            return {"hard", "waves_hard", "units_hard", "hard"};
        case kGameModeSurvival:
            return {"survival", "waves_survival", "units", "survival"};
        case kGameModeMultiplayer:
            return {"normal", "waves", "units", "multiplayer"};
    }
    return {"", "", "", ""};
}

// --- loading

void GameBoard::loadLevel(int levelIndex, GameMode mode) {
    ParamCollection start;
    start.set("event", "Level_Start");
    start.set("level", intToStr(levelIndex));
    start.set("mode", modeName(mode));
    boardReports().logEvent(kAnalyticsFacebook | kAnalyticsFirebase | kAnalyticsAppsflyer, start);

    levelIndex_ = levelIndex;
    gameMode_ = mode;
    // Indexing the map creates both parties empty, so loops over parties_ meet both from the
    // start.
    parties_[kPartyCreeps];
    parties_[kPartyDefenders];

    std::string file = mode == kGameModeMultiplayer ? "online_" + intToStr(levelIndex) + ".xml"
                                                    : "map" + intToStr(levelIndex) + ".xml";
    std::string path = kDirectoryToMaps + file;
    // The level is read where the file cache holds it, not copied: copying and then
    // freeing a level's document was most of the load. Only the preset units are changed
    // while they load, so they alone are copied.
    std::shared_ptr<const pugi::xml_document> doc = xmlLoader::sharedNodeFile(path);
    // A file that cannot be read gives an empty node. Reading children and attributes of an empty
    // pugixml node yields nothing or the default, so the load goes on with an empty level after
    // the log line.
    pugi::xml_node root = doc ? doc->document_element() : pugi::xml_node();
    if (!root) log_once("cannot parce file %s", path);

    ModeSections sections = sectionsFor(mode);
    pugi::xml_node eventsXml = root.child("events");
    pugi::xml_node routesXml = root.child("routes");
    pugi::xml_node placesXml = root.child("towerplaces");
    pugi::xml_node wavesXml = root.child(sections.waves);
    pugi::xml_node unitsXml = root.child(sections.units);
    if (!unitsXml) unitsXml = root.child("units");
    pugi::xml_document unitsCopy;
    // From here unitsXml points into unitsCopy, which must therefore outlive loadUnits. That
    // method removes and adds attributes, which must not reach the shared cached document.
    if (unitsXml) unitsXml = unitsCopy.append_copy(unitsXml);
    pugi::xml_node paramsXml = root.child(sections.params);
    if (!paramsXml) paramsXml = root;
    if (!routesXml) log_once("routesXml Node not found in %s", path);
    if (!placesXml) log_once("placesXml Node not found in %s", path);
    if (!wavesXml) log_once("wavesXml Node not found in %s", path);

    // Must come before the tower places and the hero check below: it fills excluded_ and tells the
    // layer which towers are barred.
    loadLevelParams(paramsXml);
    std::map<int, TripleRoute> routes;
    loadRoutes(routes, routesXml);
    std::vector<TowerPlaseDef> places;
    loadTowerPlaces(places, placesXml);
    loadEvents(events_, eventsXml);
    // Needs the routes still in their map, because a preset unit names its route by the number in
    // the file. The loop further down moves the routes out.
    loadUnits(presetUnits_, unitsXml, routes);
    waveGenerator_.load(wavesXml, mode == kGameModeSurvival || mode == kGameModeMultiplayer);

    if (gameLayer_) {
        gameLayer_->loadLevel(levelIndex, root);
        mapSize_ = gameLayer_->getMapSize();
        targetRules_.setMapSize(mapSize_);
    }

    std::vector<TripleRoute> ordered;
    ordered.reserve(routes.size());
    // The map is walked in ascending number order, and the numbers are then lost: routes 0, 2 and
    // 5 become positions 0, 1 and 2. Wave creeps count by these positions, while preset units use
    // the file's numbers.
    for (auto& [number, route] : routes) ordered.push_back(std::move(route));
    setCreepsRoutes(ordered);

    for (TowerPlaseDef& place : places) {
        if (mode == kGameModeMultiplayer) place.opponent = isOpponentBoard();
        if (gameLayer_) gameLayer_->addTowerPlace(place);
    }

    // A duel has heroes whatever the configuration says; other modes need "useHero" and a level of
    // at least "minLevelHero". The "exclude" list, otherwise used for towers, can still forbid
    // them in any mode with the entry "hero".
    bool heroesWanted =
        mode == kGameModeMultiplayer ||
        (Config::shared().get<bool>("useHero") && levelIndex >= Config::shared().get<int>("minLevelHero"));
    if (heroesWanted && std::find(excluded_.begin(), excluded_.end(), "hero") == excluded_.end())
        createHeroes();

    // A step of zero places just the preset units whose delay is already zero or less; the others
    // wait for later calls.
    createPreloadedUnits(0);
    loadDefinitions();
}

// Collects what the battle is known to contain: the creep names of all waves, each once, and the
// units already built. It has to run after the heroes and preset units exist, or their definitions
// would be left out of the load.
void GameBoard::loadDefinitions() {
    std::vector<std::string> creeps;
    for (const WaveInfo& wave : waveGenerator_.getWaves())
        creeps.insert(creeps.end(), wave.names.begin(), wave.names.end());
    // unique removes only neighbouring repeats, hence the sort first: "b", "a", "b" becomes "a",
    // "b", "b" and then "a", "b".
    std::sort(creeps.begin(), creeps.end());
    creeps.erase(std::unique(creeps.begin(), creeps.end()), creeps.end());
    std::vector<IntrusivePtr<Unit>> built(heroes_.begin(), heroes_.end());
    for (const auto& [party, list] : parties_) built.insert(built.end(), list.begin(), list.end());
    for (const auto& entry : presetUnits_) built.push_back(entry.second);
    definitions_.load(creeps, built);
}

void GameBoard::loadLevelParams(const pugi::xml_node& node) {
    int startScore = node.attribute("startscore").as_int(0);
    int healths = node.attribute("healths").as_int(0);
    starThresholds_[0] = node.attribute("star1").as_int(0);
    starThresholds_[1] = node.attribute("star2").as_int(0);
    starThresholds_[2] = node.attribute("star3").as_int(0);
    excluded_ = split(node.attribute("exclude").as_string(), ",");
    for (const std::string& name : excluded_)
        if (gameLayer_) gameLayer_->excludeTower(name);
    setStartScore(startScore);
    setStartHealth(healths);
    // The result starts as a flawless one, with full health and three stars, before anything has
    // happened in the battle.
    finishParams_.health = finishParams_.startHealth = healths;
    finishParams_.stars = 3;
}

void GameBoard::loadRoutes(std::map<int, TripleRoute>& routes, const pugi::xml_node& node) {
    routes.clear();
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        int number = child.attribute("name").as_int(0);
        // The first route with a number wins and later ones are skipped. A route without a "name"
        // reads as 0, so a second unnamed route counts as a duplicate as well.
        if (routes.count(number)) {
            log_once("duplicate routes by index. index[%d]", number);
            continue;
        }
        TripleRoute& route = routes[number];
        route.type = strToUnitLayer(child.attribute("type").as_string());
        route.onlyForHero = child.attribute("onlyforhero").as_bool(false);
        loadRoute(route.main, child.child("main"));
        loadRoute(route.left, child.child("left"));
        loadRoute(route.right, child.child("right"));
    }
}

// A missing lane node has no children and leaves the lane empty. getRandomRoute relies on this to
// tell which lanes a route defines.
void GameBoard::loadRoute(std::vector<eng::Vec2>& points, const pugi::xml_node& node) {
    points.clear();
    for (pugi::xml_node point : node.children()) {
        if (point.type() != pugi::node_element) continue;
        points.emplace_back(point.attribute("x").as_float(0) * kDesignScale,
                            point.attribute("y").as_float(0) * kDesignScale);
    }
}

void GameBoard::loadTowerPlaces(std::vector<TowerPlaseDef>& places, const pugi::xml_node& node) {
    places.clear();
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        TowerPlaseDef place;
        place.position = eng::Vec2(child.attribute("x").as_float(0) * kDesignScale,
                                   child.attribute("y").as_float(0) * kDesignScale);
        place.active = child.attribute("active").as_bool(false);
        // The index counts the places read so far, inactive ones included and comments in the file
        // ignored: the third place element gets 2. Reordering places in a level file changes these
        // numbers.
        place.index = int(places.size());
        places.push_back(place);
    }
}

void GameBoard::loadEvents(std::map<std::string, EventsList>& events, const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // Sections sharing a name add to one list, in file order, rather than replacing each
        // other. An event that cannot be built is left out and the rest of its list is kept.
        EventsList& list = events[child.attribute("name").as_string()];
        for (pugi::xml_node description : child.children()) {
            if (description.type() != pugi::node_element) continue;
            if (IntrusivePtr<EventBase> event = xmlLoader::load_event(description)) list.push_back(event);
        }
    }
}

void GameBoard::loadUnits(PresetUnits& units, const pugi::xml_node& node,
                          const std::map<int, TripleRoute>& routes) {
    for (pugi::xml_node element : node.children()) {
        if (element.type() != pugi::node_element) continue;
        pugi::xml_attribute routeAttribute = element.attribute("routeindex");
        // A missing attribute would also read as 0, which is a valid route number, so its presence
        // is remembered separately. Without it the unit gets no route and is not told to move.
        bool hasRoute = !routeAttribute.empty();
        int routeNumber = int(routeAttribute.as_uint(0));
        std::string name = element.attribute("name").as_string();
        float delay = element.attribute("delay").as_float(0);
        // "delay" is the board's, like "routeindex" and "name": the unit must not see it as
        // a property of its own.
        element.remove_attribute("routeindex");
        element.remove_attribute("name");
        element.remove_attribute("delay");
        element.remove_attribute("template");
        // Any "template" written in the level is removed first, so the unit is always built from
        // the file chosen by its name; what remains on the element is passed along to the loader.
        element.append_attribute("template") = ("ini/units/" + name + ".xml").c_str();

        IntrusivePtr<eng::Node> node = xmlLoader::load_node(element);
        IntrusivePtr<Unit> unit(dynamic_cast<Unit*>(node.get()));
        if (!unit) {
            log_once("preset unit %s is not a unit; it is skipped", name);
            continue;
        }
        auto route = routes.find(routeNumber);
        if (hasRoute && route != routes.end()) {
            unit->getMover().setRoute(route->second.main);
            unit->move();
        }
        units.emplace_back(delay, unit);
    }
}

void GameBoard::createPreloadedUnits(float dt) {
    for (auto it = presetUnits_.begin(); it != presetUnits_.end();) {
        // The stored delay itself is the countdown. A delay of 1.5 with steps of 0.5 goes 1.0,
        // 0.5, 0, and the unit is placed on the third call, since only a value above 0 keeps
        // waiting.
        it->first -= dt;
        if (it->first > 0) {
            ++it;
            continue;
        }
        // The pointer is copied before the erase, which destroys the list's own reference; without
        // the copy the unit could be freed before it is placed. The iterator is also already past
        // the entry when addUnit runs.
        IntrusivePtr<Unit> unit = it->second;
        it = presetUnits_.erase(it);
        unit->setGameBoard(this);
        addUnit(unit);
    }
}

// A name the level does not define is ignored, so callers such as onStartWave may try names
// freely.
void GameBoard::runEvent(const std::string& name) {
    auto it = events_.find(name);
    if (it == events_.end()) return;
    it->second.execute(gameLayer_ ? gameLayer_->getEventRunner() : nullptr);
}

// --- score and health

void GameBoard::addLevelScore(int score) {
    ScoreCounter::shared().addMoney(ScoreCounter::kBattleGold, score, false);
}

void GameBoard::setStartScore(int score) {
    startScore_ = score;
    ScoreCounter::shared().setMoney(ScoreCounter::kBattleGold, score, false);
}

void GameBoard::subHealth(int lives) {
    // The lives stop at 0, where the game ends: creeps arriving together take no more.
    int left = std::max(ScoreCounter::shared().getMoney(ScoreCounter::kBattleLives), 0);
    // With 3 lives left, a hit of 5 takes 3; with none left nothing is subtracted at all.
    if (lives > left) lives = left;
    if (lives == 0) return;
    ScoreCounter::shared().subMoney(ScoreCounter::kBattleLives, lives, false, "game:playerdamage");
}

void GameBoard::setStartHealth(int lives) {
    startHealthValue_ = lives;
    setHealth(lives);
}

void GameBoard::setHealth(int lives) {
    ScoreCounter::shared().setMoney(ScoreCounter::kBattleLives, lives, false);
}

int GameBoard::levelGold() const {
    return ScoreCounter::shared().getMoney(ScoreCounter::kBattleGold);
}

int GameBoard::getHealth() const {
    return ScoreCounter::shared().getMoney(ScoreCounter::kBattleLives);
}

void GameBoard::writeGameScore(int score) {
    ScoreCounter::shared().setMoney(ScoreCounter::kBattleScore, score, false);
}

// Must be called while the unit still knows its current damager, because the killer's level
// decides the price. With no damager the full points are returned, without the division or the
// factor 3.
int GameBoard::getScoreForUnit(const IntrusivePtr<Unit>& unit) {
    if (!unit) return 0;
    // The health value is already scaled by the rate, so the kill is priced from the
    // default health: the rate counts once.
    int points = int(unit->getDefaultHealth() * unit->getRate());
    Unit* damager = unit->getCurrentDamager();
    if (!damager) return points;
    // A bullet hits as itself; it scores at the level of the tower that fired it.
    if (auto* bullet = dynamic_cast<Bullet*>(damager); bullet && bullet->getShooter())
        damager = bullet->getShooter();
    // The whole-number division comes before the multiplication, so the remainder is lost: 100
    // points and a damager of level 2 give 100 / 3 = 33, then 99.
    return int(unsigned(points) / (damager->getLevel() + 1)) * 3;
}

void GameBoard::dispatchLeaderboards() {
    int value =
        gameMode_ == kGameModeSurvival ? finishParams_.score : finishParams_.health * finishParams_.score;
    boardReports().fixLeaderboard(levelIndex_, value);
}

void GameBoard::clear() {
    // The leaderboard value is built from finishParams_, gameMode_ and levelIndex_, so it has to
    // be sent before the resets below. Likewise the units must let go of each other before the
    // lists that reach them are emptied.
    dispatchLeaderboards();
    releaseAllUnits();
    parties_.clear();
    pendingUnits_.clear();
    dyingUnits_.clear();
    presetUnits_.clear();
    activeSkillUnits_.clear();
    heroes_.clear();
    gameLayer_ = nullptr;
    creepsRoutes_.clear();
    levelIndex_ = -1;
    finishParams_.reserved = finishParams_.score = finishParams_.goldInTowers = 0;
    finishParams_.health = finishParams_.startHealth = 0;
    allWavesDone_ = gameFinished_ = someWaveFinished_ = false;
    starThresholds_[0] = starThresholds_[1] = starThresholds_[2] = 1;
}

// --- the frame

void GameBoard::startGame() {
    waveGenerator_.start();
    if (gameLayer_) gameLayer_->startGame();
    startTime_ = double(eng::activeClock().wallSeconds());
    online_onGameStarted();
    boardReports().onStartPlay();
}

void GameBoard::unlockUnits() {
    // Locks nest: after two lockUnits calls the first unlock leaves the count at 1 and the new
    // units keep waiting. Resetting the count to 0 below stops a surplus unlock from driving it
    // negative, which would make the next lock ineffective.
    if (--lockCount_ > 0) return;
    lockCount_ = 0;
    for (auto& [party, list] : pendingUnits_) {
        UnitList& target = parties_[party];
        target.insert(target.end(), list.begin(), list.end());
    }
    pendingUnits_.clear();
}

void GameBoard::addUnit(const IntrusivePtr<Unit>& unit) {
    if (!unit) return;
    int party = isCreep(unit.get()) ? kPartyCreeps : kPartyDefenders;
    (lockCount_ > 0 ? pendingUnits_ : parties_)[party].push_back(unit);
    if (gameLayer_) gameLayer_->addObject(unit.get(), 0);
}

const GameBoard::UnitList& GameBoard::getParty(UnitParty party) {
    // Indexing adds an empty party when there is none, for instance after clear, which is why this
    // getter is not const.
    return parties_[party];
}

// --- waves

void GameBoard::onPredelayWave(const WaveInfo& wave, float delay) {
    if (wave.index == 0 && gameLayer_) gameLayer_->onFirstWave();
    bool anyRoute = false;
    const std::vector<TripleRoute>& routes = getCreepsRoutes();
    for (size_t r = 0; r < routes.size(); ++r) {
        bool used = false;
        // A route counts as used when some creep of the wave names its position and also moves on
        // its layer. The search stops at the first match, so each route gets at most one icon call
        // per wave.
        for (size_t i = 0; i < wave.size() && !used; ++i)
            used =
                wave.routeIndices[i] == r && mlUnitInfo::shared().info(wave.names[i]).layer == routes[r].type;
        if (!used) continue;
        anyRoute = true;
        if (gameLayer_ && gameLayer_->hasWaveIcons())
            gameLayer_->createIconForWave(routes[r].main, wave, routes[r].type, {}, delay);
    }
    // The generator stays paused after the icons are offered, until it is resumed from elsewhere,
    // for example by resumeWaves. When no creep matches a route there is no icon to wait for, and
    // it is resumed at once.
    waveGenerator_.pause();
    if (!anyRoute) waveGenerator_.resume();
}

void GameBoard::onStartWave(const WaveInfo& wave) {
    gameStarted_ = true;
    std::string name = "startwave" + intToStr(waveGenerator_.getWaveIndex());
    // Two event lists can answer a wave: at wave index 3 on hard, "startwave3" runs first for
    // every mode, then "startwave3hard" for this one.
    runEvent(name);
    runEvent(name + sectionsFor(gameMode_).eventSuffix);
    if (gameLayer_) gameLayer_->onStartWave(wave);
    AudioEngine::shared().playEffect(macros::parse("##sound_wavestart##"));
    event_startwave(int(waveGenerator_.getWaveIndex()));
    online_onWaveWasStarted();
}

void GameBoard::onFinishWave() {
    someWaveFinished_ = true;
    ++finishParams_.wavesFinished;
}

void GameBoard::onFinishWaves() {
    allWavesDone_ = true;
}

void GameBoard::event_startwave(int waveIndex) {
    ParamCollection params;
    params.set("event", "WaveStart");
    params.set("level", intToStr(levelIndex_));
    params.set("mode", modeName(gameMode_));
    params.set("waveindex", intToStr(waveIndex));
    boardReports().logEvent(kAnalyticsFlurry, params);
}

IntrusivePtr<Unit> GameBoard::buildCreep(const std::string& name) {
    // The macro exists only while the creep's file is being built, so that file can refer to its
    // own name. It is erased before the null check, so a failed build does not leave it behind for
    // the next load.
    macros::set("unit_name", name);
    IntrusivePtr<Unit> creep =
        UnitWithFadeEffects::create(this, Unit::getFolderPath(kUnitTypeCreep), name + ".xml");
    macros::erase("unit_name");
    if (creep) creep->setName(name);
    return creep;
}

IntrusivePtr<Unit> GameBoard::createCreep(const std::string& name, RouteSubType subType,
                                          unsigned routeIndex) {
    // The creep is built before its route is checked because its layer is known only from the
    // built unit. One that finds no route is dropped here without having reached the board or the
    // layer.
    IntrusivePtr<Unit> creep = buildCreep(name);
    if (!creep) return nullptr;
    const std::vector<TripleRoute>& routes = getCreepsRoutes();
    int layer = creep->getUnitLayer();
    // Without a route of its layer the creep has nowhere to walk (the route would be chosen
    // modulo 0): it is not put on the board, and its wave entry is used up.
    if (std::none_of(routes.begin(), routes.end(),
                     [layer](const TripleRoute& r) { return r.type == layer; })) {
        log_once("creep %s: level %d has no route of layer %d; it is not created", name, levelIndex_, layer);
        return nullptr;
    }
    // subType is passed by reference: a random value comes back as the lane actually taken, and
    // that is what setRouteSubType stores below.
    std::vector<eng::Vec2> lane = getRandomRoute(layer, routeIndex, subType);
    creep->getMover().setRoute(lane);
    creep->move();
    creep->setRouteIndex(int(routeIndex));
    creep->setRouteSubType(subType);
    // Placed last, so that the layer and the duel hook already see the creep with its route, route
    // index and lane.
    placeUnit(creep);
    return creep;
}

// For a creep that starts somewhere other than a wave's entry: the caller supplies the path and
// the starting point. No route is looked up, and the route index and lane are not set.
IntrusivePtr<Unit> GameBoard::createCreep(const std::string& name, const std::vector<eng::Vec2>& points,
                                          const eng::Vec2& position) {
    IntrusivePtr<Unit> creep = buildCreep(name);
    if (!creep) return nullptr;
    creep->getMover().setRoute(points);
    creep->move();
    creep->getMover().setLocation(position);
    placeUnit(creep);
    return creep;
}

// The common last step of both createCreep overloads. The layer is told of the creep before
// addUnit hands it over as an object, and the duel hook comes last, when the creep is already in a
// list.
void GameBoard::placeUnit(const IntrusivePtr<Unit>& creep) {
    if (gameLayer_) gameLayer_->onCreateUnit(creep.get());
    addUnit(creep);
    online_onCreepWasCreated(creep.get());
}

std::vector<eng::Vec2> GameBoard::getRandomRoute(int layer, unsigned routeIndex, RouteSubType& subType) {
    const std::vector<TripleRoute>& routes = getCreepsRoutes();
    std::vector<const TripleRoute*> candidates;
    // The requested route is taken as it is when it exists, fits the layer and is open to creeps.
    // It is then the sole candidate, and the modulo below always picks it.
    if (routeIndex < routes.size() && routes[routeIndex].type == layer && !routes[routeIndex].onlyForHero) {
        candidates.push_back(&routes[routeIndex]);
    } else {
        for (const TripleRoute& route : routes)
            if (route.type == layer) candidates.push_back(&route);
    }
    // Drawn even when the lane is fixed or there is no candidate. How many numbers a call consumes
    // affects every later draw, so moving this line changes the rest of the battle's random
    // sequence.
    uint32_t draw = nextRandom();
    if (candidates.empty()) return {};
    // In the fallback the index wraps round the routes of the layer: index 5 with 3 candidates
    // gives 5 % 3 = 2, the third one.
    const TripleRoute& route = *candidates[routeIndex % candidates.size()];
    if (subType == kRouteSubTypeRandom) {
        // A random lane is one the route defines: an empty lane would make the creep
        // "arrive" where it is created and cost lives.
        RouteSubType defined[3];
        unsigned count = 0;
        for (RouteSubType lane : {kRouteSubTypeMain, kRouteSubTypeLeft, kRouteSubTypeRight})
            if (!route.lane(lane).empty()) defined[count++] = lane;
        // The draw is spread over the defined lanes only: with main and right defined and a draw
        // of 7, 7 % 2 = 1 selects right. A route with no lanes at all falls back to main, and the
        // result is then empty.
        subType = count ? defined[draw % count] : kRouteSubTypeMain;
        nextRandom();  // the second draw of the lane's pass keeps the sequence of draws
    }
    return route.lane(subType);
}

TripleRoute GameBoard::getRoute(int /*layer*/, const eng::Vec2& point, float& distance,
                                bool skipHeroRoutes) const {
    const TripleRoute* found = nullptr;
    for (const TripleRoute& route : getCreepsRoutes()) {
        if (skipHeroRoutes && route.onlyForHero) continue;
        float d = 0;
        // distance is both the limit and the result. Each hit tightens it, so with a limit of 50
        // and a first route at 30, a later route must beat 30. If nothing is found it keeps the
        // caller's value. The layer argument is ignored, so routes of every layer compete.
        if (::checkPointOnRoute(point, route, distance, &d)) {
            distance = d;
            found = &route;
        }
    }
    if (found) return *found;
    TripleRoute none;
    none.type = 0;
    return none;
}

// --- UnitBoard

void GameBoard::createEffect(Unit* attacker, Unit* target, const std::string& description) {
    // The layer takes the target first and the attacker second, the reverse of this method's own
    // order.
    if (gameLayer_) gameLayer_->createEffect(target, attacker, description);
}

void GameBoard::addObject(eng::Node* node, int zOrder) {
    if (gameLayer_) gameLayer_->addObject(node, zOrder);
}

void GameBoard::removeObject(eng::Node* node) {
    if (gameLayer_) gameLayer_->removeObject(node);
}

bool GameBoard::checkPointOnRoute(const eng::Vec2& point, float maxDistance, int layer) const {
    // The leading :: selects the free function; without it the name would resolve to this class's
    // own method.
    return ::checkPointOnRoute(getCreepsRoutes(), point, maxDistance, layer);
}

void GameBoard::shake(float intensity) {
    if (gameLayer_) gameLayer_->shake(intensity);
}

// --- shooting

void GameBoard::applyDamageBySector(Unit* shooter) {
    if (!shooter) return;
    // A creep's enemies are the defenders; everyone else's are the creeps.
    int enemies = isCreep(shooter) ? kPartyDefenders : kPartyCreeps;
    ::applyDamageBySector(*shooter, parties_[enemies], targetRules_);
}

void GameBoard::getTargetsByRadius(Unit*, std::vector<IntrusivePtr<Unit>>& out, const eng::Vec2& center,
                                   float radius) {
    // Appends to out without clearing it, so the caller decides whether to start empty. Both
    // parties are searched, whichever side asks, and units still waiting or dying are not found.
    for (auto& [party, list] : parties_)
        for (const IntrusivePtr<Unit>& unit : list)
            if (targetRules_.checkTargetByRadius(*unit, center, radius)) out.push_back(unit);
}

void GameBoard::removeBullet(Unit* bullet) {
    if (!bullet) return;
    // The lists may hold the last references to the bullet. This one keeps it alive through the
    // erasures, so the calls on the raw pointer at the end remain valid.
    IntrusivePtr<Unit> keep(bullet);
    auto drop = [bullet](UnitList& list) {
        auto it = std::find_if(list.begin(), list.end(),
                               [bullet](const auto& unit) { return unit.get() == bullet; });
        if (it != list.end()) list.erase(it);
    };
    for (auto& [party, list] : parties_) drop(list);
    for (auto& [party, list] : pendingUnits_) drop(list);
    drop(dyingUnits_);
    removeObject(bullet);
    // A bullet stuck in its target hangs below the target, not the map.
    bullet->removeFromParent();
}
