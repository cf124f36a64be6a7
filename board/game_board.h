#pragma once
// The model of one battle: the units on the map in two parties, the creep routes, the wave
// generator, the level's named events, the preset units, and the bookkeeping of the result.
//
// The board draws nothing; everything visible goes through the `BoardLayer` set with
// `setLayer`, which must be set before `loadLevel`. Level numbers are 0-based. A board is
// loaded once; a new battle makes a new board.
//
// Level file ("ini/maps/map<N>.xml", "ini/maps/online_<N>.xml" in the duel): the root's
// children "routes", "towerplaces", "events", the units section, the waves section and the
// parameters section (names by mode: normal "normal"/"waves"/"units", hard
// "hard"/"waves_hard"/"units_hard", survival "survival"/"waves_survival"/"units", duel as
// normal). A missing units section falls back to "units", a missing parameters section to
// the root itself. Route numbers become positions in ascending number order, and creeps
// name routes by position.
#include <list>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "board/board_layer.h"
#include "board/finish_level_params.h"
#include "board/game_mode.h"
#include "board/level_definitions.h"
#include "board/skill_params.h"
#include "board/tower_place_def.h"
#include "board/wave_generator.h"
#include "engine/ref.h"
#include "markup/event_base.h"
#include "markup/intrusive_ptr.h"
#include "markup/observer.h"
#include "units/target_rules.h"
#include "units/triple_route.h"
#include "units/unit_board.h"

class Hero;
class Unit;

// True when any unit of the list is a creep.
bool isExistCreep(const std::vector<IntrusivePtr<Unit>>& units);

class GameBoard : public eng::Ref, public UnitBoard {
public:
    enum UnitParty : int { kPartyCreeps = 1, kPartyDefenders = 2 };
    using UnitList = std::vector<IntrusivePtr<Unit>>;
    // Told once when the game ends, with `stars > 0`: a victory that earned no star
    // reports false, as a defeat does.
    using FinishObservers = ObServer<GameBoard, void(bool stars)>;
    using PresetUnits = std::list<std::pair<float, IntrusivePtr<Unit>>>;

    static IntrusivePtr<GameBoard> create();
    GameBoard();
    ~GameBoard() override;

    // --- attachment
    void setLayer(BoardLayer* layer) { gameLayer_ = layer; }
    BoardLayer* getGameLayer() const { return gameLayer_; }
    GameMode getGameMode() const { return gameMode_; }
    int getCurrentLevelIndex() const { return levelIndex_; }
    // The automatic player plays this battle.
    void setAutoPlayed(bool on) { autoPlayed_ = on; }
    bool isAutoPlayed() const { return autoPlayed_; }
    const std::map<std::string, SkillParams::Params>& getSkillParams() const { return skillParams_; }
    float getDistanceToRoad() const override { return distanceToRoad_; }
    bool getWaitAfterLose() const { return waitAfterLose_; }
    void setWaitAfterLose(bool wait) override { waitAfterLose_ = wait; }
    const std::vector<TripleRoute>& getCreepsRoutes() const override { return creepsRoutes_; }
    virtual void setCreepsRoutes(const std::vector<TripleRoute>& routes) { creepsRoutes_ = routes; }

    // --- loading
    void loadLevel(int levelIndex, GameMode mode);
    virtual void onLoadFinished() {}
    void loadLevelParams(const pugi::xml_node& node);
    // Reads every definition the battle may build, spawn or shoot (see LevelDefinitions).
    void loadDefinitions();
    void loadRoutes(std::map<int, TripleRoute>& routes, const pugi::xml_node& node);
    void loadRoute(std::vector<eng::Vec2>& points, const pugi::xml_node& node);
    void loadTowerPlaces(std::vector<TowerPlaseDef>& places, const pugi::xml_node& node);
    void loadEvents(std::map<std::string, EventsList>& events, const pugi::xml_node& node);
    void loadUnits(PresetUnits& units, const pugi::xml_node& node, const std::map<int, TripleRoute>& routes);
    // Places the preset units whose delay has run out.
    void createPreloadedUnits(float dt);
    // Runs the level's event list of that name on the layer's event runner.
    void runEvent(const std::string& name);
    // Resets the board when its layer goes away: the layer pointer is dropped and no unit
    // list keeps a unit that was on it.
    void clear();
    // Every unit on the board lets go of the units it holds (targets, damager), so units
    // holding each other do not outlive the battle.
    void releaseAllUnits();

