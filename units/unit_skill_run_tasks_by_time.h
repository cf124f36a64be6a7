#pragma once
// Runs an event list every `frequence` seconds, `count` times (negative: for ever); with
// `stopunit` the unit halts for `stopduration` seconds each time and the stop list runs
// when it walks on. The stop list runs every period, also after the count has run out.
//
//   <runeventsbytime frequence="3" count="2" stopunit="yes" stopduration="1"
//                    onlystates="move,stop">
//       <eventlist>...</eventlist><eventlistonstop>...</eventlistonstop>
//   </runeventsbytime>
#include "units/unit_skill.h"

class UnitSkillRunTasksByTime : public UnitSkillEvents {
public:
    static IntrusivePtr<UnitSkillRunTasksByTime> create(const pugi::xml_node& node, Unit* unit);
    bool init(const pugi::xml_node& node, Unit* unit) override;
    void update(float dt, Unit* unit) override;
    // The stop phase runs and is waited for.
    bool execution() const override;

private:
    void execute(Unit* unit) override;
    void stop(Unit* unit) override;

    float frequence_ = 0;
    bool wasMoving_ = false;
};
