#pragma once
// The player's own fighter: a paratrooper that walks where the player taps (along the creep
// lanes, never across open ground), regenerates while standing, dies and comes back after
// its death duration, and carries the active skills of its slot levels.
//
// Definition "ini/units/hero/hero<N>.xml" (root type "hero"): the unit's properties plus
// "regeneration", "extraRegenerationValue", "extraRegenerationTime", "skill" (the name of
// its interface skill), and a child `active_skills` whose `createunits` children are its
// active skills. A skill or variant marked for a slot ("unitskill", "unitskilllevel") is
// kept only when that slot has that level. The machine knows one more event, 100 "live",
// pushed when the hero is back.
//
// While dead, the health observers are muted: they hear only the return countdown, the
// share of full health the death duration has run through (the icon fills up), while the
// health itself, its states and the indicator stay at 0.
#include <string>
#include <vector>

#include "markup/observer.h"
#include "units/unit_active_skill.h"
#include "units/unit_desant.h"

class Hero : public UnitDesant {
public:
    enum : int { kEventLive = 100 };
    using ActiveSkills = std::vector<IntrusivePtr<UnitActiveSkill>>;
    using SkillExecutionObserver = ObServer<Hero, void(bool started)>;
    using Route = std::vector<eng::Vec2>;

    static IntrusivePtr<Hero> create(UnitBoard* board, const std::string& folder, const std::string& file) {
        return createUnit<Hero>(board, folder, file);
    }
    // Registers "live" before the definition is read, so it may name transitions on it.
    bool init(UnitBoard* board, const std::string& folder, const std::string& file);

    // Keeps the skills of the slot levels (`skillLevels`, else the stored ones) and applies
    // the parameter rates once; a level of -1 is the stored experience's level.
    void initSkills(const std::vector<unsigned>& skillLevels, int level);
    // Sets off along the lanes toward the point; false, and the hero stays, without a route.
    bool moveTo(const eng::Vec2& target);
    // Told true when an active skill starts and false when it ends.
    void skillExecution(bool started) { observerSkillExecution_.pushevent(started); }
    SkillExecutionObserver& observerSkillExecution() { return observerSkillExecution_; }

    const ActiveSkills& getActiveSkills() const { return activeSkills_; }
    // Removes the first entry holding the skill; the rest keep their order.
    void removeActiveSkill(UnitActiveSkill* skill);
    virtual const std::string& getSkill() const { return skill_; }
    float getRegeneration() const { return regeneration_; }
    float getExtraRegenerationValue() const { return extraRegenerationValue_; }
    float getExtraRegenerationTime() const { return extraRegenerationTime_; }
    void setExtraRegeneration(float value, float time) {
        extraRegenerationValue_ = value;
        extraRegenerationTime_ = time;
    }

    // --- routes over the lanes (the main polylines of the creep routes)
    // The main lane's points from the one nearest to `from` toward the one nearest to `to`,
    // without the latter (or that one point when they are the same), appended to `out`; nothing
    // unless `from` lies within 200 (`loose`) or 50 of the lane and `to` within 50.
    static void checkRoute(const TripleRoute& lane, const eng::Vec2& from, const eng::Vec2& to, Route& out,
                           bool loose);
    // Along the first lane that leads from `from` toward `target`; empty when none does.
    static Route findOneRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& from,
                              const eng::Vec2& target);
    // Over two lanes: the shortest (sum of squared steps) of the paths that start on a lane
    // near `from` and end on one near `target`; the first of equal ones. Empty when none.
    static Route findTwoRoute(const std::vector<TripleRoute>& routes, const eng::Vec2& from,
                              const eng::Vec2& target);
    // Appends the target, drops leading points behind `from` (more than 90 degrees off the
    // way on) and puts `from` in front.
    static void finalizateRoute(const eng::Vec2& from, const eng::Vec2& target, Route& route);

    // --- unit
    void update(float dt) override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    using UnitDesant::setProperty;
    bool setProperty(const std::string& name, const std::string& value) override;
    void on_die() override;
    void on_die_finish() override;
    void die_update(float dt) override;
    void stop_update(float dt) override;
    virtual void loadXmlActiveSkills(const pugi::xml_node& element);
    // Null for children other than "createunits" and for skills that fail to initialise.
    virtual IntrusivePtr<UnitActiveSkill> loadXmlActiveSkill(const pugi::xml_node& element);
    virtual void applyExtraRegenaration(float dt);
    float getDeathTimer() const { return deathTimer_; }

private:
    // Health raised by `amount`, never above full.
    void heal(float amount);
    // The slot level a skill asks for, read from `levels`; 0 outside the list.
    static unsigned slotLevel(const std::vector<unsigned>& levels, const UnitSkill& skill);
    void applyRateParameter(const std::string& parameter, float rate);

    float deathTimer_ = 0;
    float regeneration_ = 0;
    float extraRegenerationValue_ = 0;
    float extraRegenerationTime_ = 0;
    std::string skill_;
    ActiveSkills activeSkills_;
    SkillExecutionObserver observerSkillExecution_;
    bool skillsExecuting_ = false;  // as last told to the observers
};
