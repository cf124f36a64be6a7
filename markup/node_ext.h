#pragma once
// The mix-in that turns an engine node into a scriptable element of a node file.
//
// A class that mixes it in is also an engine node (`class LayerExt : public eng::Layer,
// public NodeExt`). It can load itself from a node file, keeps the named actions and event
// lists the file declares, answers properties and child elements the generic loader does
// not know, holds free-form parameters, and names menu callbacks by description.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/action.h"
#include "engine/node.h"
#include "markup/event_base.h"
#include "markup/intrusive_ptr.h"
#include "markup/param_collection.h"

class NodeExt;

// What a button runs when pressed: it gets the engine object that triggered it.
using MenuCallback = std::function<void(eng::Ref* sender)>;

// A behaviour attached to a node; the "components" element builds them by factory name.
class NodeComponent : public eng::Ref {
public:
    virtual bool init() { return true; }
    virtual void load(const pugi::xml_node& element) {}
    virtual void onAdded() {}
    NodeExt* getOwner() const { return owner_; }

private:
    friend class NodeExt;
    NodeExt* owner_ = nullptr;
};

class NodeExt {
public:
    // The node this mix-in belongs to.
    virtual eng::Node* as_node_pointer();
    // The handler a file names for a button; empty when this node knows none.
    virtual MenuCallback get_callback_by_description(const std::string& description);
    virtual ~NodeExt();
    virtual bool init();
    // Joins the two with "/" (none added when the directory ends with one).
    virtual void load(const std::string& directory, const std::string& file);
    // A file that cannot be read or parsed loads nothing.
    virtual void load(const std::string& path);
    // Applies the element to this node, then calls `onLoaded`.
    virtual void load(const pugi::xml_node& element);
    // Finishes set-up after the file is read; the base calls it on every child that carries
    // NodeExt, so the call travels down the whole tree. Overrides call the base.
    virtual void onLoaded();
    // Properties the generic loader offers first by number, then by name when it did not
    // handle them; true when handled.
    virtual bool setProperty(int number, const std::string& value);
    virtual bool setProperty(const std::string& name, const std::string& value);
    // Child elements the generic loader does not know: "paramcollection" and "components".
    virtual bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element);

    void loadParams(const pugi::xml_node& element);
    void loadActions(const pugi::xml_node& element);
    void loadEvents(const pugi::xml_node& element);
    void addNodeComponent(IntrusivePtr<NodeComponent> component);
    void removeComponent(NodeComponent* component);
    const std::vector<IntrusivePtr<NodeComponent>>& getComponents() const { return components; }

    // The prototype stored under the name; null when none.
    eng::Action* getAction(const std::string& name) const;
    // Stores a prototype (null removes the name).
    void setAction(const std::string& name, IntrusivePtr<eng::Action> action);
    // The child found by a node path or a tag path from this node; null when none.
    eng::Node* getChildByPath(const std::string& path);
    eng::Node* getChildByPath(const std::vector<int>& tags);
    // Runs the named list on this node; false when there is none.
    bool runEvent(const std::string& name);
    bool hasEvent(const std::string& name) const { return events.count(name) != 0; }
    // The list of that name, created empty when missing (code may add its own events).
    EventsList& getEventsList(const std::string& name) { return events[name]; }
    const ParamCollection& getParamCollection() const { return params; }
    ParamCollection& getParamCollection() { return params; }

protected:
    std::vector<IntrusivePtr<NodeComponent>> components;
    std::map<std::string, EventsList> events;
    // Prototypes: only clones of them ever run.
    std::map<std::string, IntrusivePtr<eng::Action>> actions;
    ParamCollection params;
};

// The engine's plain node with NodeExt.
class NodeExt_ : public eng::Node, public NodeExt {
public:
    static IntrusivePtr<NodeExt_> create() { return createAndInit<NodeExt_>(); }
    bool init() override { return NodeExt::init(); }
};
