#pragma once
// The generic event kinds every node file may use in its event lists.
//
//   action / runaction / stopaction   "action": a named action of the owner; "state": "run"
//                                     runs a clone on the target, "stop" stops every clone
//                                     of it there
//   stopallaction                     the target stops all its actions
//   setproperty                       "property", "value": sets a node property
//   runevent                          "event": runs that list of the target
//   createnode                        adds a node (child "node", built once, or child
//                                     "path" file="...", loaded each time) to the target
//   playsound                         "sound", "looped", "predelay", "duration", "panoram"
//   playsound_random                  one of its children "id" sound="..."
//   cutscene                          "path": plays a cut-scene file as a scene of its own
//   spineAnimate                      "play", "next", "nextDelay", "mixTime", "nextMixTime",
//                                     "loop" on a skeleton node
//
// Each reads the parameters it knows and gives the rest to EventBase ("target",
// "targettags", anything else is reported).
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"
#include "markup/event_base.h"
#include "markup/intrusive_ptr.h"

// Declares the usual `create` of an event kind.
#define REDOUBT_EVENT_CREATE(Kind)      \
    static eng::RefPtr<Kind> create() { \
        return eng::make<Kind>();       \
    }

class EventAction : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventAction)
    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;
    // The tag the clones of a prototype run under.
    static int tagFor(const eng::Ref* prototype);

protected:
    std::string action;
    std::string state;
};

class EventRunAction : public EventAction {
public:
    REDOUBT_EVENT_CREATE(EventRunAction)
    EventRunAction() { state = "run"; }
};

class EventStopAction : public EventAction {
public:
    REDOUBT_EVENT_CREATE(EventStopAction)
    EventStopAction() { state = "stop"; }
};

class EventStopAllAction : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventStopAllAction)
    void execute(NodeExt* owner) override;
};

class EventSetProperty : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventSetProperty)
    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::string property;
    int number = 0;
    std::string value;
};

class EventRunEvent : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventRunEvent)
    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::string event;
};

class EventCreateNode : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventCreateNode)
    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;
    // "node": the description, built now; "path" file="...": loaded at each execution.
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;

private:
    int additionalZOrder = 0;
    eng::Vec2 offset;
    bool positioning = true;
    IntrusivePtr<eng::Node> node;
    eng::Vec2 nodePosition;  // as its description placed it
    std::string file;
};

class EventPlaySound : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventPlaySound)
    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;

private:
    void start();

    std::string sound;
    bool looped = false;
    float predelay = 0;
    float duration = 0;
    float panoram = 0;
};

class EventPlaySoundRandom : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventPlaySoundRandom)
    void execute(NodeExt* owner) override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;

private:
    std::vector<std::string> sounds;
};

class EventCutscene : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventCutscene)
    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::string path;
};

class EventSpineAnimate : public EventBase {
public:
    REDOUBT_EVENT_CREATE(EventSpineAnimate)
    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::string play;
    std::string next;
    float nextDelay = 0;
    float mixTime = -1;
    float nextMixTime = -1;
    bool loop = true;
};

#undef REDOUBT_EVENT_CREATE
