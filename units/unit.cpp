/*
 * Runs one unit of a battle: builds it from its definition file, steps its state machine and
 * mover, and deals and takes damage. A frame gives the board the first say, then turns the unit,
 * runs the machine and applies the effects. The machine's hooks at the end play the definition's
 * event lists, drive the mover and shoot. Damage goes through `changeHealth`, which feeds the
 * indicator, the observers and the health states. Events and the board may call back into a unit
 * in the middle of a method, hence the counted references to itself and the walks by index.
 */
#include "units/unit.h"

#include <algorithm>

#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/log.h"
#include "markup/split.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "units/shot.h"
#include "units/unit_skill_medic.h"
#include "units/unit_skill_run_tasks_by_time.h"
#include "units/unit_sniper.h"

namespace {
// Lists that run themselves, directly or through others, would recurse without end.
constexpr int kMaxEventNesting = 32;
// Raised before it is read, so ids start at 1 and 0 marks a unit made while an `OffTheCounter`
// object exists.
int unitCounter = 0;
int offTheCounter = 0;
constexpr const char* kPushEventPrefix = "push_event:";
// Event names past the short-string size, made once so a switching skill does not allocate.
const std::string kSkillActivatedShield = "skill_activated_shield";
const std::string kSkillActivatedRage = "skill_activated_rage";
const std::string kSkillDeactivatedShield = "skill_deactivated_shield";
const std::string kSkillDeactivatedRage = "skill_deactivated_rage";
}  // namespace

IntrusivePtr<Unit> Unit::create(UnitBoard* board, const std::string& folder, const std::string& file,
                                Unit* source) {
    IntrusivePtr<Unit> unit = IntrusivePtr<Unit>::adopt(new Unit());
    // A failed `init` gives the caller null, not a half-built unit.
    if (!unit->init(board, folder, file, source)) unit.reset();
    return unit;
}

Unit::Unit() : id_(offTheCounter > 0 ? 0 : nextId()) {
    effect_.setUnit(this);
}

Unit::~Unit() {
    // The move sound is a loop and would play on after the unit is gone.
    stopMoveSound();
}

int Unit::nextId() {
    return ++unitCounter;
}

Unit::OffTheCounter::OffTheCounter() {
    // A count rather than a flag, so these objects may nest: when the inner of two ends, 1 is left
    // and new units still get id 0.
    ++offTheCounter;
}

Unit::OffTheCounter::~OffTheCounter() {
    --offTheCounter;
}

bool Unit::init(UnitBoard* board, const std::string& folder, const std::string& file) {
    gameBoard_ = board;
    if (!NodeExt::init() || !MachineUnit::init()) return false;
    indicator_ = IndicatorNode::create();
    if (indicator_) {
        // Hidden until `changeHealth` finds the unit hurt but alive.
        indicator_->setVisible(false);
        addChild(indicator_.get());
    }
    // Read where the loader's cache holds it, not copied: a shot builds its bullet from the
    // document parsed when the level loaded.
    if (auto doc = xmlLoader::sharedNodeFile(joinPath(folder, file))) load(doc->document_element());
    maxLevelForLevel_ = static_cast<unsigned>(UserData::shared().tower_upgradeLevel(getName()));
    // Set after the definition is loaded, so nothing the load does to the mover reaches the hooks.
    // Capturing `this` is enough, because the mover is a member and goes with the unit.
    mover_.setOnChangePosition(
        [this](const eng::Vec2& position, const eng::Vec2& direction) { on_mover(position, direction); });
    mover_.setOnFinish([this] { on_movefinish(); });
    return true;
}

// Builds a unit that carries on where `source` stands: in the same state, with the same timer and
// charges. Without a source it is the plain `init`.
bool Unit::init(UnitBoard* board, const std::string& folder, const std::string& file, Unit* source) {
    if (!init(board, folder, file)) return false;
    if (source) {
        int state = source->current_state_id();
        if (state != current_state_id()) start(state);
        // Copied after `start`, so the source's values outlast whatever starting the state sets.
        timer_ = source->getTimer();
        chargesLeft_ = source->getChargesLeft();
    }
    return true;
}

