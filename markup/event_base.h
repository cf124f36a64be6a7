#pragma once
// Events: small commands described in node files that a node runs by name when something
// happens to it ("appearance", "on_die", names that game code chooses).
//
// An event reads its parameters with `setParam` and its child elements with
// `loadXmlEntity`; `execute(owner)` then acts on its target, which is the owner's child
// found by the tag path ("targettags") or the node path ("target"), or the owner's own node.
// Every event does nothing when its target is missing.
#include <list>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/node.h"
#include "engine/ref.h"
#include "markup/intrusive_ptr.h"

class NodeExt;

class EventBase : public eng::Ref {
public:
    ~EventBase() override;
    virtual void execute(NodeExt* owner) = 0;
    // "targettags" (comma-separated ints) and "target" (a node path); any other name shows
    // a message box, and the event is still used.
    virtual void setParam(const std::string& name, const std::string& value);
    virtual std::string getParam(const std::string& name) const;
    virtual bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element);
    virtual eng::Node* getTarget(NodeExt* owner) const;
    virtual const std::vector<int>& getTagsToTarget() const;
    virtual void setTagsToTarget(const std::vector<int>& tags);
    virtual const std::string& getPathToTarget() const;
    virtual void setPathToTarget(const std::string& path);

protected:
    std::vector<int> tags;
    std::string path;
};

// An ordered list of events, executed front to back.
class EventsList {
public:
    void push_back(IntrusivePtr<EventBase> event) { events_.push_back(std::move(event)); }
    void clear() { events_.clear(); }
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    // Each event is kept alive by a reference for the duration of its own call.
    void execute(NodeExt* owner) const;

    std::list<IntrusivePtr<EventBase>>::const_iterator begin() const { return events_.begin(); }
    std::list<IntrusivePtr<EventBase>>::const_iterator end() const { return events_.end(); }

private:
    std::list<IntrusivePtr<EventBase>> events_;
};
