#pragma once
// Passive skills: small behaviours a unit definition attaches to its unit (child element
// `skills`), updated every frame by the board.
//
// A skill that is executing takes its unit over: the unit neither moves nor shoots and its
// other skills pause until it is done.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ref.h"
#include "markup/event_base.h"
#include "markup/intrusive_ptr.h"

class Unit;

// One frame of the unit's passive skills, as the board runs them: none in the death state;
// while one is executing only the executing ones run, whatever their state filter (a skill
// that stopped its unit must be able to let it go again); otherwise each in definition
// order when its state filter passes. True when one was executing at the start.
bool updatePassiveSkills(Unit* unit, float dt);
// The same rule over another list of the unit's skills (a hero's active skills); built for
// UnitSkill and UnitActiveSkill.
template <class S>
bool updateSkillList(Unit* unit, const std::vector<IntrusivePtr<S>>& skills, float dt);

class UnitSkill : public eng::Ref {
public:
    ~UnitSkill() override;
    // Keeps the unit and reads "onlystate", "unitskill" and "unitskilllevel"; false
    // without a unit.
    virtual bool init(const pugi::xml_node& node, Unit* unit);
    virtual void update(float dt, Unit* unit) = 0;
    // Every hit the unit takes, also hits of 0.
    virtual void onDamage(float damage) {}
    // True while the skill holds its unit.
    virtual bool execution() const { return false; }
    // The state name in which the skill is updated; empty: every state.
    virtual const std::string& getOnlyState() const { return onlyState_; }
    // The hero skill slot this skill belongs to (decimal text); empty: always kept.
    virtual const std::string& getNeedUnitSkill() const { return needUnitSkill_; }
    virtual int getNeedUnitSkillLevel() const { return needUnitSkillLevel_; }

    Unit* getUnit() const { return unit_; }

protected:
    // The events built from the children of `node`'s child `child`, in order; children
    // that give no event are skipped.
    static void loadEvents(const pugi::xml_node& node, const char* child, EventsList& out);
    // State names separated by commas.
    static std::vector<std::string> readStates(const char* text);
    // True when the list is empty or holds the name of the unit's current state.
    static bool inStates(const std::vector<std::string>& states, Unit* unit);

    Unit* unit_ = nullptr;
    std::string onlyState_;
    std::string needUnitSkill_;
    int needUnitSkillLevel_ = 0;
};

// Switches a shield or rage on after so many hits or seconds, and off again after so many
// hits or seconds while on. Each counter counts only when its attribute is present.
//
//   <skillcounter damage="5" timeactive="3" skilltype="shield" skillvalue="0.5"/>
class UnitSkillCounter : public UnitSkill {
public:
    static IntrusivePtr<UnitSkillCounter> create(const pugi::xml_node& node, Unit* unit);
    bool init(const pugi::xml_node& node, Unit* unit) override;
    void update(float dt, Unit* unit) override;
    void onDamage(float damage) override;
    virtual float getValue() const { return value_; }
    virtual const std::string& getType() const { return type_; }
    bool isActive() const { return active_; }

private:
    struct Counter {
        bool enabled = false;
        float initial = 0;
        float current = 0;
        void reset() { current = initial; }
    };
    // Counts one step off; true when the counter ran out (it then starts over).
    static bool countDown(Counter& counter, float step, bool atZero);
    void execute();
    void executeBack();

    bool active_ = false;
    Counter hits_, hitsActive_, time_, timeActive_;
    float value_ = 0;
    std::string type_;
};

// A multiplier of one of the unit's own parameters, applied once when a hero is built.
class UnitSkillRateParameter : public UnitSkill {
public:
    static IntrusivePtr<UnitSkillRateParameter> create(const pugi::xml_node& node, Unit* unit);
    bool init(const pugi::xml_node& node, Unit* unit) override;
    void update(float dt, Unit* unit) override {}
    virtual float getRate() const { return rate_; }
    virtual const std::string& getParameter() const { return parameter_; }

private:
    float rate_ = 1;
    std::string parameter_;
};

// The common part of the skills that run event lists (timed events, active skills): the
// lists, the execution count (negative: unlimited), the state filter and the stop phase
// that executes on its first frame and stops after `stopduration` seconds.
class UnitSkillEvents : public UnitSkill {
public:
    bool init(const pugi::xml_node& node, Unit* unit) override;
    int getCount() const { return count_; }

protected:
    // With `stopunit`: the stop phase; without: execute and stop in one frame.
    void runPhase(float dt, Unit* unit);
    virtual void execute(Unit* unit) = 0;
    virtual void stop(Unit* unit) = 0;
    // Counts one execution off; false once the count has run out.
    bool takeCount();

    float timer_ = 0;
    float elapsed_ = 0;
    bool stopUnit_ = false;
    bool waitExecution_ = true;
    float stopDuration_ = 0;
    int count_ = -1;
    EventsList events_;
    EventsList eventsOnStop_;
    std::vector<std::string> onlyStates_;
};