std::string Unit::getFolderPath(int type) {
    // The setting matters for towers and creeps alone; heroes have their own folder either way,
    // and other types share the common one.
    bool subDirs = Config::shared().get<bool>("unitsInSubDirs");
    switch (type) {
        case kUnitTypeTower:
            return subDirs ? "ini/units/tower" : "ini/units";
        case kUnitTypeCreep:
            return subDirs ? "ini/units/creep" : "ini/units";
        case kUnitTypeHero:
            return "ini/units/hero";
        default:
            return "ini/units";
    }
}

std::string Unit::joinPath(const std::string& folder, const std::string& file) {
    // Bullets and traps are named by their full path with an empty folder: no "/" in front.
    if (folder.empty()) return file;
    // Joins "a/" and "b" as well as "a" and "b" to "a/b", with one slash.
    if (folder.back() == '/') return folder + file;
    return folder + "/" + file;
}

// --- per frame

void Unit::update(float dt) {
    // The death state's end hands the unit to the board, which may let it go.
    IntrusivePtr<Unit> self(this);
    // When the board answers true the frame ends here: no turning, no machine step, and the
    // effects neither count down nor deal damage.
    if (gameBoard_ && gameBoard_->updateUnitSkills(this, dt)) return;
    if (turnOnAttack_) {
        int state = current_state_id();
        // A moving unit faces along its route, and a dying or entering one keeps its facing.
        if (state != kStateMove && state != kStateDeath && state != kStateEnter) turn(dt);
    }
    MachineUnit::update(dt);
    // The effect counts down before the timed damage: a dose of 2 s at 5 per second in
    // frames of 0.5 s deals 7.5, its last frame finding no time left.
    effect_.update(dt);
    if (isComputeDamage_) {
        applyVelocityRate(dt);
        applyTimedDamage(dt);
    }
}

void Unit::turn(float) {
    if (targets_.empty() || !targets_.front()) return;
    eng::Vec2 direction = (targets_.front()->getPosition() - getPosition()).normalized();
    mover_.setDirection(direction);
    // The position stays the same; the call is for the rest of `on_mover`, which runs the rotate
    // event when the facing has changed.
    on_mover(getPosition(), direction);
}

// --- targets

void Unit::capture_targets(const Targets& targets) {
    targets_ = targets;
    // The first of the list is the machine's single target; an empty list passes null.
    capture_target(targets_.empty() ? nullptr : targets_.front().get());
}

void Unit::get_targets(Targets& out) const {
    out = targets_;
}

void Unit::releaseHeldUnits() {
    // Targets are counted references, so two units aiming at each other would keep each other
    // alive if these were not dropped.
    targets_.clear();
    target_ = nullptr;
    currentDamager_.reset();
}

void Unit::clear() {
    releaseHeldUnits();
    skills_.clear();
    if (indicator_) {
        indicator_->removeFromParent();
        indicator_.reset();
    }
    // Started last, so whatever the sleep state runs finds no targets, skills or indicator.
    start(kStateSleep);
}

// Joins a route at the point after the nearest one, so the unit does not walk back to a point it
// may have passed. With points at x = 0, 100, 200 and 300 and the unit at 120, the nearest is 100
// and the route becomes 120, 200, 300. Of equally near points the earlier counts. Past the last
// point, or with no points, the route is just the unit's own position.
void Unit::moveByRoute(const std::vector<eng::Vec2>& points) {
    std::size_t nearest = 0;
    float best = 99999;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float distance = points[i].distance(getPosition());
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    std::vector<eng::Vec2> route;
    route.reserve(points.size() + 1);
    route.push_back(getPosition());
    if (!points.empty()) route.insert(route.end(), points.begin() + nearest + 1, points.end());
    mover_.setRoute(route);
}

// --- health

void Unit::setCurrentHealth(float value) {
    changeHealth(value, true);
}

void Unit::changeHealth(float value, bool updateStates) {
    // Clamped for the comparison below, while the field keeps the raw value: a fall from 0 to -5
    // is stored but counts as no change for the health states.
    float oldValue = std::max(0.0f, currentHealth_);
    currentHealth_ = value;
    float maximum = defaultHealth_ * rate_;
    // The indicator is gone after `clear()`; health may still change.
    if (isShowHealthIndicator_ && indicator_) {
        // Without a health value the bar shows full, which avoids a division by zero.
        indicator_->setProgress(health_ != 0 ? value / health_ : 1);
        indicator_->setVisible(value > 0 && value < maximum);
    }
    // Observers get the value as it is, so after a heavy hit it may be below zero.
    observerHealth_.pushevent(currentHealth_, maximum);
    float newValue = std::max(0.0f, value);
    if (updateStates && !healthStates_.empty() && oldValue != newValue) updateHealthState(oldValue, newValue);
}

