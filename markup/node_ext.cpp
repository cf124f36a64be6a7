/*
 * Gives an engine node its scripted side: it is filled from an XML element, keeps the actions,
 * events, parameters and components found there, and runs event lists by name. The path and
 * directory overloads of load narrow down to the element one, which hands the node to xmlLoader
 * and then calls onLoaded. The property and callback hooks decline by default, so a subclass
 * overrides them to answer. Components are held by this node and point back to it with a plain
 * pointer.
 */
#include "markup/node_ext.h"

#include "markup/action_loader.h"
#include "markup/factory.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/node_path.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

NodeExt::~NodeExt() = default;

eng::Node* NodeExt::as_node_pointer() {
    // A cross-cast: NodeExt does not derive from Node, so this finds the sibling base and gives
    // null when the object has none.
    return dynamic_cast<eng::Node*>(this);
}

MenuCallback NodeExt::get_callback_by_description(const std::string&) {
    return MenuCallback();
}

bool NodeExt::init() {
    return true;
}

void NodeExt::load(const std::string& directory, const std::string& file) {
    if (directory.empty() || directory.back() == '/')
        load(directory + file);
    else
        load(directory + "/" + file);
}

void NodeExt::load(const std::string& path) {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(path, doc)) return;
    load(doc.document_element());
}

void NodeExt::load(const pugi::xml_node& element) {
    xmlLoader::bookDirectory(this);
    xmlLoader::load(as_node_pointer(), element, 0);
    xmlLoader::unbookDirectory(this);
    // Called after the directory is released, so loads started from onLoaded are not nested in
    // this booking.
    onLoaded();
}

void NodeExt::onLoaded() {
    eng::Node* node = as_node_pointer();
    if (!node) return;
    // A copy that holds references, so a child's onLoaded may add or remove siblings without
    // breaking this loop. A child without NodeExt ends the walk on its branch.
    std::vector<eng::RefPtr<eng::Node>> children = node->getChildren();
    for (auto& child : children)
        if (auto* ext = dynamic_cast<NodeExt*>(child.get())) ext->onLoaded();
}

bool NodeExt::setProperty(int, const std::string&) {
    return false;
}

bool NodeExt::setProperty(const std::string&, const std::string&) {
    return false;
}

bool NodeExt::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag == "paramcollection") {
        loadParams(element);
        return true;
    }
    if (tag == "components") {
        for (auto child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            auto component = Factory::shared().build<NodeComponent>(child.name());
            if (!component) continue;
            // Loading comes before attaching, so getOwner still gives null inside a component's
            // load; onAdded is the first hook here with an owner.
            component->load(child);
            addNodeComponent(component);
        }
        return true;
    }
    return false;
}

void NodeExt::loadParams(const pugi::xml_node& element) {
    for (auto attribute : element.attributes()) params.set(attribute.name(), attribute.value());
}

void NodeExt::loadActions(const pugi::xml_node& element) {
    for (auto child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        // A later action of the same name replaces the earlier one; an action that fails to build
        // leaves it in place.
        if (auto action = xmlLoader::load_action(child)) actions[child.attribute("name").value()] = action;
    }
}

void NodeExt::loadEvents(const pugi::xml_node& element) {
    for (auto list : element.children()) {
        if (list.type() != pugi::node_element) continue;
        std::string name = macros::parse(list.attribute("name").value());
        // The entry is created even when the list has no events, and runEvent then returns true
        // for it. Lists of one name from several loads add up unless override clears the earlier
        // events.
        EventsList& events = this->events[name];
        if (strToBool(list.attribute("override").value())) events.clear();
        for (auto item : list.children()) {
            if (item.type() != pugi::node_element) continue;
            if (auto event = xmlLoader::load_event(item)) events.push_back(event);
        }
    }
}

void NodeExt::addNodeComponent(IntrusivePtr<NodeComponent> component) {
    if (!component) return;
    component->owner_ = this;
    components.push_back(component);
    component->onAdded();
}

void NodeExt::removeComponent(NodeComponent* component) {
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->get() == component) {
            components.erase(it);
            return;
        }
    }
}

eng::Node* NodeExt::getChildByPath(const std::string& path) {
    return getNodeByPath(as_node_pointer(), path);
}

eng::Node* NodeExt::getChildByPath(const std::vector<int>& tags) {
    return getNodeByTagsPath(as_node_pointer(), tags);
}

eng::Action* NodeExt::getAction(const std::string& name) const {
    auto it = actions.find(name);
    return it == actions.end() ? nullptr : it->second.get();
}

namespace {
// Lists that run themselves, directly or through others, would recurse without end; past
// this depth of lists running inside lists the innermost one is skipped.
constexpr int kMaxEventNesting = 32;
// Counts running lists across all nodes, so a loop passing through several nodes is caught too.
int eventNesting = 0;
}  // namespace

bool NodeExt::runEvent(const std::string& name) {
    auto it = events.find(name);
    if (it == events.end()) return false;
    if (eventNesting >= kMaxEventNesting) {
        log_once("event list runs itself, stopped: [%s]", name);
        // True because the list exists, although it did not run.
        return true;
    }
    // A copy: an event may load files that add to this node's lists.
    EventsList list = it->second;
    ++eventNesting;
    list.execute(this);
    --eventNesting;
    return true;
}

void NodeExt::setAction(const std::string& name, IntrusivePtr<eng::Action> action) {
    if (action)
        actions[name] = std::move(action);
    else
        actions.erase(name);
}
