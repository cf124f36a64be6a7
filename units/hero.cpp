/*
 * Gives the player's fighter its skills, healing and return from death on top of the general unit
 * behaviour. Setup reads the definition first, then `initSkills` drops the skill variants that do
 * not match the slot levels and multiplies the remaining rates into the unit's values. Each frame
 * advances the active skills, and the ordinary unit update runs only when none of them is
 * executing. Full health is always the default health times the unit's rate, and healing, the
 * death countdown and the return all measure against it.
 */
#include "units/hero.h"

#include <algorithm>

#include "markup/values.h"
#include "units/hero_exp.h"

bool Hero::init(UnitBoard* board, const std::string& folder, const std::string& file) {
    add_event(kEventLive).set_string_name("live");
    return Unit::init(board, folder, file);
}

// --- skills

unsigned Hero::slotLevel(const std::vector<unsigned>& levels, const UnitSkill& skill) {
    // With levels 2, 0, 1 a skill asking for slot 2 reads 1.
    int slot = strToInt(skill.getNeedUnitSkill());
    // A slot the hero does not have reads as level 0.
    return slot >= 0 && static_cast<std::size_t>(slot) < levels.size() ? levels[slot] : 0;
}

void Hero::initSkills(const std::vector<unsigned>& skillLevels, int level) {
    auto& progress = HeroExp::shared();
    // The conversion drops the share of the next level already earned: 2.5 becomes level 2.
    if (level == -1) level = static_cast<int>(progress.getLevel(progress.getEXP(getName())));
    setLevel(static_cast<unsigned>(std::max(level, 0)));
    const std::vector<unsigned> stored = progress.skills(getName());
    const std::vector<unsigned>& levels = skillLevels.empty() ? stored : skillLevels;

    // Selects what to erase. The level must match exactly, so a variant for level 2 goes when its
    // slot stands at 3; a skill that names no slot stays.
    auto otherLevel = [](const std::vector<unsigned>& list) {
        return [&list](const auto& skill) {
            return !skill->getNeedUnitSkill().empty() &&
                   slotLevel(list, *skill) != static_cast<unsigned>(skill->getNeedUnitSkillLevel());
        };
    };
    // Erasing comes before the rates, or variants of other levels would be multiplied in as well.
    // The rates change the unit's values in place, so a second call would apply them again.
    std::erase_if(skills_, otherLevel(levels));
    for (const auto& skill : skills_)
        if (auto* rate = dynamic_cast<UnitSkillRateParameter*>(skill.get()))
            applyRateParameter(rate->getParameter(), rate->getRate());
    // Active skills follow the stored levels, whatever was asked for.
    std::erase_if(activeSkills_, otherLevel(stored));
}

void Hero::applyRateParameter(const std::string& parameter, float rate) {
    if (parameter == "health") {
        // Goes through the property as text, straight to the `Unit` version. Names other than the
        // three handled here change nothing.
        Unit::setProperty("health", floatToStr(getHealth() * rate));
    } else if (parameter == "armor") {
        effect_.armor *= rate;
    } else if (parameter == "damage") {
        effect_.damage *= rate;
        effect_.fireRate *= rate;
        effect_.iceRate *= rate;
        effect_.electroRate *= rate;
    }
}

void Hero::removeActiveSkill(UnitActiveSkill* skill) {
    auto it = std::find_if(activeSkills_.begin(), activeSkills_.end(),
                           [skill](const auto& entry) { return entry.get() == skill; });
    // Erasing drops the list's own reference, so a caller that goes on using the skill needs one
    // of its own.
    if (it != activeSkills_.end()) activeSkills_.erase(it);
}

void Hero::loadXmlActiveSkills(const pugi::xml_node& element) {
    for (auto child : element.children()) {
        // Text and comments between the tags are nodes too and are passed over.
        if (child.type() != pugi::node_element) continue;
        if (auto skill = loadXmlActiveSkill(child)) activeSkills_.push_back(std::move(skill));
    }
}

IntrusivePtr<UnitActiveSkill> Hero::loadXmlActiveSkill(const pugi::xml_node& element) {
    if (std::string_view(element.name()) != "createunits") return nullptr;
    return UnitActiveSkill::create(element, this);
}