    // --- the frame and the game
    void update(float dt);
    void startGame();
    void lockUnits() { ++lockCount_; }
    void unlockUnits();
    void addUnit(const IntrusivePtr<Unit>& unit) override;
    bool checkWaveFinished();
    virtual bool checkGameFinished();
    virtual bool isGameStarted() const { return gameStarted_; }
    // The result window, the analytics report, the finish observers, the duel.
    virtual void onFinishGame(bool victory);
    virtual bool isDeathUnit(Unit* unit);
    // The removal stages. Killed units leave their party for the dying list; a dying unit
    // healed above 0 comes back to its party and walks on; creeps at the end of their path
    // leave at once and cost lives.
    virtual void dispatchDeathUnits();
    // A unit killed: a creep pays its kill gold (once, however often it dies), the unit
    // loses every target and starts dying.
    void preDeath(Unit* unit);
    // A creep that arrived, or a timed unit that expired: its life cost, then off the map.
    void remove(Unit* unit);
    // Hands each side its targets, at most once per refresh interval; the rest of the
    // timer carries over to the next refresh.
    void refreshTargetsForTowers(float dt);
    // Counts down the timed skill units; one whose time is up leaves the board.
    void updateSkills(float dt);
    // Ends the game once: stops every unit, rates the result, writes and reports it.
    void finishGame();
    void event_levelFinished();
    // Stars for the health left: the last satisfied threshold wins; a defeat earns none.
    static int computeStars(int health, const int thresholds[3]);
    float getTargetRefreshInterval() const { return targetRefreshInterval_; }
    float getTargetRefreshTimer() const { return targetRefreshTimer_; }

    // --- waves
    WaveGenerator& getWaveGenerator() { return waveGenerator_; }
    virtual void onPredelayWave(const WaveInfo& wave, float delay);
    virtual void onStartWave(const WaveInfo& wave);
    virtual void onFinishWave();
    virtual void onFinishWaves();
    void pauseWaves() {}
    void resumeWaves() { waveGenerator_.resume(); }
    IntrusivePtr<Unit> createCreep(const std::string& name, RouteSubType subType, unsigned routeIndex);
    IntrusivePtr<Unit> createCreep(const std::string& name, const std::vector<eng::Vec2>& points,
                                   const eng::Vec2& position);
    IntrusivePtr<Unit> buildCreep(const std::string& name);
    // The lane a creep of `layer` takes; resolves a random `subType`. Empty when the level
    // has no route of that layer.
    std::vector<eng::Vec2> getRandomRoute(int layer, unsigned routeIndex, RouteSubType& subType);
    // The route nearest to the point and closer than `distance` (which receives the
    // distance); an empty route when none.
    TripleRoute getRoute(int layer, const eng::Vec2& point, float& distance, bool skipHeroRoutes) const;
    void event_startwave(int waveIndex);

    // --- score and health: the money counter's battle gold (0), lives (2) and score (7),
    // none of them saved
    virtual void addLevelScore(int score);
    // A killed unit's points: its default health times its rate, and with a damager
    // (points / (damager's level + 1)) x 3.
    virtual int getScoreForUnit(const IntrusivePtr<Unit>& unit);
    virtual void writeGameScore(int score);
    // Survival reports the score, the other modes health x score.
    void dispatchLeaderboards();
    virtual void subHealth(int lives);
    virtual void setStartScore(int score);
    virtual void setStartHealth(int lives);
    int getStartHealth() const override { return startHealthValue_; }
    void setHealth(int lives) override;
    int getHealth() const;
    int getStartScore() const { return startScore_; }
    const int* getStarThresholds() const { return starThresholds_; }
    FinishLevelParams& getFinishParams() { return finishParams_; }
    FinishObservers& finishObservers() { return finishObservers_; }

    // --- parties
    const UnitList& getParty(UnitParty party);
    const UnitList& getDyingUnits() const { return dyingUnits_; }
    const PresetUnits& getPresetUnits() const { return presetUnits_; }
    // The definition files the level load read for the battle's builds, spawns and shots.
    const LevelDefinitions& getDefinitions() const { return definitions_; }
    const std::map<std::string, EventsList>& getEvents() const { return events_; }
    bool isAllWavesDone() const { return allWavesDone_; }
    bool isGameFinished() const { return gameFinished_; }
    bool isSomeWaveFinished() const { return someWaveFinished_; }
    // A timed unit of party 2 (a skill unit) that leaves the board when its lifetime ends.
    void addActiveSkillUnit(const IntrusivePtr<Unit>& unit, float lifetime);
    size_t getActiveSkillUnitCount() const { return activeSkillUnits_.size(); }

