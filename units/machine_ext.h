#pragma once
// A finite-state machine that reads its transitions from a unit definition.
//
//   <machine_unit start_state="sleep">
//     <transitions>
//       <sleep seetarget="cocking"/>      source state, then its first attribute only:
//       <readyfire charge="charging"/>    event name = target state name
//       <readyfire notarget="waittarget"/>
//     </transitions>
//     <params> ... </params>              handed to load_params
//   </machine_unit>
//
// A transition whose source, event or target does not resolve is skipped and logged once.
#include <pugixml.hpp>

#include "units/finite_state.h"

class MachineExt : public FiniteState::Machine {
public:
    ~MachineExt() override;
    virtual void load_params(const pugi::xml_node& node);
    virtual void load_other(const pugi::xml_node& node);

    // Children: "transitions", "params" (load_params), anything else (load_other); then
    // the state named by "start_state", when given, is started. Not virtual: the unit's
    // node loading has a `load` of its own.
    void load(const pugi::xml_node& node);

protected:
    void load_transitions(const pugi::xml_node& node);
};