// --- per frame

void Hero::update(float dt) {
    // Holds a reference so that the hero outlives this call even if a callback lets go of it.
    IntrusivePtr<Unit> self(this);
    // A dead hero's skills wait (the rule returns false in the death state).
    const bool executing = updateSkillList(this, activeSkills_, dt);
    if (current_state_id() == kStateDeath) {
        // Cleared so that a boost running at the time of death does not go on after the return.
        extraRegenerationValue_ = 0;
        extraRegenerationTime_ = 0;
    } else {
        applyExtraRegenaration(dt);
    }
    if (!executing) Unit::update(dt);

    // A skill that starts and ends within one frame is still told, in that order.
    if (executing && !skillsExecuting_) {
        skillsExecuting_ = true;
        skillExecution(true);
    }
    // Asked again because a skill may have ended during this frame's update. The flag covers all
    // skills together, so observers hear the end only when the last one has finished.
    const bool stillExecuting = std::any_of(activeSkills_.begin(), activeSkills_.end(),
                                            [](const auto& skill) { return skill->execution(); });
    if (!stillExecuting && skillsExecuting_) {
        skillsExecuting_ = false;
        skillExecution(false);
    }
}

void Hero::heal(float amount) {
    float full = getDefaultHealth() * getRate();
    // With full health 100 and 95 left, an amount of 10 gives 100.
    float value = std::min(currentHealth_ + amount, full);
    // Full health stays quiet: no observer hears a change that is none.
    if (value > currentHealth_) setCurrentHealth(value);
}

void Hero::applyExtraRegenaration(float dt) {
    // The value is health per second and the time is in seconds. With 20 per second, 0.05 left and
    // a frame of 0.1, the hero gains 1 and both fields end at 0. The frame time must not be
    // negative, since it is the upper bound of the clamp.
    if (extraRegenerationValue_ == 0) return;
    // The last frame adds only for the time that was left.
    heal(extraRegenerationValue_ * std::clamp(extraRegenerationTime_, 0.0f, dt));
    extraRegenerationTime_ = std::max(extraRegenerationTime_ - dt, 0.0f);
    if (extraRegenerationTime_ == 0) extraRegenerationValue_ = 0;
}

void Hero::stop_update(float dt) {
    UnitDesant::stop_update(dt);
    if (regeneration_ > 0) heal(dt * regeneration_);
}

// --- death and return

void Hero::on_die() {
    UnitDesant::on_die();
    muteHealthObservers(true);
    deathTimer_ = 0;
}

void Hero::die_update(float dt) {
    deathTimer_ += dt;
    const float full = getDefaultHealth() * getRate();
    // No duration: the countdown is over at once.
    const float duration = getDeathDuration();
    // With full health 200, a duration of 10 and 2.5 elapsed, 50 is shown. The cap keeps a late
    // frame from passing full.
    const float shown = duration > 0 ? full / duration * std::min(deathTimer_, duration) : full;
    // Opened only for this one push, so that other health changes during death stay unheard.
    muteHealthObservers(false);
    observerHealth_.pushevent(shown + currentHealth_, full);
    muteHealthObservers(true);
}

void Hero::on_die_finish() {
    // Not handed to the board: with its health back, the board returns it to its party.
    runUnitEvent("on_die_finish");
    // Health is restored while the observers are still muted, and they are opened last. The event
    // is only queued here and takes effect when the machine next processes its queue.
    setCurrentHealth(getDefaultHealth() * getRate());
    push_event(kEventLive);
    muteHealthObservers(false);
}

// --- definition

bool Hero::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag != "active_skills") return UnitDesant::loadXmlEntity(tag, element);
    loadXmlActiveSkills(element);
    return true;
}

bool Hero::setProperty(const std::string& name, const std::string& value) {
    if (name == "regeneration")
        regeneration_ = strToFloat(value);
    else if (name == "extraRegenerationValue")
        extraRegenerationValue_ = strToFloat(value);
    else if (name == "extraRegenerationTime")
        extraRegenerationTime_ = strToFloat(value);
    else if (name == "skill")
        skill_ = value;
    else
        return UnitDesant::setProperty(name, value);
    return true;
}