// Moves the index along the thresholds, which are percentages sorted from high to low. With 75, 50
// and 25 and the index at 0, a fall from 100 to 40 percent passes 75 and 50 and ends at 2. One
// change runs at most one event, here "state2", however many thresholds it jumps.
void Unit::updateHealthState(float oldValue, float newValue) {
    // A unit without health is measured against 1, so the percentages stay finite.
    float base = health_ != 0 ? health_ : 1;
    float oldPercent = oldValue * 100 / base;
    float newPercent = newValue * 100 / base;
    int count = static_cast<int>(healthStates_.size());
    int index = healthStateIndex_;
    if (newPercent < oldPercent) {
        // A heal may have left the index at -1: the walk down starts inside the list.
        index = std::max(index, 0);
        while (index < count && newPercent <= healthStates_[index]) ++index;
    } else if (newPercent > oldPercent) {
        // Below the lowest threshold the index is past the list: a heal starts from the
        // last threshold, so no threshold outside the list is read.
        index = std::min(index, count - 1);
        while (index >= 0 && newPercent >= healthStates_[index]) --index;
    }
    if (index == healthStateIndex_) return;
    healthStateIndex_ = index;
    runUnitEvent("state" + intToStr(index));
}

// Makes the unit whole again at its new strength: a default of 80 at rate 1.5 sets both the full
// and the current health to 120, whatever was left before.
void Unit::setRate(float rate) {
    rate_ = rate;
    float health = defaultHealth_ * rate;
    health_ = health;
    // A new strength rescales health; it is no hit or heal, so the health state stays.
    changeHealth(health, false);
    if (indicator_) indicator_->displayHP(health);
}

// --- damage

void Unit::applyDamage(Unit* attacker, float rate) {
    if (!attacker) return;
    // The board may let the unit go when it hears of the kill.
    IntrusivePtr<Unit> self(this);
    IntrusivePtr<Unit> keepAttacker(attacker);
    currentDamager_ = attacker;
    effect_.applyEffects(attacker);
    // The shield belongs to the unit hit and the rage to the attacker: damage 20 at rate 1, with a
    // shield of 0.5 and a rage of 2, is 20 x 1 x 0.5 x 2 = 20.
    float damage = effect_.computeDamage(attacker) * rate * shieldRate_ * attacker->getRageRate();
    // Noted before the health changes, because afterwards a killing hit and a hit on a dying unit
    // look alike.
    bool wasAlive = currentHealth_ > 0;
    setCurrentHealth(currentHealth_ - damage);
    if (damage != 0) {
        on_damage(damage);
        if (gameBoard_) gameBoard_->onDamage(attacker, this, damage);
    }
    // Skills hear of every hit, one of zero damage included. The index and the counted pointer
    // keep the walk valid if a skill is removed while it runs.
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        IntrusivePtr<UnitSkill> skill = skills_[i];
        skill->onDamage(damage);
    }
    // Only the hit that ends the unit counts a kill; hits on a dying unit count none.
    if (wasAlive && currentHealth_ <= 0 && gameBoard_) gameBoard_->onKill(attacker, this);
}

void Unit::applyDamageToTarget(Unit* target) {
    // Tested before the target, because a sector shot passes null and leaves it to the board to
    // find the units.
    if (damageBySector_) {
        if (gameBoard_) gameBoard_->applyDamageBySector(this);
        return;
    }
    if (!target) return;
    // The hit may be the end of the target, which is still needed for the effect below.
    IntrusivePtr<Unit> keep(target);
    target->applyDamage(this, 1);
    if (gameBoard_ && !effectOnShoot_.empty()) gameBoard_->createEffect(this, target, effectOnShoot_);
}

