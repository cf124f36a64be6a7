/*
 * Holds what events have in common: reading the target parameters, finding the target node from
 * the owner, and running a list of events in order. Parameters are stored when read and resolved
 * at each getTarget call, so the same event can serve different owners.
 */
#include "markup/event_base.h"

#include "engine/platform.h"
#include "markup/node_ext.h"
#include "markup/node_path.h"
#include "markup/split.h"
#include "markup/values.h"

EventBase::~EventBase() = default;

void EventBase::setParam(const std::string& name, const std::string& value) {
    if (name == "targettags") {
        // Tags are appended, so a second "targettags" lengthens the path: "1,2" followed by "3"
        // leads through 1, 2 and 3.
        for (auto piece : splitViews(value, ",")) tags.push_back(strToInt(piece));
    } else if (name == "target") {
        path = value;
    } else {
        eng::Platform::instance().messageBox("unknown param :" + name, "EventBase");
    }
}

std::string EventBase::getParam(const std::string&) const {
    return std::string();
}

bool EventBase::loadXmlEntity(const std::string&, const pugi::xml_node&) {
    return false;
}

eng::Node* EventBase::getTarget(NodeExt* owner) const {
    eng::Node* node = owner ? owner->as_node_pointer() : nullptr;
    if (!node) return nullptr;
    // The tag path wins when both are set; the node path is then not tried, even if the tags lead
    // nowhere.
    if (!tags.empty()) return getNodeByTagsPath(node, tags);
    if (!path.empty()) return getNodeByPath(node, path);
    return node;
}

const std::vector<int>& EventBase::getTagsToTarget() const {
    return tags;
}
void EventBase::setTagsToTarget(const std::vector<int>& list) {
    tags = list;
}
const std::string& EventBase::getPathToTarget() const {
    return path;
}
void EventBase::setPathToTarget(const std::string& value) {
    path = value;
}

void EventsList::execute(NodeExt* owner) const {
    // A copy, so an event that changes the owner's lists does not disturb this walk.
    std::list<IntrusivePtr<EventBase>> events = events_;
    for (const auto& event : events) {
        IntrusivePtr<EventBase> keep = event;
        keep->execute(owner);
    }
}
