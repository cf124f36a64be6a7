/*
 * Runs marks that cling to a unit: the base class drives their life, and the fire and freezing
 * classes override the hooks for art, end condition, z order and leaving. init enters the unit's
 * object number in the set of the mark's kind, update either follows the unit or ends the mark,
 * and leave undoes the entry, called from update or from a destructor. The sets are static state
 * shared by all marks, and isMarked answers from them alone.
 */
#include "units/shoots_effects_electro.h"

#include <unordered_set>

#include "engine/action.h"
#include "units/unit.h"

namespace {
// An element below this counts as none.
constexpr float kNone = 0.001f;
// Resistance above this makes a unit immune to the element.
constexpr float kImmune = 1.01f;
constexpr int kMarkZOrder = 9999;

// The units carrying a mark, by kind, keyed by object number. Left to the system at exit:
// a mark destroyed late in the exit still finds its set.
std::unordered_set<uint64_t>& marked(int kind) {
    // One set for each value of Kind, which is used as the index; a further kind needs a larger
    // array.
    static auto* sets = new std::unordered_set<uint64_t>[3];
    return sets[kind];
}
}  // namespace

// --- electro

IntrusivePtr<ShootsEffectsElectro> ShootsEffectsElectro::create(Unit* target, eng::Vec2 offset, Size size,
                                                                float scale) {
    return createAndInit<ShootsEffectsElectro>(target, offset, size, scale);
}

bool ShootsEffectsElectro::isMarked(const Unit* target) {
    return target && marked(int(Kind::kElectro)).count(target->objectId()) != 0;
}

ShootsEffectsElectro::ShootsEffectsElectro() : ShootsEffectsElectro(Kind::kElectro) {}

ShootsEffectsElectro::ShootsEffectsElectro(Kind kind) : kind_(kind) {}

// Covers a mark destroyed before an update ended it, for example together with its parent node.
// After an earlier leave it does nothing.
ShootsEffectsElectro::~ShootsEffectsElectro() {
    leave();
}

bool ShootsEffectsElectro::init(Unit* target, eng::Vec2 offset, Size size, float scale) {
    if (!target || marked(int(kind_)).count(target->objectId())) return false;
    // Bound before checkClean, which reads the unit through target_. The virtual calls from here
    // on reach the derived class, because init runs after construction.
    target_ = target;
    offset_ = offset;
    setPosition(target->getPosition() + offset);
    // A mark that is not made takes no place in the set, so the unit may get one later.
    if (checkClean()) {
        target_.reset();
        return false;
    }
    marked(int(kind_)).insert(target->objectId());
    // Only a registered mark may erase the entry. A mark refused because the unit already has one
    // is destroyed as well, and without this flag it would free the place of the mark that stays.
    registered_ = true;
    initWithAnimation(size);
    setLocalZOrder(kMarkZOrder);
    setScale(scale);
    scheduleUpdate();
    return true;
}

void ShootsEffectsElectro::initWithAnimation(Size size) {
    std::string prefix = std::string("electro::electro_") + (size == kLarge ? "tank" : "man") + "_";
    if (auto frames = EffectFrames::create(0.1f, effectFrames(prefix, 1, 4, 4)))
        runAction(eng::RepeatForever::create(frames));
}

bool ShootsEffectsElectro::targetGone() const {
    return !target_ || !target_->getScene() || target_->getCurrentHealth() <= 0;
}

bool ShootsEffectsElectro::checkClean() const {
    if (targetGone()) return true;
    const mlEffect& effect = target_->getEffect();
    // With electroResist 1 and electroTotal 0.5 the mark stays; a resistance of 1.02 or a total of
    // 0 ends it.
    return effect.electroResist > kImmune || effect.electroTotal <= kNone;
}

void ShootsEffectsElectro::update(float) {
    // removeFromParent may drop the last other reference, so this one keeps the object alive until
    // update returns.
    IntrusivePtr<ShootsEffectsElectro> self(this);
    if (checkClean()) {
        leave();
        removeFromParent();
        return;
    }
    followZOrder();
    setPosition(target_->getPosition() + offset_);
}

void ShootsEffectsElectro::leave() {
    if (!registered_) return;
    // Cleared before onLeave, so a nested call returns at once. onLeave in turn must come before
    // target_ is reset, since the freezing kind restores the unit's skins through it.
    registered_ = false;
    onLeave();
    if (target_) marked(int(kind_)).erase(target_->objectId());
    target_.reset();
}