    // --- towers (board/game_board_towers.cpp)
    // Money is the battle gold; a purchase the gold does not cover changes nothing. The
    // menus call `createTower(name, true)`, `upgradeTower(tower, false, true)`,
    // `removeTower(tower, true, false)` and `activateTowerPlace(place)`.
    // A level-1 tower on the place; empty when refused or when its file builds no unit.
    IntrusivePtr<Unit> createTower(const std::string& name, TowerPlace* place, bool pay);
    // The same on the layer's selected place, or on the place answering at the point.
    IntrusivePtr<Unit> createTower(const std::string& name, bool pay);
    IntrusivePtr<Unit> createTower(const std::string& name, const eng::Vec2& point, bool pay);
    // A tower unit of that level from "<name><level>.xml", neither placed nor paid.
    IntrusivePtr<Unit> buildTower(const std::string& name, int level, Unit* previous);
    // The next level's tower in the old one's place (at the end of party 2); empty when
    // refused (top level, the laboratory's limit unless ignored, not in party 2, no gold).
    IntrusivePtr<Unit> upgradeTower(IntrusivePtr<Unit> tower, bool ignoreLevelLimit, bool pay);
    // Takes the tower off the board and gives its place back, active; a sale refunds the
    // current level's sell price. A destroyed tower comes from the dying units unpaid.
    void removeTower(IntrusivePtr<Unit> tower, bool sell, bool fromDyingUnits);
    // Buys an inactive place for the catalog's dig cost.
    bool activateTowerPlace(IntrusivePtr<TowerPlace> place);
    // The tower closer than 10 to the point; empty when none.
    IntrusivePtr<Unit> getTowerInLocation(const eng::Vec2& point);
    bool isTowerPlace(const eng::Vec2& point) const;
    // The level-file number of the place the tower was built on; -1 when none.
    int getTowerPlaceIndex(const Unit* tower) const;
    void event_towerBuild(TowerPlace* place, Unit* tower);
    void event_towerUpgrade(Unit* tower);
    void event_towerSell(Unit* tower);

    // --- bonus items (board/game_board_bonus.cpp)
    // The item's unit at the point, in its party; empty (the caller keeps the item) when the
    // point lies farther than "distance_to_road" from every route of the item's layer, or
    // when its file builds no unit.
    IntrusivePtr<Unit> createBonusItem(const eng::Vec2& point, const std::string& name);

    // --- hooks filled by later parts of the battle and by the duel
    void addHero(const IntrusivePtr<Unit>& hero) { heroes_.push_back(hero); }
    virtual void onConnectionChanged(bool connected) {}
    // True for the duel's board of the opponent, whose tower places show their opponent look.
    virtual bool isOpponentBoard() const { return false; }
    virtual void online_onGameStarted() {}
    virtual void online_onGameFinished(bool victory) {}
    virtual void online_onWaveWasStarted() {}
    virtual void online_onCreepWasCreated(Unit* creep) {}
    virtual void online_onTowerWasCreated(Unit* tower, eng::Node* place) {}
    virtual void online_onTowerWasUpgraded(Unit* tower) {}
    virtual void online_onTowerWasSelled(Unit* tower) {}
    virtual void online_onSkillWasUsed(Unit* skill, const eng::Vec2& point) {}
    virtual void online_onBonusItemWasUsed(const std::string& name, const eng::Vec2& point) {}

    // --- UnitBoard
    void onDamage(Unit* attacker, Unit* target, float damage) override {}
    // A creep's first death counts one kill.
    void onKill(Unit* attacker, Unit* target) override;
    void death(Unit* unit) override;
    void applyDamageBySector(Unit* shooter) override;
    void createEffect(Unit* attacker, Unit* target, const std::string& description) override;
    void addObject(eng::Node* node, int zOrder) override;
    void removeObject(eng::Node* node) override;
    void getTargetsByRadius(Unit* unit, std::vector<IntrusivePtr<Unit>>& out, const eng::Vec2& center,
                            float radius) override;
    void removeBullet(Unit* bullet) override;
    // The rules of who may attack whom on this map (units/target_rules.h).
    const TargetRules& getTargetRules() const { return targetRules_; }
    bool checkPointOnRoute(const eng::Vec2& point, float maxDistance, int layer) const override;
    void shake(float intensity) override;

    // --- heroes (game_board_heroes.cpp)
    // The selected heroes around the "base_point" decoration nearest to an earth lane (20
    // apart when there are several); none without such a decoration. The layer hears of
    // each, then the level's event "oncreateheroes" runs.
    virtual void createHeroes();
    // Hero `index` (0 for "hero1") from its definition in the hero folder, with the slot
    // levels given (the stored ones when empty) at `level` (-1: its experience's level),
    // placed at the point and on the board; null, logged, when its file gives no hero.
    IntrusivePtr<Hero> createHero(int index, const eng::Vec2& point, int level,
                                  const std::vector<unsigned>& skillLevels);
    // The hero sets off toward the point along the lanes; other units stay.
    virtual void moveHero(Unit* hero, const eng::Vec2& point);
    const UnitList& getHeroes() const { return heroes_; }