void Unit::applyTimedDamage(float dt) {
    // The shield scales these doses as it does hits; no attacker is known here, so no rage counts
    // and the board's damage and kill calls are not made.
    float damage = effect_.computeExtendedDamage(dt) * shieldRate_;
    // No dose, no change: health observers are not told of a change of nothing every frame.
    if (damage == 0) return;
    setCurrentHealth(currentHealth_ - damage);
    on_damage(damage);
}

void Unit::applyDamageExtended(float dt) {
    // Same order as in `update`: the effect counts down first, so both ways give the same doses
    // for the same frames.
    effect_.update(dt);
    applyTimedDamage(dt);
}

void Unit::applyVelocityRate(float) {
    mover_.setVelocityRate(effect_.computeMoveVelocityRate());
    // Starts from the default velocity, not the current one, so a slowdown does not compound from
    // frame to frame.
    mover_.setVelocity(mover_.getDefaultVelocity());
}

// Fires one shot at `target` with a borrowed effect, then gives the unit its own targets and
// effect back. `direct` deals the damage at once; otherwise the shot goes through `on_shoot`, with
// its events, bullets and traps.
void Unit::forceShoot(Unit* target, const mlEffect& effect, bool direct) {
    IntrusivePtr<Unit> keep(target);
    // The held targets wait in a buffer kept between shots, so a shot does not allocate.
    Targets savedTargets;
    // After the two swaps `savedTargets` holds the real targets and `targets_` the spare buffer.
    // The swaps after the shot undo this and put the emptied buffer back. A forced shot inside
    // another finds no spare buffer and still works, at the cost of an allocation.
    savedTargets.swap(forcedTargets_);
    savedTargets.swap(targets_);
    targets_.clear();
    targets_.push_back(IntrusivePtr<Unit>(target));
    mlEffect savedEffect = effect_;
    effect_.copyFrom(effect);
    // Bullets of this shot land after the effect is given back: they keep the borrowed one.
    borrowedEffect_ = &effect;
    if (direct)
        applyDamageToTarget(target);
    else
        on_shoot(0);
    // Points at the caller's object, so it must not outlast this call.
    borrowedEffect_ = nullptr;
    // The old list returns whole, so changes the shot made to `targets_` are dropped.
    targets_.swap(savedTargets);
    savedTargets.clear();
    forcedTargets_.swap(savedTargets);
    effect_.copyFrom(savedEffect);
}

// --- skills

void Unit::skillActivated(UnitSkill* skill) {
    auto* counter = dynamic_cast<UnitSkillCounter*>(skill);
    // Only counter skills change the rates; for other kinds the call does nothing.
    if (!counter) return;
    if (counter->getType() == "shield") {
        // Set before the event runs, so a hit dealt from within the event list already meets the
        // shield.
        shieldRate_ = counter->getValue();
        runUnitEvent(kSkillActivatedShield);
    } else if (counter->getType() == "rage") {
        rageRate_ = counter->getValue();
        runUnitEvent(kSkillActivatedRage);
    }
}

void Unit::skillDeactivated(UnitSkill* skill) {
    auto* counter = dynamic_cast<UnitSkillCounter*>(skill);
    if (!counter) return;
    if (counter->getType() == "shield") {
        // 1 is the neutral factor: damage passes unchanged.
        shieldRate_ = 1;
        runUnitEvent(kSkillDeactivatedShield);
    } else if (counter->getType() == "rage") {
        rageRate_ = 1;
        runUnitEvent(kSkillDeactivatedRage);
    }
}

void Unit::addSkill(IntrusivePtr<UnitSkill> skill) {
    // Drops the null that `loadXmlSkill` gives for an element it does not know.
    if (skill) skills_.push_back(std::move(skill));
}

void Unit::removeSkill(UnitSkill* skill) {
    auto it = std::find_if(skills_.begin(), skills_.end(),
                           [skill](const auto& held) { return held.get() == skill; });
    // The list lets go of the skill here, which may be its last reference; `applyDamage` holds its
    // own while a skill runs.
    if (it != skills_.end()) skills_.erase(it);
}

// --- definition

void Unit::load(const pugi::xml_node& element) {
    NodeExt::load(element);
    // Activation hooks run again with the loaded parameters.
    if (int state = current_state_id()) start(state);
}

