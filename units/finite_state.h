#pragma once
// A small event-driven finite-state machine.
//
// States and events are integers with text names. Each state keeps a table from event id to
// target state id (-1: no transition) and may fall back on the tables of states it inherits
// from, but only for events beyond the end of its own table. Events are queued by
// `push_event` and applied in one batch by `process`, each against the state reached by the
// events before it; events pushed while a batch runs wait for the next `process`.
//
// Changing state makes the new state current first, then runs the old state's deactivation
// callbacks, then the new state's activation callbacks, each list in the order added.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace FiniteState {

class Machine;

// A member function of some object, called without arguments (or with the frame's seconds
// for `CallBackUpdate`). Empty when it has no object or no function.
template <class... Args>
class BasicCallBack {
public:
    BasicCallBack() = default;
    template <class T>
    BasicCallBack(T* object, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(method_), "member-function pointer too large");
        if (!object || !method) return;
        object_ = object;
        std::memcpy(method_, &method, sizeof(method));
        call_ = &invoke<T>;
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()(Args... args) const {
        if (call_) call_(object_, method_, args...);
    }

    static const BasicCallBack null;

private:
    template <class T>
    static void invoke(void* object, const unsigned char* storage, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, storage, sizeof(method));
        (static_cast<T*>(object)->*method)(args...);
    }

    void* object_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    void (*call_)(void*, const unsigned char*, Args...) = nullptr;
};

template <class... Args>
inline const BasicCallBack<Args...> BasicCallBack<Args...>::null{};

using CallBack = BasicCallBack<>;
using CallBackUpdate = BasicCallBack<float>;

class Event {
public:
    explicit Event(Machine& machine) : machine_(machine) {}
    Machine& machine() const { return machine_; }
    void set_name(int id) { name_ = id; }
    int get_name() const { return name_; }
    void set_string_name(std::string text) { string_name_ = std::move(text); }
    const std::string& get_string_name() const { return string_name_; }

private:
    Machine& machine_;
    std::string string_name_;
    int name_ = -1;
};

class State {
public:
    explicit State(Machine& machine) : machine_(machine) {}
    virtual ~State() = default;

    // Writes the entry only while it is still -1, so the first transition declared for an
    // event wins; both ids must exist. True when written.
    virtual bool add_transition(int event, int state);
    virtual void inherit_transitions(int state);
    // The target for the event: the own entry when the event lies inside the table (-1
    // included), else the first answer other than -1 among inherited states, else -1.
    virtual int process(const Event& event) const;
    // Runs the update callback. Not virtual: the machine keeps a copy of the current
    // state's callback (see `Machine::update_current`), which an override would bypass.
    void update(float dt);
    virtual void onActivate();
    virtual void onDeactivate();

    Machine& machine() const { return machine_; }
    void set_name(int id) { name_ = id; }
    int get_name() const { return name_; }
    void set_string_name(std::string text) { string_name_ = std::move(text); }
    const std::string& get_string_name() const { return string_name_; }
    void set_updateCallback(const CallBackUpdate& callback);
    const CallBackUpdate& updateCallback() const { return update_; }
    // A callback without object or function adds nothing.
    void add_onActivateCallBack(const CallBack& callback);
    void add_onDeactivateCallBack(const CallBack& callback);
    void clear_onActivateCallBack() { onActivate_.clear(); }
    void clear_onDeactivateCallBack() { onDeactivate_.clear(); }
    const std::vector<int>& transitions() const { return transitions_; }

private:
    Machine& machine_;
    std::string string_name_;
    int name_ = -1;
    std::vector<int> transitions_;
    std::vector<int> inherited_;
    std::vector<CallBack> onActivate_;
    std::vector<CallBack> onDeactivate_;
    CallBackUpdate update_;
};

class Machine {
public:
    Machine();
    virtual ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Appends a state (no duplicate check: lookups find the first with the id).
    State& add_state(int id, const CallBack& onActivate = CallBack::null);
    Event& add_event(int id);
    // The id must exist; asking for a missing one is a caller error.
    State& state(int id);
    Event& event(int id);
    // A missing name answers the shared placeholder ("dummy", id -1), which never gains
    // transitions.
    State& state(std::string_view name);
    Event& event(std::string_view name);
    bool is_exist_state(int id) const { return findState(id) != nullptr; }
    bool is_exist_state(std::string_view name) const;
    bool is_exist_event(int id) const { return findEvent(id) != nullptr; }
    bool is_exist_event(std::string_view name) const;
    // Placeholders answered for names that are not there.
    bool isPlaceholder(const State& state) const { return &state == placeholderState_.get(); }
    bool isPlaceholder(const Event& event) const { return &event == placeholderEvent_.get(); }

    // Makes the state current; the current state may be started again.
    void start(int id);
    // Queues the event; nothing changes until `process`.
    void push_event(int id);
    void process();
    State* current_state() const { return current_; }
    // The current state's update, nothing when none. The callback is copied into the
    // machine when the state becomes current, so a frame over thousands of units does not
    // visit each unit's state object.
    void update_current(float dt) {
        const CallBackUpdate update = currentUpdate_;
        update(dt);
    }
    // The current state's id, 0 when none: a plain field, so the board's walk over
    // thousands of units reads it without visiting the state.
    int current_state_id() const { return currentId_; }

protected:
    State* findState(int id) const;
    Event* findEvent(int id) const;

private:
    friend class State;
    void changeState(State* next);
    // The slot the id's entry takes in a table, -1 for ids the tables do not cover.
    static int tableSlot(int id) { return id >= 0 && id < kMaxTableId ? id : -1; }

    // Ids are small numbers, and every processed event looks up its event and its target
    // state: a table from id to index keeps each lookup one read instead of a walk over
    // separately allocated objects. Ids beyond the tables fall back on the walk.
    static constexpr int kMaxTableId = 256;

    State* current_ = nullptr;
    int currentId_ = 0;
    CallBackUpdate currentUpdate_;  // the current state's, kept equal by set_updateCallback
    std::vector<std::unique_ptr<State>> states_;
    std::vector<std::unique_ptr<Event>> events_;
    std::vector<int> stateIndex_;  // by id: index into states_ of the first with the id, or -1
    std::vector<int> eventIndex_;
    // The queue, and one spare buffer per depth of `process` running inside `process` (a
    // hook that moves the unit processes at once). Batches swap buffers instead of copying,
    // so a frame allocates nothing once the buffers have grown.
    std::vector<int> queue_;
    std::vector<std::unique_ptr<std::vector<int>>> batches_;
    int depth_ = 0;
    std::unique_ptr<State> placeholderState_;
    std::unique_ptr<Event> placeholderEvent_;
};

}  // namespace FiniteState
