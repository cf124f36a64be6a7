#pragma once
// Marks: an electric crackle, flames or a block of ice that cling to a unit while it
// suffers the element, and go by themselves when it is over.
//
// Each kind keeps the set of units that carry one, so a unit carries at most one mark of
// each kind however often it is hit. Units are known by their object number, which no
// later unit reuses: a unit born where a marked one lay starts unmarked. A mark that is
// not made (its unit no longer suffers the element) takes no place in the set, and the
// place is given back as soon as the mark leaves, not when the last holder lets it go.
//
// Per frame a mark leaves when `checkClean()` says so (its unit left the scene, has no
// health left, or no longer suffers the element); otherwise it follows its unit.
#include <cstdint>

#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "units/effect_frames.h"

class Unit;

class ShootsEffectsElectro : public eng::Sprite, public LiveInstances<ShootsEffectsElectro> {
public:
    // The crackle's art: 0 large ("tank"), 1 small ("man").
    enum Size { kLarge = 0, kSmall = 1 };

    // Null when the unit already crackles, or does not (or no longer) suffer electro.
    static IntrusivePtr<ShootsEffectsElectro> create(Unit* target, eng::Vec2 offset, Size size, float scale);
    // True while the unit carries an electro mark.
    static bool isMarked(const Unit* target);
    // Every live mark, flames and ice blocks included; each of those kinds also counts its own.
    static int liveCount() { return LiveInstances<ShootsEffectsElectro>::liveCount(); }

    ShootsEffectsElectro();
    ~ShootsEffectsElectro() override;

    // Binds the unit, places the mark at its position + offset; false (no mark) when the
    // unit carries a mark of this kind already or `checkClean()` holds.
    bool init(Unit* target, eng::Vec2 offset, Size size, float scale);
    virtual void initWithAnimation(Size size);
    virtual bool checkClean() const;
    void update(float dt) override;

    Unit* getTarget() const { return target_.get(); }
    const eng::Vec2& getOffset() const { return offset_; }

protected:
    // The kinds with a set of their own.
    enum class Kind { kElectro, kFire, kFreezing };
    explicit ShootsEffectsElectro(Kind kind);

    // Whether the unit is off the scene or has no health left.
    bool targetGone() const;
    // The z order the mark takes each frame; electro keeps its own.
    virtual void followZOrder() {}
    // Called once when the mark goes, by leaving or with its destruction.
    virtual void onLeave() {}
    // Gives the set's place back and lets the unit go; once. A kind with an `onLeave` calls
    // it from its own destructor too, while its part of the object still stands.
    void leave();

    IntrusivePtr<Unit> target_;
    eng::Vec2 offset_;

private:
    Kind kind_;
    bool registered_ = false;
};

// Flames at the unit's feet, drawn just behind it.
class ShootsEffectsFire : public ShootsEffectsElectro, public LiveInstances<ShootsEffectsFire> {
public:
    // Null when the unit already burns, or does not (or no longer) burn.
    static IntrusivePtr<ShootsEffectsFire> create(Unit* target, eng::Vec2 offset, float scale);
    static bool isMarked(const Unit* target);
    static int liveCount() { return LiveInstances<ShootsEffectsFire>::liveCount(); }

    ShootsEffectsFire();
    void initWithAnimation(Size size) override;
    bool checkClean() const override;

protected:
    void followZOrder() override;
};

// A block of ice around a slowed unit. While it stands, the unit's child "skin" is hidden
// (when asked) and its child "freezing_skin" shown; both come back when the block goes.
class ShootsEffectsFreezing : public ShootsEffectsElectro, public LiveInstances<ShootsEffectsFreezing> {
public:
    // Null when the unit already carries a block, or is not (or no longer) slowed.
    static IntrusivePtr<ShootsEffectsFreezing> create(Unit* target, eng::Vec2 offset, float scale,
                                                      int zOffset, bool hideUnit, eng::Vec2 centre);
    static bool isMarked(const Unit* target);
    static int liveCount() { return LiveInstances<ShootsEffectsFreezing>::liveCount(); }

    ShootsEffectsFreezing();
    ~ShootsEffectsFreezing() override;
    bool init(Unit* target, eng::Vec2 offset, float scale, int zOffset, bool hideUnit, eng::Vec2 centre);
    void initWithAnimation(Size size) override;
    bool checkClean() const override;
    int getZOffset() const { return zOffset_; }

protected:
    void followZOrder() override;
    void onLeave() override;

private:
    void showSkin(bool frozen);
    int zOffset_ = 2;
    bool hideUnit_ = true;
    bool skinChanged_ = false;
    eng::Vec2 centre_{0.5f, 0};
};
