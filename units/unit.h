#pragma once
// Every actor on the battle board: towers, creeps, heroes, paratroopers, bullets, mines,
// traps, skill units and the player's base.
//
// A unit is an engine node that carries the node extension (named actions, event lists,
// properties of its definition file) and the unit state machine. Its kind, look and numbers
// come from a definition file, "<folder>/<name>.xml", whose unit properties and child
// elements (`machine_unit`, `effects`, `mover`, `extraproperties`, `skills`) are read here
// and whose other contents go on to the node extension.
//
// Damage from a hit: the attacker's elements are taken on, then
//   damage = max(0, attacker damage - armour) x rate x own shield rate x attacker rage rate
// The board hears of every hit that deals damage, and of the one hit that takes health from
// above 0 to 0 or below. Damage over time reports to nobody: the board finds such deaths
// by its own health check.
//
// Per frame (the board calls `update`): passive skills (an executing skill holds the unit
// for the frame), turning to the first target, the machine, the effect countdown, then
// slowing and damage over time. The frame allocates nothing.
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "markup/observer.h"
#include "units/indicator_node.h"
#include "units/machine_unit.h"
#include "units/ml_effect.h"
#include "units/mover.h"
#include "units/triple_route.h"
#include "units/unit_board.h"
#include "units/unit_skill.h"
#include "units/unit_types.h"

class Unit : public eng::Node, public NodeExt, public MachineUnit {
public:
    // Anchor points of the element visuals (burning, crackling, frozen).
    struct Extra {
        eng::Vec2 positionElectro;
        std::string sizeElectro;
        float scaleElectro = 1;
        eng::Vec2 positionFire;
        float scaleFire = 1;
        eng::Vec2 positionFreezing;
        float scaleFreezing = 0.5f;
        const eng::Vec2& getPositionElectro() const { return positionElectro; }
        const std::string& getSizeElectro() const { return sizeElectro; }
        float getScaleElectro() const { return scaleElectro; }
        const eng::Vec2& getPositionFire() const { return positionFire; }
        float getScaleFire() const { return scaleFire; }
        const eng::Vec2& getPositionFreezing() const { return positionFreezing; }
        float getScaleFreezing() const { return scaleFreezing; }
    };

    // One entry of the bullet table, keyed by the shooter's facing angle.
    struct BulletParams {
        float angle = 0;
        float rotation = 0;  // the flight parameter handed to the bullet
        eng::Vec2 offset;    // added to the shooter's position
    };

    using Targets = std::vector<IntrusivePtr<Unit>>;
    using Skills = std::vector<IntrusivePtr<UnitSkill>>;
    // Called with (current health, maximum health) on every health change.
    using HealthObserver = ObServer<Unit, void(float current, float maximum)>;

    // A unit built from "<folder>/<file>" (no "/" added to an empty folder); `source`, when
    // given, hands over its machine state, timer and charges (a tower upgrade). Null only
    // when the node extension or the machine cannot be initialised; a missing file leaves
    // the defaults.
    static IntrusivePtr<Unit> create(UnitBoard* board, const std::string& folder, const std::string& file,
                                     Unit* source = nullptr);

    Unit();
    ~Unit() override;

    bool init(UnitBoard* board, const std::string& folder, const std::string& file);
    bool init(UnitBoard* board, const std::string& folder, const std::string& file, Unit* source);

    // The definition folder of a unit type: towers and creeps in subfolders of "ini/units"
    // when the configuration asks for them, heroes always in "ini/units/hero".
    static std::string getFolderPath(int type);
    // Folder and file joined by one "/"; an empty folder gives the file alone.
    static std::string joinPath(const std::string& folder, const std::string& file);
    // The next unit's id (every unit takes one; the first gets 1).
    static int nextId();
    // While one lives, new units take id 0 and leave the counter alone: units built outside
    // any battle (the catalog's measures) must not shift the ids a battle hands out.
    class OffTheCounter {
    public:
        OffTheCounter();
        ~OffTheCounter();
        OffTheCounter(const OffTheCounter&) = delete;
        OffTheCounter& operator=(const OffTheCounter&) = delete;
    };

    eng::Node* as_node_pointer() override { return this; }
    void update(float dt) override;

    // --- targets (the first is the main target)
    virtual bool checkTargetByRadius(const eng::Node* node) const { return true; }
    virtual void capture_targets(const Targets& targets);
    virtual void get_targets(Targets& out) const;
    const Targets& targets() const { return targets_; }

    // Drops every target, the damager, every skill and the indicator; starts `sleep`.
    virtual void clear();
    // Lets go of the units this one holds (its targets and damager) without running its
    // machine: units holding each other would otherwise outlive their board.
    void releaseHeldUnits();
    // Continues from where the unit stands toward the point after the nearest one.
    virtual void moveByRoute(const std::vector<eng::Vec2>& points);