bool Unit::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag == "machine_unit") {
        // The tags handled here belong to the unit; any other goes on to the node, whose answer
        // tells whether it was known.
        MachineExt::load(element);
    } else if (tag == "effects") {
        effect_.load(element);
    } else if (tag == "mover") {
        mover_.load(element);
    } else if (tag == "extraproperties") {
        loadExtra(element);
    } else if (tag == "skills") {
        loadXmlSkills(element);
    } else {
        return NodeExt::loadXmlEntity(tag, element);
    }
    return true;
}

void Unit::loadXmlSkills(const pugi::xml_node& element) {
    for (auto child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        addSkill(loadXmlSkill(child));
    }
}

IntrusivePtr<UnitSkill> Unit::loadXmlSkill(const pugi::xml_node& element) {
    std::string_view name = element.name();
    if (name == "skillcounter") return UnitSkillCounter::create(element, this);
    if (name == "rateparameter") return UnitSkillRateParameter::create(element, this);
    if (name == "medic") return UnitSkillMedic::create(element, this);
    if (name == "runeventsbytime") return UnitSkillRunTasksByTime::create(element, this);
    if (name == "sniper") return UnitSniper::create(element, this);
    // An unknown element gives no skill and does not stop the rest of the definition from loading.
    return nullptr;
}

void Unit::loadExtra(const pugi::xml_node& element) {
    // pugixml reads a missing attribute as an empty string, so numbers with a fallback need the
    // test for presence.
    auto floatOr = [&element](const char* name, float fallback) {
        pugi::xml_attribute attribute = element.attribute(name);
        return attribute ? strToFloat(attribute.value()) : fallback;
    };
    extra_.positionElectro = strToPoint(element.attribute("electro_pos").value());
    extra_.sizeElectro = element.attribute("electro_size").value();
    extra_.scaleElectro = floatOr("electro_scale", 1);
    extra_.positionFire = strToPoint(element.attribute("fire_pos").value());
    extra_.scaleFire = floatOr("fire_scale", 1);
    extra_.positionFreezing = strToPoint(element.attribute("freezing_pos").value());
    extra_.scaleFreezing = floatOr("freezing_scale", 0.5f);
}

// Entries are parted by "|" and their fields by ",": angle, rotation, offset. "90,45" sets angle
// 90 and rotation 45 and leaves the offset at its default. The angle is the key, so a later entry
// for the same angle replaces the earlier one. `launchBullets` looks entries up by the unit's
// facing.
void Unit::readBulletParams(const std::string& text) {
    for (std::string_view entry : splitViews(text, "|")) {
        std::vector<std::string_view> parts = splitViews(entry, ",");
        BulletParams params;
        if (parts.size() > 0) params.angle = static_cast<float>(strToInt(parts[0]));
        if (parts.size() > 1) params.rotation = static_cast<float>(strToInt(parts[1]));
        if (parts.size() > 2) params.offset = strToPoint(parts[2]);
        bulletParams_[params.angle] = params;
    }
}

void Unit::readHealthStates(const std::string& text) {
    for (std::string_view value : splitViews(text, ",")) healthStates_.push_back(strToFloat(value));
    // `updateHealthState` walks from the highest threshold down and stops at the first that does
    // not match, so it needs this order whatever the text's order is.
    std::sort(healthStates_.begin(), healthStates_.end(), std::greater<float>());
}

