/*
 * Stateless helpers for the node tree: they find nodes by names or tags, test a point, fit a node
 * to a target size and build a move along points. Both lookups stop at the first missing node and
 * return null. Of these functions only strechNode changes a node; the route is returned as an
 * action for the caller to run.
 */
#include "markup/node_path.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/scene.h"
#include "markup/split.h"
#include "markup/text.h"

eng::Node* getNodeByPath(eng::Node* root, const std::string& path) {
    eng::Node* node = root;
    bool fromScene = !path.empty() && path.front() == '/';
    for (std::string_view piece : splitViews(path, "/")) {
        if (!node) break;
        if (piece == "..") {
            node = node->getParent();
        } else if (piece == ".") {
        } else if (piece.empty() && fromScene) {
            // For "/a/b" the empty piece before the first slash leads here, then a and b are
            // looked up from the scene.
            eng::Node* scene = node->getScene();
            node = scene ? scene : eng::Director::instance().getRunningScene();
        } else {
            node = node->getChildByName(piece);
        }
    }
    return node;
}

eng::Node* getNodeByTagsPath(eng::Node* root, const std::vector<int>& tags) {
    eng::Node* node = root;
    for (int tag : tags) {
        if (!node) break;
        node = node->getChildByTag(tag);
    }
    return node;
}

std::string getNodeFullPath(const eng::Node* node) {
    // Collected from the node upward, then read backwards: c inside b inside a gives "a/b/c/".
    std::vector<const eng::Node*> chain;
    for (; node; node = node->getParent()) chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (*it)->getName() + "/";
    return path;
}

bool checkPointInNode(const eng::Node* node, eng::Vec2 point) {
    if (!node) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    eng::Rect box = node->getBoundingBox();
    // The strict comparisons leave out the edges, so a box of zero size contains no point.
    return point.x > box.minX() && point.x < box.maxX() && point.y > box.minY() && point.y < box.maxY();
}

void strechNode(eng::Node* node, const Strech& strech) {
    if (!node) return;
    const eng::Size& content = node->getContentSize();
    // The content size divides below, and a zero target would scale the node to nothing.
    if (content.width == 0 || content.height == 0 || strech.size.width == 0 || strech.size.height == 0)
        return;
    float sx = strech.size.width / content.width;
    float sy = strech.size.height / content.height;
    float x = node->getScaleX();
    float y = node->getScaleY();
    bool mirrored = x < 0;
    // Content 100 by 50 in a target of 200 by 200 gives sx 2 and sy 4: min scales both axes by 2,
    // max by 4. Modes x and y leave the other factor as it was.
    switch (strech.mode) {
        case StrechMode::min:
            x = y = std::min(sx, sy);
            break;
        case StrechMode::max:
            x = y = std::max(sx, sy);
            break;
        case StrechMode::x:
            x = sx;
            break;
        case StrechMode::y:
            y = sy;
            break;
        case StrechMode::xy:
            x = sx;
            y = sy;
            break;
        case StrechMode::none:
            break;
    }
    // A node mirrored horizontally flips its vertical factor instead (content relies on it).
    if (mirrored) y = -y;
    // A limit of -1 means none. Minimums are applied last, so they win when a minimum exceeds its
    // maximum.
    if (strech.maxX != -1) x = std::min(x, strech.maxX);
    if (strech.maxY != -1) y = std::min(y, strech.maxY);
    if (strech.minX != -1) x = std::max(x, strech.minX);
    if (strech.minY != -1) y = std::max(y, strech.minY);
    node->setScale(x, y);
    // A label keeps its stretch to refit itself after each change of text.
    if (auto* text = dynamic_cast<Text*>(node)) text->setStretch(strech);
}

eng::RefPtr<eng::Sequence> createRouteAction(const std::vector<eng::Vec2>& points, float speed) {
    if (points.size() < 2) return nullptr;
    eng::ActionList moves;
    for (size_t i = 1; i < points.size(); ++i) {
        // From (0, 0) to (30, 40) is 50 points, so speed 100 gives half a second.
        float distance = points[i].distance(points[i - 1]);
        // A speed of 0 would make every leg last forever; such a leg is taken at once.
        float duration = speed > 0 ? distance / speed : 0;
        moves.push_back(eng::MoveTo::create(duration, points[i]));
    }
    return eng::Sequence::create(std::move(moves));
}
