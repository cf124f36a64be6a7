#pragma once
// Every creep: a unit that tints itself while it burns, freezes or is electrified.
//
// Each element pulses between white and its colour once a second; units that resist an
// element are never tinted by it, and the tint clears as soon as no element has time left.
// With several elements at once, fire shows until its pulse has run, then ice, then
// electro.
#include "units/unit.h"

class UnitWithFadeEffects : public Unit {
public:
    static IntrusivePtr<UnitWithFadeEffects> create(UnitBoard* board, const std::string& folder,
                                                    const std::string& file) {
        return createUnit<UnitWithFadeEffects>(board, folder, file);
    }

    bool init(UnitBoard* board, const std::string& folder, const std::string& file);
    // "color_fire", "color_ice", "color_electro" (an empty value gives the default colour);
    // others go to the unit.
    bool setProperty(const std::string& name, const std::string& value) override;
    using Unit::setProperty;
    void update(float dt) override;

    eng::Color3B getFireColor() const { return fireColor_; }
    eng::Color3B getIceColor() const { return iceColor_; }
    eng::Color3B getElectroColor() const { return electroColor_; }

private:
    // Sets the tint only when it changes: setting it walks the unit's whole node tree, and an
    // untinted creep would pay that walk every frame.
    void tint(const eng::Color3B& color);

    void chooseShownElement();
    eng::Color3B pulse(float& phase, eng::Color3B color, float dt, bool fire) const;

    float icePhase_ = 0, firePhase_ = 0, electroPhase_ = 0;
    bool fireShown_ = false, iceShown_ = false, electroShown_ = false;
    eng::Color3B fireColor_ = eng::Color3B::black();
    eng::Color3B iceColor_ = eng::Color3B::black();
    eng::Color3B electroColor_ = eng::Color3B::black();
};