    // --- skills and special units (game_board_skills.cpp)
    using SkillUnits = std::vector<std::pair<IntrusivePtr<Unit>, float>>;
    // The unit's passive skills for one frame (units/unit_skill.h).
    bool updateUnitSkills(Unit* unit, float dt) override;
    // The interface's skills: count and lifetime from the skill table's first level when it
    // has the skill, then placed as below.
    IntrusivePtr<Unit> createActiveSkillUnit(const std::string& name, const eng::Vec2& point, float lifetime,
                                             int count) override;
    // Places `count` units of the skill `name` at the point: one on the point, several on a
    // circle of a quarter of the unit's catalog radius, an air strike only once. Nothing
    // away from every route of the unit's layer. The last unit made, or null.
    IntrusivePtr<Unit> placeSkillUnits(const std::string& name, const eng::Vec2& point, float lifetime,
                                       int count) override;
    bool getSkillLevel(const std::string& name, int level, int& count, float& lifetime) const override;
    std::vector<eng::Node*> getDecorations(const std::string& name) const override;
    // Automatic play is not built yet.
    bool isAutoPlayerRunning() const override { return false; }
    const SkillUnits& getActiveSkillUnits() const { return activeSkillUnits_; }

    // The multiplier of every point read from a level file.
    static constexpr float kDesignScale = 1.0f;

private:
    // Section names per mode: parameters, waves, units; the suffix of wave-start events.
    struct ModeSections {
        const char* params;
        const char* waves;
        const char* units;
        const char* eventSuffix;
    };
    static ModeSections sectionsFor(GameMode mode);
    void placeUnit(const IntrusivePtr<Unit>& creep);
    // Towers: takes the battle gold when it covers the cost; false (nothing taken) when not.
    bool spendGold(int cost, const std::string& reason);
    void refundTower(const std::string& name, int level, int cost);
    void sendTowerEvent(const char* event, Unit* tower);
    // Back from the dying list into its party; a creep walks on.
    void revive(const IntrusivePtr<Unit>& unit);
    // Adds a dying creep's points to the score, once per creep.
    void scoreUnit(const IntrusivePtr<Unit>& unit);
    void dropTargetsOn(const Unit* unit, bool wholeList);
    // The battle gold counter, as the analytics report reads it.
    int levelGold() const;
    // Drops the unit from every unit's targets, so nobody keeps shooting a tower gone.
    void forgetTarget(Unit* gone);

    FinishObservers finishObservers_;
    int lockCount_ = 0;
    std::map<int, UnitList> pendingUnits_;
    std::map<int, UnitList> parties_;
    UnitList dyingUnits_;
    UnitList heroes_;
    std::vector<TripleRoute> creepsRoutes_;
    FinishLevelParams finishParams_;
    GameMode gameMode_ = kGameModeNormal;
    int levelIndex_ = 0;
    float distanceToRoad_ = 0;
    std::map<std::string, SkillParams::Params> skillParams_;
    bool waitAfterLose_ = false;
    bool autoPlayed_ = false;
    BoardLayer* gameLayer_ = nullptr;
    WaveGenerator waveGenerator_;
    bool gameStarted_ = false;
    bool allWavesDone_ = false;
    bool gameFinished_ = false;
    bool someWaveFinished_ = false;
    int starThresholds_[3] = {0, 0, 0};
    double startTime_ = 0;
    SkillUnits activeSkillUnits_;
    std::map<std::string, EventsList> events_;
    PresetUnits presetUnits_;
    LevelDefinitions definitions_;
    eng::Size mapSize_;
    TargetRules targetRules_;
    TargetAssignment targetAssignment_;
    int startHealthValue_ = 0;
    int startScore_ = 0;
    float targetRefreshTimer_ = 0;
    float targetRefreshInterval_ = 0.1f;
    std::vector<std::string> excluded_;
    UnitList walk_;                         // scratch copy of the list being walked in `update`
    std::map<int, int> towerPlaceIndices_;  // tower id -> level-file number of its place
    // Scratch lists of the death dispatch, kept so a frame allocates nothing.
    UnitList killed_, arrived_, revived_;
    // Creeps (by id, never reused) whose kill gold was paid, and whose points were scored.
    std::unordered_set<int> paidKills_, scoredKills_, countedKills_;
};
