/*
 * Carries out the generic events other than sounds: running and stopping actions, setting
 * properties, running other event lists, adding nodes, playing cut-scenes and switching skeleton
 * animations. Each setParam stores its values while the node file is read and hands unknown names
 * to EventBase. execute then works from those stored values, and apart from the cut-scene it looks
 * up its target through getTarget on every run.
 */
#include "markup/events/generic_events.h"

#include "engine/cutscene.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "markup/node_ext.h"
#include "markup/spine_node.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

// --- action, runaction, stopaction

int EventAction::tagFor(const eng::Ref* prototype) {
    // Object numbers are never reused; the low 31 bits keep the tag a valid, non-negative int.
    return int(prototype->objectId() & 0x7fffffff);
}

void EventAction::setParam(const std::string& name, const std::string& value) {
    if (name == "action")
        action = value;
    else if (name == "state")
        state = value;
    else
        EventBase::setParam(name, value);
}

void EventAction::execute(NodeExt* owner) {
    if (!owner) return;
    // The owner's own actions: a target never lends its actions to the owner's events.
    eng::Action* prototype = owner->getAction(action);
    eng::Node* target = getTarget(owner);
    if (!prototype || !target) return;
    if (state == "run") {
        // The owner's named action stays a prototype and only clones run, so the event can run
        // repeatedly and on several targets.
        eng::RefPtr<eng::Action> clone = prototype->clone();
        clone->setTag(tagFor(prototype));
        target->runAction(clone);
    } else if (state == "stop") {
        // The tag is derived from the prototype, so this finds clones started by a different event
        // object, as long as both name the same action of the same owner.
        target->stopAllActionsByTag(tagFor(prototype));
    }
}

// --- stopallaction

void EventStopAllAction::execute(NodeExt* owner) {
    if (eng::Node* target = getTarget(owner)) target->stopAllActions();
}

// --- setproperty

void EventSetProperty::setParam(const std::string& name, const std::string& text) {
    if (name == "property") {
        property = text;
        // The name is turned into its number once, here, and not at each execution.
        number = xmlLoader::strToPropertyType(text);
    } else if (name == "value") {
        value = text;
    } else {
        EventBase::setParam(name, text);
    }
}

void EventSetProperty::execute(NodeExt* owner) {
    eng::Node* target = getTarget(owner);
    if (!target) return;
    // The number is tried first; the name is the fallback for a property that the target does not
    // accept by number.
    if (!xmlLoader::setProperty(target, number, value)) xmlLoader::setProperty(target, property, value);
}

// --- runevent

void EventRunEvent::setParam(const std::string& name, const std::string& value) {
    if (name == "event")
        event = value;
    else
        EventBase::setParam(name, value);
}

void EventRunEvent::execute(NodeExt* owner) {
    // The cast gives null both for a missing target and for a node without the extension, and
    // either way nothing runs.
    if (auto* ext = dynamic_cast<NodeExt*>(getTarget(owner))) ext->runEvent(event);
}

// --- createnode

void EventCreateNode::setParam(const std::string& name, const std::string& value) {
    if (name == "additionalzorder")
        additionalZOrder = strToInt(value);
    else if (name == "posinfo_offset")
        offset = strToPoint(value);
    else if (name == "posinfo_method")
        positioning = value != "nothing";
    else
        EventBase::setParam(name, value);
}

bool EventCreateNode::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag == "node") {
        node = xmlLoader::load_node(element);
        // execute moves the node, so the place its description gave is remembered now.
        if (node) nodePosition = node->getPosition();
        return true;
    }
    if (tag == "path") {
        file = element.attribute("file").value();
        return true;
    }
    return EventBase::loadXmlEntity(tag, element);
}

void EventCreateNode::execute(NodeExt* owner) {
    eng::Node* target = getTarget(owner);
    if (!target) return;
    IntrusivePtr<eng::Node> created = node;
    eng::Vec2 described = nodePosition;
    if (!created && !file.empty()) {
        created = xmlLoader::load_node(file);
        if (created) described = created->getPosition();
    }
    // A node from "node" is one shared object: while it still has a parent, another run adds
    // nothing. A node from "path" is loaded anew, so each run can add one more.
    if (!created || created->getParent()) return;
    target->addChild(created.get());
    if (positioning) {
        eng::Node* ownerNode = owner ? owner->as_node_pointer() : nullptr;
        // With the owner at (100, 50), a described place of (10, 0) and an offset of (0, 5), the
        // node lands at (110, 55).
        eng::Vec2 origin = ownerNode ? ownerNode->getPosition() : eng::Vec2();
        // From the described place every time, so repeated runs do not add offsets up.
        created->setPosition(origin + described + offset);
    }
    // Must follow the positioning, as it uses the final height: nodes lower down get a higher
    // order and are drawn in front. An additional order of 10 at y 250 gives -240.
    created->setLocalZOrder(int(float(additionalZOrder) - created->getPositionY()));
}

// --- cutscene

void EventCutscene::setParam(const std::string& name, const std::string& value) {
    if (name == "path")
        path = value;
    else
        EventBase::setParam(name, value);
}

void EventCutscene::execute(NodeExt*) {
    // This is the class's own path, which hides the target path of EventBase.
    if (path.empty()) return;
    auto cutscene = eng::CutsceneNode::createFromFile(path);
    if (!cutscene) return;
    auto& director = eng::Director::instance();
    eng::Size visible = director.getVisibleSize();
    cutscene->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    cutscene->setPosition(director.getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));
    // The last frame pops the cut-scene's scene, which brings back the one beneath it.
    cutscene->play([] { eng::Director::instance().popScene(); });
    auto scene = eng::Scene::create();
    scene->addChild(cutscene.get());
    // Replacing the only scene would leave nothing to return to at the last frame.
    if (director.getSceneCount() <= 1)
        director.pushScene(scene);
    else
        director.replaceScene(scene);
}

// --- spineAnimate

void EventSpineAnimate::setParam(const std::string& name, const std::string& value) {
    if (name == "play")
        play = value;
    else if (name == "next")
        next = value;
    else if (name == "nextDelay")
        nextDelay = strToFloat(value);
    else if (name == "mixTime")
        mixTime = strToFloat(value);
    else if (name == "nextMixTime")
        nextMixTime = strToFloat(value);
    else if (name == "loop")
        loop = strToBool(value);
    else
        EventBase::setParam(name, value);
}

void EventSpineAnimate::execute(NodeExt* owner) {
    auto* spine = dynamic_cast<SpineNode*>(getTarget(owner));
    if (!spine) return;
    // Read before play is called, because the mix is set for the switch from this animation.
    std::string current = spine->getCurrentAnimation();
    if (mixTime >= 0 && !current.empty() && !play.empty()) spine->setMix(current, play, mixTime);
    // "next" follows "play" when that is given, else the current animation, so the mix is set for
    // that pair. A negative time, the default, leaves the existing mix alone.
    if (nextMixTime >= 0 && !next.empty()) {
        if (play.empty() && !current.empty())
            spine->setMix(current, next, nextMixTime);
        else if (!play.empty())
            spine->setMix(play, next, nextMixTime);
    }
    if (!play.empty()) spine->play(play, loop);
    if (!next.empty()) spine->next(next, loop, nextDelay);
}