    // --- health
    virtual void setCurrentHealth(float value);
    float getCurrentHealth() const { return currentHealth_; }
    // Strength: health, maximum and current health become default health x rate; the
    // health state index stays where it is.
    void setRate(float rate);
    float getRate() const { return rate_; }
    HealthObserver& observerHealth() { return observerHealth_; }
    const std::vector<float>& getHealthStates() const { return healthStates_; }
    int getHealthStateIndex() const { return healthStateIndex_; }
    IndicatorNode* getIndicator() const { return indicator_.get(); }

    // --- damage
    void applyDamage(Unit* attacker, float rate = 1);
    // A direct hit with the shot effect, or the board's sector damage.
    void applyDamageToTarget(Unit* target);
    void applyTimedDamage(float dt);
    // The effect's countdown, then damage over time.
    void applyDamageExtended(float dt);
    void applyVelocityRate(float dt = 0);
    // One shot at one target with a borrowed effect; targets and effect come back after.
    void forceShoot(Unit* target, const mlEffect& effect, bool direct);
    mlEffect& getEffect() { return effect_; }
    const mlEffect& getEffect() const { return effect_; }
    Extra& extra() { return extra_; }
    const Extra& extra() const { return extra_; }
    Mover& getMover() { return mover_; }
    const Mover& getMover() const { return mover_; }

    // --- skills
    virtual void skillActivated(UnitSkill* skill);
    virtual void skillDeactivated(UnitSkill* skill);
    const Skills& getSkills() const { return skills_; }
    void addSkill(IntrusivePtr<UnitSkill> skill);
    // Removes the first entry holding the skill; the rest keep their order.
    void removeSkill(UnitSkill* skill);
    float getShieldRate() const { return shieldRate_; }
    float getRageRate() const { return rageRate_; }

    // --- definition
    using NodeExt::load;
    // Loads through the node extension, then starts the machine's current state again so
    // its activation hooks see the loaded parameters.
    void load(const pugi::xml_node& element) override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    virtual void loadXmlSkills(const pugi::xml_node& element);
    // "medic", "runeventsbytime", "skillcounter", "rateparameter", "sniper"; null for
    // other names and for skills that fail to initialise.
    virtual IntrusivePtr<UnitSkill> loadXmlSkill(const pugi::xml_node& element);
    using NodeExt::setProperty;
    bool setProperty(const std::string& name, const std::string& value) override;
    // "push_event:" + event name pushes that event, applied on the next update.
    MenuCallback get_callback_by_description(const std::string& description) override;

    // --- machine hooks
    void on_shoot(unsigned index) override;
    void on_sleep(float) override;
    void on_cocking(float) override;
    void on_relaxation(float) override;
    void on_readyfire(float delay) override;
    void on_charging(float) override;
    void on_waittarget(float) override;
    void on_move() override;
    void on_stop() override;
    void on_die() override;
    void on_die_finish() override;
    void on_enter() override;
    void move_update(float dt) override;
    void stop_update(float dt) override;
    virtual void on_mover(const eng::Vec2& position, const eng::Vec2& direction);
    virtual void on_movefinish();
    virtual void on_damage(float damage) {}
    // Faces the first target.
    void turn(float dt);
    virtual void stopAllLoopedSounds() {}

    // Runs the named event list on this unit without copying it; false when none.
    bool runUnitEvent(const std::string& name);

