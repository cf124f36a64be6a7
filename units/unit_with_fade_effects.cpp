/*
 * Colours a unit by the elements acting on it. After the base update, each frame picks the element
 * to show, advances that element's phase, turns the phase into a colour and applies it. The fire
 * phase links one frame to the next: the value `pulse` leaves behind tells `chooseShownElement`
 * whether fire keeps its turn.
 */
#include "units/unit_with_fade_effects.h"

#include <algorithm>

#include "markup/values.h"

bool UnitWithFadeEffects::init(UnitBoard* board, const std::string& folder, const std::string& file) {
    if (!Unit::init(board, folder, file)) return false;
    setCascadeColorEnabled(true);
    return true;
}

// A default applies only when the property is given with an empty value; a colour never set stays
// black.
bool UnitWithFadeEffects::setProperty(const std::string& name, const std::string& value) {
    if (name == "color_fire")
        fireColor_ = strToColor3B(value.empty() ? "FF0000" : value);
    else if (name == "color_ice")
        iceColor_ = strToColor3B(value.empty() ? "00FFFF" : value);
    else if (name == "color_electro")
        electroColor_ = strToColor3B(value.empty() ? "FFFF00" : value);
    else
        return Unit::setProperty(name, value);
    return true;
}

void UnitWithFadeEffects::update(float dt) {
    Unit::update(dt);
    const mlEffect& effect = getEffect();
    // Phases and shown flags are not reset here, so a later effect resumes its pulse where the
    // last one stopped.
    if (effect.fireTimeLeft <= 0 && effect.iceTimeLeft <= 0 && effect.electroTimeLeft <= 0) {
        tint(eng::Color3B::white());
        return;
    }
    chooseShownElement();
    // Stays white when time is left but no element is shown, as when its resist value is not
    // exactly 1.
    eng::Color3B color = eng::Color3B::white();
    if (fireShown_)
        color = pulse(firePhase_, fireColor_, dt, true);
    else if (iceShown_)
        color = pulse(icePhase_, iceColor_, dt, false);
    else if (electroShown_)
        color = pulse(electroPhase_, electroColor_, dt, false);
    tint(color);
}

void UnitWithFadeEffects::tint(const eng::Color3B& color) {
    if (getColor() != color) setColor(color);
}

void UnitWithFadeEffects::chooseShownElement() {
    const mlEffect& effect = getEffect();
    // Units that resist an element are never tinted by it.
    bool fire = effect.fireTotal > 0 && effect.fireResist == 1;
    bool ice = effect.iceTotal > 0 && effect.iceResist == 1;
    bool electro = effect.electroTotal > 0 && effect.electroResist == 1;
    int count = int(fire) + int(ice) + int(electro);
    // With no rival there are no turns to take, so the flags mirror the element and its pulse
    // repeats.
    if (count <= 1) {
        fireShown_ = fire;
        iceShown_ = ice;
        electroShown_ = electro;
        return;
    }
    if (fire) {
        if (firePhase_ < 1) {
            fireShown_ = true;
            iceShown_ = electroShown_ = false;
        } else if (fireShown_ && firePhase_ > 1) {
            fireShown_ = false;
        }
    }
    if (ice && !fireShown_) {
        if (icePhase_ < 1) {
            iceShown_ = true;
            electroShown_ = false;
        } else if (iceShown_ && icePhase_ > 1) {
            iceShown_ = false;
        }
    }
    if (electro && !fireShown_ && !iceShown_) {
        if (electroPhase_ < 1)
            electroShown_ = true;
        else if (electroShown_ && electroPhase_ > 1)
            electroShown_ = false;
    }
}

eng::Color3B UnitWithFadeEffects::pulse(float& phase, eng::Color3B color, float dt, bool fire) const {
    if (fire) {
        // Wrapping before the step lets a value past 1 last until the next frame's choice: 0.99
        // plus 0.02 stays 1.01, which ends fire's turn when elements compete.
        if (phase > 1) phase -= 1;
        phase += dt;
    } else {
        phase += dt;
        if (phase > 1) phase -= 1;
    }
    // A triangle from 0 up to 1 and back within one second. The fire phase may stand past
    // 1 for a frame, which would fold below 0 and wrap the channels: it is kept in range.
    float t = 2 * phase;
    // Folds the second half back: phase 0.75 gives 1.5, then 0.5, the same as phase 0.25.
    if (t > 1) t = 2 - t;
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](uint8_t c) {
        // Blends from 255 at t = 0 to the channel's own value at t = 1; a channel of 0 at t = 0.5
        // gives 127.
        float value = 1 + (c / 255.0f - 1) * t;
        return static_cast<uint8_t>(value * 255);
    };
    return eng::Color3B{channel(color.r), channel(color.g), channel(color.b)};
}
