#pragma once
// Small steps the hero screens take on nodes of their layouts, found by path. A node the
// layout does not have is skipped.
#include <string>

#include "engine/node.h"

namespace heroroom {

void setTextAt(eng::Node* root, const std::string& path, const std::string& text);
void showAt(eng::Node* root, const std::string& path, bool visible);
// The loader's "image" property: a sprite's texture, a menu item's normal image.
void setImageAt(eng::Node* root, const std::string& path, const std::string& image);
// The text counts up to `value` (an integer) over `seconds`, followed by `suffix`.
void countTo(eng::Node* root, const std::string& path, float value, float seconds, const std::string& suffix);
// The node's horizontal scale runs to `scaleX` over `seconds`.
void scaleXTo(eng::Node* root, const std::string& path, float scaleX, float seconds);
// Loads an effect node with the macro `macro` set to `value` and adds it beside the node
// at `path`, at that node's position; its event list "show" runs (it should end by
// removing the node, which is added on every call).
void addEffectAt(eng::Node* root, const std::string& path, const std::string& file, const std::string& macro,
                 const std::string& value);
// Attack, armour, speed and health of hero `index` as integers under `folder` + "attack"...
void showFightParameters(eng::Node* root, const std::string& folder, int index);

}  // namespace heroroom