    // --- accessors
    UnitBoard* getGameBoard() const { return gameBoard_; }
    virtual void setGameBoard(UnitBoard* board) { gameBoard_ = board; }
    Unit* getCurrentDamager() const { return currentDamager_.get(); }
    void setCurrentDamager(Unit* unit) { currentDamager_ = unit; }
    const std::string& getEffectOnShoot() const { return effectOnShoot_; }
    unsigned getLevel() const { return level_; }
    void setLevel(unsigned level) { level_ = level; }
    unsigned getMaxLevel() const { return maxLevel_; }
    void setMaxLevel(unsigned level) { maxLevel_ = level; }
    unsigned getMaxLevelForLevel() const { return maxLevelForLevel_; }
    void setMaxLevelForLevel(unsigned level) { maxLevelForLevel_ = level; }
    unsigned getCost() const { return cost_; }
    void setCost(unsigned cost) { cost_ = cost; }
    float getRadius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    int getBodyType() const { return bodyType_; }
    void setBodyType(int type) { bodyType_ = type; }
    float getDefaultHealth() const { return defaultHealth_; }
    float getHealth() const { return health_; }
    void setHealth(float health) { health_ = health; }
    bool getIsShowHealthIndicator() const { return isShowHealthIndicator_; }
    void setIsShowHealthIndicator(bool show) { isShowHealthIndicator_ = show; }
    bool getMoveFinished() const { return moveFinished_; }
    bool getDamageBySector() const { return damageBySector_; }
    void setDamageBySector(bool on) { damageBySector_ = on; }
    float getDamageBySectorAngle() const { return damageBySectorAngle_; }
    void setDamageBySectorAngle(float degrees) { damageBySectorAngle_ = degrees; }
    int getUnitLayer() const { return unitLayer_; }
    void setUnitLayer(int layer) { unitLayer_ = layer; }
    int getAllowTargets() const { return allowTargets_; }
    void setAllowTargets(int layers) { allowTargets_ = layers; }
    int getMaxTargets() const { return maxTargets_; }
    int getType() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::string& getSoundMove() const { return soundMove_; }
    int getLifeCost() const { return lifeCost_; }
    void setLifeCost(int cost) { lifeCost_ = cost; }
    float getExp() const { return exp_; }
    int getExtraTargetType() const { return extraTargetType_; }
    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    RouteSubType getRouteSubType() const { return routeSubType_; }
    void setRouteSubType(RouteSubType type) { routeSubType_ = type; }
    int getRouteIndex() const { return routeIndex_; }
    void setRouteIndex(int index) { routeIndex_ = index; }
    bool getIsComputeDamage() const { return isComputeDamage_; }
    void setIsComputeDamage(bool on) { isComputeDamage_ = on; }
    bool getTurnOnAttack() const { return turnOnAttack_; }
    int getLastDirection() const { return lastDirection_; }
    int getAdditionalZOrder() const { return additionalZOrder_; }
    const std::string& getBulletName() const { return bulletName_; }
    const std::map<float, BulletParams>& getBulletParams() const { return bulletParams_; }
    const std::string& getTrapName() const { return trapName_; }
    float getTrapSegmentSize() const { return trapSegmentSize_; }

protected:
    // Stores the value and updates the indicator, the observers and, when asked, the
    // health state.
    void changeHealth(float value, bool updateHealthState);
    // Raises (true) or lowers (false) the health observers' mute count; while it is above 0
    // a health change reaches no listener.
    void muteHealthObservers(bool mute) { observerHealth_.mute_ += mute ? 1 : -1; }
    void updateHealthState(float oldValue, float newValue);
    void loadExtra(const pugi::xml_node& element);
    void readBulletParams(const std::string& text);
    void readHealthStates(const std::string& text);
    void stopMoveSound();

    HealthObserver observerHealth_;
    UnitBoard* gameBoard_ = nullptr;
    mlEffect effect_;
    Extra extra_;
    Mover mover_;
    int lastDirection_ = -1;
    bool turnOnAttack_ = true;
    Targets targets_;
    IntrusivePtr<Unit> currentDamager_;
    IntrusivePtr<IndicatorNode> indicator_;
    Skills skills_;
    float currentHealth_ = 1;
    int moveSoundId_ = -1;
    std::string bulletName_;
    std::map<float, BulletParams> bulletParams_;
    std::string trapName_;
    float trapSegmentSize_ = 0;
    float rate_ = 1;
    std::string effectOnShoot_;
    unsigned level_ = 1;
    unsigned maxLevel_ = 1;
    unsigned maxLevelForLevel_ = static_cast<unsigned>(-1);
    unsigned cost_ = 0;
    float radius_ = 0;
    int bodyType_ = kBodyTypeEquipment;
    float defaultHealth_ = 1;
    float health_ = 1;
    bool isShowHealthIndicator_ = true;
    bool moveFinished_ = false;
    bool damageBySector_ = false;
    float damageBySectorAngle_ = 0;
    int unitLayer_ = kUnitLayerEarth;
    int allowTargets_ = kUnitLayerAny;
    int maxTargets_ = 1;
    int type_ = kUnitTypeCreep;
    std::string soundMove_;
    int lifeCost_ = 0;
    float exp_ = 0;
    int extraTargetType_ = kUnitTypeNone;
    int additionalZOrder_ = 0;
    float shieldRate_ = 1;
    float rageRate_ = 1;
    int id_ = 0;
    RouteSubType routeSubType_ = kRouteSubTypeMain;
    int routeIndex_ = 0;
    bool isComputeDamage_ = true;
    std::vector<float> healthStates_;
    int healthStateIndex_ = 0;

private:
    // Scratch text for event names built per shot, so shooting does not allocate.
    std::string eventName_;
    int eventNesting_ = 0;
    // The one-target list of `forceShoot`, kept with its capacity between shots.
    Targets forcedTargets_;
    // The effect lent by `forceShoot` while its shot runs.
    const mlEffect* borrowedEffect_ = nullptr;
};

// A unit of class T (a Unit or one of its kinds) built from "<folder>/<file>"; null when it
// cannot be initialised.
template <class T>
IntrusivePtr<T> createUnit(UnitBoard* board, const std::string& folder, const std::string& file) {
    return createAndInit<T>(board, folder, file);
}
