/*
 * Finds layout nodes by path to wire, show or label them, loads node files and award elements, and
 * hands modal layers to the running scene. The path helpers accept a null root or a path with no
 * node: `bind` then reports false, while `show` and `setText` do nothing, so a layout may leave a
 * node out.
 */
#include "meta/daily_reward_nodes.h"

#include "engine/director.h"
#include "engine/menu.h"
#include "markup/factory.h"
#include "markup/log.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/smart_scene.h"
#include "markup/text.h"
#include "markup/xml_loader.h"

namespace daily_nodes {

bool bind(eng::Node* root, const std::string& path, std::function<void()> handler) {
    eng::Node* node = root ? getNodeByPath(root, path) : nullptr;
    // The two item kinds pass their sender as different types, so each gets its own wrapper that
    // drops it. The wrapper holds a copy of the handler, so whatever the handler captured must
    // stay valid as long as the item can be pressed.
    if (auto* item = dynamic_cast<mlMenuItem*>(node)) {
        item->setCallback([handler](eng::Ref*) { handler(); });
        return true;
    }
    if (auto* plain = dynamic_cast<eng::MenuItem*>(node)) {
        plain->setCallback([handler](eng::MenuItem*) { handler(); });
        return true;
    }
    return false;
}

void show(eng::Node* root, const std::string& path, bool visible) {
    if (eng::Node* node = root ? getNodeByPath(root, path) : nullptr) node->setVisible(visible);
}

void setText(eng::Node* root, const std::string& path, const std::string& text) {
    if (auto* label = root ? getNodeByPath<Text>(root, path) : nullptr) label->setString(text);
}

IntrusivePtr<eng::Node> loadWithOwner(NodeExt* owner, const std::string& path) {
    xmlLoader::bookDirectory(owner);
    // Booking and unbooking form a pair around the load: the owner is on the stack for this file
    // alone and is off it again before the caller gets the node.
    IntrusivePtr<eng::Node> node = xmlLoader::load_node(path);
    xmlLoader::unbookDirectory(owner);
    return node;
}

bool pushModal(eng::Layer* layer) {
    auto* scene = dynamic_cast<SmartScene*>(eng::Director::instance().getRunningScene());
    if (!scene || !layer) return false;
    scene->pushLayer(layer);
    return true;
}

IntrusivePtr<eng::KeyboardListener> onBackKey(eng::Node* node, std::function<void()> handler) {
    auto listener = eng::KeyboardListener::create();
    listener->onReleased = [handler](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) handler();
    };
    node->addEventListener(listener);
    return listener;
}

IntrusivePtr<Award> loadAward(const pugi::xml_node& element, const std::string& file) {
    // pugixml gives "" for a missing attribute, so an element without "type" goes through the same
    // factory lookup.
    std::string type = element.attribute("type").as_string();
    auto award = Factory::shared().build<Award>(type);
    if (!award) {
        log_once("%s: an award of the unknown type \"%s\"", file, type);
        return award;
    }
    award->load(element);
    return award;
}

}  // namespace daily_nodes