bool Unit::setProperty(const std::string& name, const std::string& value) {
    if (name == "radius") {
        radius_ = strToFloat(value);
    } else if (name == "health") {
        // Sets the fields directly, so neither the observers nor the indicator hear of it; the
        // unit starts at full health.
        defaultHealth_ = health_ = currentHealth_ = strToFloat(value);
    } else if (name == "velocity") {
        float velocity = strToFloat(value);
        mover_.setVelocity(velocity);
        // Kept as the default too, because `applyVelocityRate` sets the velocity from it again.
        mover_.setDefaultVelocity(velocity);
    } else if (name == "unittype") {
        type_ = strToUnitType(value);
    } else if (name == "effect_on_shoot") {
        effectOnShoot_ = value;
    } else if (name == "maxlevel") {
        maxLevel_ = static_cast<unsigned>(strToInt(value));
    } else if (name == "damagebysector") {
        damageBySector_ = strToBool(value);
    } else if (name == "sectorangle") {
        damageBySectorAngle_ = strToFloat(value);
    } else if (name == "maxtargets") {
        maxTargets_ = strToInt(value);
    } else if (name == "unitlayer") {
        unitLayer_ = value.empty() ? kUnitLayerAny : strToUnitLayer(value);
    } else if (name == "sound_onmove") {
        soundMove_ = value;
    } else if (name == "lifecost") {
        lifeCost_ = strToInt(value);
    } else if (name == "allowtargets") {
        // Emptied first, so a new value replaces the old layers; the listed ones are then joined
        // as bits, earth (1) and sea (4) giving 5.
        allowTargets_ = 0;
        for (std::string_view layer : splitViews(value, ",")) allowTargets_ |= strToUnitLayer(layer);
    } else if (name == "additionalzorder") {
        additionalZOrder_ = strToInt(value);
    } else if (name == "exp") {
        exp_ = strToFloat(value);
    } else if (name == "bullet") {
        bulletName_ = value;
    } else if (name == "bullet_params") {
        readBulletParams(value);
    } else if (name == "linetrap") {
        trapName_ = value;
    } else if (name == "linetrap_segment_size") {
        trapSegmentSize_ = strToFloat(value);
    } else if (name == "velocityRate") {
        effect_.velocityRate = strToFloat(value);
    } else if (name == "velocityTime") {
        effect_.velocityTime = strToFloat(value);
    } else if (name == "damage") {
        effect_.damage = strToFloat(value);
    } else if (name == "allowmenu") {
        params.set("showmenu", value);
    } else if (name == "turnonattack") {
        turnOnAttack_ = strToBool(value);
    } else if (name == "healthstates") {
        readHealthStates(value);
    } else if (name == "extraTargetType") {
        extraTargetType_ = strToUnitType(value);
    } else {
        return NodeExt::setProperty(name, value);
    }
    return true;
}

// Makes a menu action out of a text such as "push_event:name", where the rest after the prefix
// names an event of the machine. Another prefix or an unknown event gives an empty callback, so
// the caller has to test the result. The callback keeps a plain pointer to the unit and must not
// be called after the unit is gone.
MenuCallback Unit::get_callback_by_description(const std::string& description) {
    std::string_view text = description;
    if (!text.starts_with(kPushEventPrefix)) return MenuCallback();
    FiniteState::Event& event = this->event(text.substr(std::string_view(kPushEventPrefix).size()));
    if (isPlaceholder(event)) return MenuCallback();
    int id = event.get_name();
    // Pushed only: the unit's next update applies it.
    return [this, id](eng::Ref*) { push_event(id); };
}

bool Unit::runUnitEvent(const std::string& name) {
    auto it = events.find(name);
    // Having no list for a name is normal: the hooks below ask for many names and ignore this
    // answer.
    if (it == events.end()) return false;
    if (eventNesting_ >= kMaxEventNesting) {
        log_once("event list runs itself, stopped: [%s]", name);
        // Still true, since the name does have a list; it is just not run again.
        return true;
    }
    // In place, no copy (this runs on every shot and every death). A unit's lists are
    // complete once its definition is loaded; events only ever append to a list, which
    // keeps the walk valid. Each event is held while it runs.
    IntrusivePtr<Unit> self(this);
    // Counts runs of any list on this unit, so two lists that run each other reach the limit as
    // surely as one that runs itself.
    ++eventNesting_;
    const EventsList& list = it->second;
    for (auto event = list.begin(); event != list.end();) {
        IntrusivePtr<EventBase> running = *event;
        ++event;
        running->execute(this);
    }
    --eventNesting_;
    return true;
}

// --- machine hooks

void Unit::on_shoot(unsigned index) {
    if (!events.empty()) {
        // Taken once, so the names below agree even if an event turns the unit in between.
        std::string angle = intToStr(lastDirection_);
        // Shot 1 at facing 90 runs on_shoot, on_shoot1, on_shoot1_byangle90 and
        // on_shoot_byangle90, in this order. The name is built afresh before each run, because an
        // event that makes the unit shoot again overwrites the shared buffer.
        eventName_.assign("on_shoot");
        runUnitEvent(eventName_);
        eventName_.assign("on_shoot").append(intToStr(index));
        runUnitEvent(eventName_);
        eventName_.assign("on_shoot").append(intToStr(index)).append("_byangle").append(angle);
        runUnitEvent(eventName_);
        eventName_.assign("on_shoot_byangle").append(angle);
        runUnitEvent(eventName_);
    }
    // A unit with a bullet or a trap hits through them when they arrive, never directly.
    if (launchBullets(*this, borrowedEffect_) || layLineTraps(*this)) return;
    // A sector hits everything in front once per shot, however many targets there are.
    if (damageBySector_) {
        applyDamageToTarget(nullptr);
        return;
    }
    // The size is read anew on each turn and the target is held, as a hit may change the list.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        IntrusivePtr<Unit> target = targets_[i];
        applyDamageToTarget(target.get());
    }
}