// --- fire

IntrusivePtr<ShootsEffectsFire> ShootsEffectsFire::create(Unit* target, eng::Vec2 offset, float scale) {
    return createAndInit<ShootsEffectsFire>(target, offset, kLarge, scale);
}

bool ShootsEffectsFire::isMarked(const Unit* target) {
    return target && marked(int(Kind::kFire)).count(target->objectId()) != 0;
}

ShootsEffectsFire::ShootsEffectsFire() : ShootsEffectsElectro(Kind::kFire) {}

// The size plays no part here; create passes kLarge only to fill the parameter.
void ShootsEffectsFire::initWithAnimation(Size) {
    setAnchorPoint(eng::Vec2(0.5f, 0));
    if (auto frames = EffectFrames::create(0.5f, effectFrames("fire2::fire2_", 1, 10, 4)))
        runAction(eng::RepeatForever::create(frames));
}

bool ShootsEffectsFire::checkClean() const {
    if (targetGone()) return true;
    const mlEffect& effect = target_->getEffect();
    return effect.fireResist > kImmune || effect.fireTotal <= kNone;
}

void ShootsEffectsFire::followZOrder() {
    // Replaces the fixed order set by init from the first update on: with the unit at 10 the
    // flames stand at 8.
    setLocalZOrder(target_->getLocalZOrder() - 2);
}

// --- freezing

IntrusivePtr<ShootsEffectsFreezing> ShootsEffectsFreezing::create(Unit* target, eng::Vec2 offset, float scale,
                                                                  int zOffset, bool hideUnit,
                                                                  eng::Vec2 centre) {
    return createAndInit<ShootsEffectsFreezing>(target, offset, scale, zOffset, hideUnit, centre);
}

bool ShootsEffectsFreezing::isMarked(const Unit* target) {
    return target && marked(int(Kind::kFreezing)).count(target->objectId()) != 0;
}

ShootsEffectsFreezing::ShootsEffectsFreezing() : ShootsEffectsElectro(Kind::kFreezing) {}

// By the time the base destructor runs, onLeave resolves to the empty base version, and the unit
// would keep its frozen look.
ShootsEffectsFreezing::~ShootsEffectsFreezing() {
    leave();
}

bool ShootsEffectsFreezing::init(Unit* target, eng::Vec2 offset, float scale, int zOffset, bool hideUnit,
                                 eng::Vec2 centre) {
    // Stored before the base init, which calls initWithAnimation and so already reads centre_.
    zOffset_ = zOffset;
    hideUnit_ = hideUnit;
    centre_ = centre;
    if (!ShootsEffectsElectro::init(target, offset, kLarge, scale)) return false;
    // Overrides the fixed order from the base init. Until the first update it is the bare offset;
    // followZOrder then adds the unit's own order.
    setLocalZOrder(zOffset);
    showSkin(true);
    return true;
}

void ShootsEffectsFreezing::initWithAnimation(Size) {
    setTexture("images/effects/ice_block.png");
    setAnchorPoint(centre_);
}

bool ShootsEffectsFreezing::checkClean() const {
    if (targetGone()) return true;
    // The block goes with the slowing time. The test of the unit's own slowing factor (the
    // one it inflicts, 1 unless it slows others) is kept as it was: it never holds for a
    // plain creep.
    const mlEffect& effect = target_->getEffect();
    return effect.velocityRate < kNone || effect.velocityMoveTimeLeft <= kNone;
}

void ShootsEffectsFreezing::followZOrder() {
    setLocalZOrder(target_->getLocalZOrder() + zOffset_);
}

void ShootsEffectsFreezing::onLeave() {
    if (skinChanged_) showSkin(false);
}

void ShootsEffectsFreezing::showSkin(bool frozen) {
    if (!target_) return;
    skinChanged_ = frozen;
    // Either child may be missing. hideUnit_ governs "skin" alone: when it is false, that child is
    // left as it is and "freezing_skin" is still switched.
    if (eng::Node* skin = target_->getChildByName("skin"); skin && hideUnit_) skin->setVisible(!frozen);
    if (eng::Node* frozenSkin = target_->getChildByName("freezing_skin")) frozenSkin->setVisible(frozen);
}
