#pragma once
// Finding nodes by path, hit tests, stretching and route moves.
//
// A node path is split at "/": ".." goes to the parent, "." stays, any other piece goes to
// the child of that name. A path that begins with "/" starts at the node's scene (the
// running scene when the node is in none).
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "markup/intrusive_ptr.h"
#include "markup/values.h"

// The node at `path` from `root`, or null.
eng::Node* getNodeByPath(eng::Node* root, const std::string& path);
// The same, null also when the node found is not a T.
template <class T>
T* getNodeByPath(eng::Node* root, const std::string& path) {
    return dynamic_cast<T*>(getNodeByPath(root, path));
}
// Walks children by tag, one tag per level.
eng::Node* getNodeByTagsPath(eng::Node* root, const std::vector<int>& tags);
// The names of the node and its ancestors from the root down, each followed by "/".
std::string getNodeFullPath(const eng::Node* node);

// Whether `point` (in the parent's space) lies strictly inside the node's bounding box, with
// the node and all its ancestors visible.
bool checkPointInNode(const eng::Node* node, eng::Vec2 point);

// Scales the node as the stretch says; nothing happens for a null node, an empty content
// size or an empty target size.
void strechNode(eng::Node* node, const Strech& strech);

// Moves from each point to the next at `speed` points per second; the node is expected to
// stand at the first point already. Null for fewer than two points.
eng::RefPtr<eng::Sequence> createRouteAction(const std::vector<eng::Vec2>& points, float speed);
