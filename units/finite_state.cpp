/*
 * Runs an event-driven state machine: queued event ids are matched against the current state's
 * table, and the target id found there becomes the new current state. States and events must be
 * added before the transitions that name them, because a transition with an unknown id is refused.
 * The machine owns its states and events through pointers and removes none of them here, so
 * references handed out stay valid while the lists grow.
 */
#include "units/finite_state.h"

namespace FiniteState {

namespace {
// Records `index` for `slot` unless an earlier entry holds it: lookups find the first.
void noteIndex(std::vector<int>& table, int slot, std::size_t index) {
    // Ids without a slot stay out of the table; the finders reach them by walking the list.
    if (slot < 0) return;
    if (static_cast<std::size_t>(slot) >= table.size()) table.resize(slot + 1, -1);
    if (table[slot] == -1) table[slot] = static_cast<int>(index);
}
}  // namespace

// --- State

bool State::add_transition(int event, int state) {
    if (event < 0 || state < 0) return false;
    if (!machine_.is_exist_event(event) || !machine_.is_exist_state(state)) return false;
    // New entries start at -1. Declaring event 3 on an empty table creates four entries, and from
    // then on events 0 to 2 answer -1 here without asking the inherited states.
    if (static_cast<std::size_t>(event) >= transitions_.size()) transitions_.resize(event + 1, -1);
    if (transitions_[event] != -1) return false;
    transitions_[event] = state;
    return true;
}

void State::inherit_transitions(int state) {
    inherited_.push_back(state);
}

int State::process(const Event& event) const {
    int id = event.get_name();
    if (id < 0) return -1;
    if (static_cast<std::size_t>(id) < transitions_.size()) return transitions_[id];
    for (int parent : inherited_) {
        // A state listed as its own parent would recurse without end, and a missing parent would
        // be answered by the placeholder, so both are passed over.
        if (parent == name_ || !machine_.is_exist_state(parent)) continue;
        int answer = machine_.state(parent).process(event);
        if (answer != -1) return answer;
    }
    return -1;
}

void State::update(float dt) {
    update_(dt);
}

void State::set_updateCallback(const CallBackUpdate& callback) {
    update_ = callback;
    // The machine calls its own copy, so replacing the callback of the current state must replace
    // that copy too, or `update_current` would keep running the old one.
    if (machine_.current_ == this) machine_.currentUpdate_ = callback;
}

void State::onActivate() {
    // By index: a callback may add callbacks to this list.
    for (std::size_t i = 0; i < onActivate_.size(); ++i) onActivate_[i]();
}

void State::onDeactivate() {
    for (std::size_t i = 0; i < onDeactivate_.size(); ++i) onDeactivate_[i]();
}

void State::add_onActivateCallBack(const CallBack& callback) {
    if (callback) onActivate_.push_back(callback);
}

void State::add_onDeactivateCallBack(const CallBack& callback) {
    if (callback) onDeactivate_.push_back(callback);
}

// --- Machine

Machine::Machine()
    : placeholderState_(std::make_unique<State>(*this)), placeholderEvent_(std::make_unique<Event>(*this)) {
    // The placeholders never enter the two lists, so no lookup by id or name can find them.
    placeholderState_->set_string_name("dummy");
    placeholderEvent_->set_string_name("dummy");
}

Machine::~Machine() = default;

State& Machine::add_state(int id, const CallBack& onActivate) {
    states_.push_back(std::make_unique<State>(*this));
    State& state = *states_.back();
    state.set_name(id);
    // The table is keyed by the id given here. A later `set_name` does not move the entry, so the
    // id has to be final at this point.
    noteIndex(stateIndex_, tableSlot(id), states_.size() - 1);
    state.add_onActivateCallBack(onActivate);
    return state;
}

Event& Machine::add_event(int id) {
    events_.push_back(std::make_unique<Event>(*this));
    Event& event = *events_.back();
    event.set_name(id);
    noteIndex(eventIndex_, tableSlot(id), events_.size() - 1);
    return event;
}

State* Machine::findState(int id) const {
    // Ids 0 to 255 are answered by the table alone; negative ids and those from 256 up take the
    // walk below, which also returns the first match.
    if (int slot = tableSlot(id); slot >= 0) {
        int index = static_cast<std::size_t>(slot) < stateIndex_.size() ? stateIndex_[slot] : -1;
        return index < 0 ? nullptr : states_[index].get();
    }
    for (const auto& state : states_)
        if (state->get_name() == id) return state.get();
    return nullptr;
}

Event* Machine::findEvent(int id) const {
    if (int slot = tableSlot(id); slot >= 0) {
        int index = static_cast<std::size_t>(slot) < eventIndex_.size() ? eventIndex_[slot] : -1;
        return index < 0 ? nullptr : events_[index].get();
    }
    for (const auto& event : events_)
        if (event->get_name() == id) return event.get();
    return nullptr;
}

State& Machine::state(int id) {
    State* found = findState(id);
    return found ? *found : *placeholderState_;
}

Event& Machine::event(int id) {
    Event* found = findEvent(id);
    return found ? *found : *placeholderEvent_;
}

State& Machine::state(std::string_view name) {
    for (const auto& state : states_)
        if (state->get_string_name() == name) return *state;
    return *placeholderState_;
}

Event& Machine::event(std::string_view name) {
    for (const auto& event : events_)
        if (event->get_string_name() == name) return *event;
    return *placeholderEvent_;
}

bool Machine::is_exist_state(std::string_view name) const {
    for (const auto& state : states_)
        if (state->get_string_name() == name) return true;
    return false;
}

bool Machine::is_exist_event(std::string_view name) const {
    for (const auto& event : events_)
        if (event->get_string_name() == name) return true;
    return false;
}

// Acts at once, past the queue and the transition tables. An unknown id leaves the current state
// as it is.
void Machine::start(int id) {
    if (State* next = findState(id)) changeState(next);
}

// The id is not checked here; `process` skips it if no such event exists.
void Machine::push_event(int id) {
    queue_.push_back(id);
}

void Machine::process() {
    if (queue_.empty()) return;
    // The batch leaves the queue in one move; what its callbacks push waits for the next
    // call (or for a `process` they run themselves, which takes a buffer of its own).
    // Buffers are held by pointer: a nested call may add one without moving the others.
    if (batches_.size() <= static_cast<std::size_t>(depth_))
        batches_.push_back(std::make_unique<std::vector<int>>());
    std::vector<int>& batch = *batches_[depth_];
    // The queue receives a buffer that the previous run at this depth left empty, so callbacks can
    // push into it while the batch is walked.
    batch.swap(queue_);
    // Raised before any callback can run, so that a nested call picks the next buffer and not the
    // one being walked.
    ++depth_;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // Without a current state the rest of the batch is dropped, not kept for later.
        if (!current_) break;
        Event* event = findEvent(batch[i]);
        if (!event) continue;
        // The current state is read anew for each event: if event 1 leads from A to B and event 2
        // from B to C, the batch 1, 2 ends in C.
        int target = current_->process(*event);
        if (State* next = target == -1 ? nullptr : findState(target)) changeState(next);
    }
    --depth_;
    batch.clear();
}

void Machine::changeState(State* next) {
    State* old = current_;
    // All three fields change before the callbacks run, so a callback that replaces the new
    // state's update callback also reaches the machine's copy. When old and new are the same
    // state, both of its callback lists still run.
    current_ = next;
    currentId_ = next->get_name();
    currentUpdate_ = next->updateCallback();
    if (old) old->onDeactivate();
    next->onActivate();
}

}  // namespace FiniteState
