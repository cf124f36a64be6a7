/*
 * Turns a definition's XML into entries of the state machine's transition table and then starts
 * the machine. States and events are looked up by name, so they must be registered before load()
 * runs.
 */
#include "units/machine_ext.h"

#include <string>

#include "markup/log.h"
#include "markup/xml_loader.h"

MachineExt::~MachineExt() = default;

// This hook and load_other ignore their element unless a subclass overrides them.
void MachineExt::load_params(const pugi::xml_node&) {}

void MachineExt::load_other(const pugi::xml_node&) {}

void MachineExt::load(const pugi::xml_node& node) {
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string tag = child.name();
        if (tag == "transitions")
            load_transitions(child);
        else if (tag == "params")
            load_params(child);
        else
            load_other(child);
    }
    // Read after the children, so the start state is entered with transitions and parameters in
    // place. An unknown name leaves the current state alone.
    std::string start = node.attribute("start_state").value();
    if (!start.empty()) {
        FiniteState::State& state = this->state(start);
        if (!isPlaceholder(state)) this->start(state.get_name());
    }
}

void MachineExt::load_transitions(const pugi::xml_node& node) {
    for (auto element : node.children()) {
        if (element.type() != pugi::node_element) continue;
        // For a missing attribute pugixml returns an empty name and value, so the lookups can run
        // ahead of the test below.
        pugi::xml_attribute attribute = element.first_attribute();
        FiniteState::State& from = state(element.name());
        FiniteState::Event& event = this->event(attribute.name());
        FiniteState::State& to = state(attribute.value());
        // A misspelt name would resolve to the placeholder: writing its id (-1) into a
        // table, or giving the placeholder a table, is never wanted.
        if (!attribute || isPlaceholder(from) || isPlaceholder(event) || isPlaceholder(to)) {
            log_once("machine_unit: transition %s %s=\"%s\" names no state or event, skipped (%s)",
                     element.name(), attribute.name(), attribute.value(), xmlLoader::elementPath(element));
            continue;
        }
        from.add_transition(event.get_name(), to.get_name());
    }
}
