/*
 * Draws a node's subtree under a scissor rectangle, recomputed from the world transform on each
 * visit that clips.
 */
#include "engine/clip_node.h"

#include "engine/renderer.h"

namespace eng {

RefPtr<ClipNode> ClipNode::create(const Rect& clip) {
    auto n = create();
    n->setClipRect(clip);
    return n;
}

void ClipNode::setClipRect(const Rect& local) {
    clip_ = local;
    hasClipRect_ = true;
}

void ClipNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    uint32_t flags = updateWorldTransform(parentTransform, parentFlags);
    if (!enabled_) return drawSelfAndChildren(renderer, flags);
    worldClip_ = lastWorldTransform().apply(getClipRect());
    renderer.pushScissor(worldClip_);
    // Nothing under a clip that hides everything can show; skip the walk.
    if (!renderer.clipHidesEverything()) drawSelfAndChildren(renderer, flags);
    // Runs even when the walk was skipped: each push needs its pop, or later siblings would be
    // drawn under this clip.
    renderer.popScissor();
}

}  // namespace eng
