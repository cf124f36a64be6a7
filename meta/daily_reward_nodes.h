#pragma once
// Small helpers the gift and prize windows share for the nodes of their layouts.
#include <functional>
#include <string>

#include <pugixml.hpp>

#include "board/awards.h"
#include "engine/events.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "markup/node_ext.h"

namespace daily_nodes {

// Gives the menu item at the path its press handler, whichever kind of item the layout made;
// false when there is none.
bool bind(eng::Node* root, const std::string& path, std::function<void()> handler);
void show(eng::Node* root, const std::string& path, bool visible);
// Sets the text of the label at the path, when there is one.
void setText(eng::Node* root, const std::string& path, const std::string& text);
// Loads the node file with `owner` on the loader's directory stack, so its buttons reach
// the owner's callbacks.
IntrusivePtr<eng::Node> loadWithOwner(NodeExt* owner, const std::string& path);
// Pushes the layer as a modal layer on the running scene when that is a SmartScene; false
// otherwise.
bool pushModal(eng::Layer* layer);

// Makes the back key call `handler` while the node is on screen; the listener is the
// node's to keep.
IntrusivePtr<eng::KeyboardListener> onBackKey(eng::Node* node, std::function<void()> handler);
// The award an element describes ("type", the factory name, and its own attributes); null,
// said once naming `file`, for an unknown type.
IntrusivePtr<Award> loadAward(const pugi::xml_node& element, const std::string& file);

}  // namespace daily_nodes