void Unit::on_sleep(float) {
    runUnitEvent("on_sleep");
}

void Unit::on_cocking(float) {
    runUnitEvent("on_cocking");
}

void Unit::on_relaxation(float) {
    runUnitEvent("on_relaxation");
}

void Unit::on_readyfire(float) {
    runUnitEvent("on_readyfire");
}

void Unit::on_charging(float) {
    runUnitEvent("on_charging");
}

void Unit::on_enter() {
    runUnitEvent("on_enter");
}

void Unit::on_waittarget(float) {
    // The random angle picks among the lists named after angles; one the definition lacks is
    // passed over.
    float angle = mover_.getRandomAngle();
    runUnitEvent("on_waittarget");
    runUnitEvent("on_waittarget_" + floatToStr(angle));
    MachineUnit::move();
}

void Unit::on_die() {
    push_event(kEventNoTarget);
    runUnitEvent("on_die");
    // Brings a unit that dies by other means than damage to zero as well, so it is no longer an
    // available target and its indicator hides.
    setCurrentHealth(0);
    stopMoveSound();
}

void Unit::on_die_finish() {
    runUnitEvent("on_die_finish");
    // Comes last, because the board may let the unit go.
    if (gameBoard_) gameBoard_->death(this);
}

void Unit::on_move() {
    // With no route there is nowhere to go: the machine is stopped before any move event or sound
    // begins.
    if (mover_.getRoute().empty()) {
        MachineUnit::stop();
        return;
    }
    // No facing equals -1, so the next `on_mover` runs the rotate event even if the unit still
    // looks the same way.
    lastDirection_ = -1;
    if (currentHealth_ > 0) runUnitEvent("on_move");
    moveFinished_ = false;
    // -1 means that no loop is playing. A second loop would overwrite the first one's id, and that
    // one could no longer be stopped.
    if (!soundMove_.empty() && moveSoundId_ == -1)
        moveSoundId_ = AudioEngine::shared().playEffect(soundMove_, true);
}

void Unit::on_stop() {
    if (currentHealth_ > 0) runUnitEvent("on_stop");
    stopMoveSound();
    lastDirection_ = -1;
}

void Unit::move_update(float dt) {
    mover_.update(dt);
}

void Unit::stop_update(float) {}

void Unit::on_mover(const eng::Vec2& position, const eng::Vec2&) {
    setPosition(position);
    int angle = static_cast<int>(mover_.getCurrentAngle());
    // A creep brought to a halt does not turn. Its last direction stays too, so the rotate event
    // follows once it moves again.
    if (angle != lastDirection_ && (type_ != kUnitTypeCreep || mover_.getVelocity() > 0)) {
        lastDirection_ = angle;
        runUnitEvent("on_rotate" + intToStr(angle));
    }
    // A unit at y 200 gets -200 and one at y 350 gets -350, so the lower one has the higher order.
    // Units on the sky layer alone share 9000 instead of sorting by y; one that has other layer
    // bits as well is sorted by y.
    float base = unitLayer_ == kUnitLayerSky ? 9000.0f : -position.y;
    setLocalZOrder(static_cast<int>(base) + additionalZOrder_);
}

void Unit::on_movefinish() {
    MachineUnit::stop();
    // Stays set until `on_move` starts the next walk.
    moveFinished_ = true;
}

void Unit::stopMoveSound() {
    if (moveSoundId_ == -1) return;
    // The engine may not exist, for instance when a unit is destroyed late; then just the id is
    // forgotten.
    if (AudioEngine* audio = AudioEngine::existing()) audio->stopEffect(moveSoundId_);
    moveSoundId_ = -1;
}
