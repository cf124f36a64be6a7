#pragma once
// A node that clips its children to a rectangle.
//
// The clip rectangle is in the node's own space (its content rectangle unless set); it is
// taken to world space through the node's world transform (the bounding box of the
// transformed rectangle, so clips are axis-aligned on the screen) and pushed on the
// renderer's scissor stack while the children are drawn. Nested clips intersect: a child
// clip outside its parent's clip shows nothing. With clipping disabled the children are
// drawn as a plain node would.
#include "engine/node.h"

namespace eng {

class ClipNode : public Node {
public:
    static RefPtr<ClipNode> create() { return make<ClipNode>(); }
    static RefPtr<ClipNode> create(const Rect& clip);

    void setClipRect(const Rect& local);
    // The rectangle in use: the one set, or the content rectangle.
    Rect getClipRect() const { return hasClipRect_ ? clip_ : Rect(Vec2(), getContentSize()); }
    void setClippingEnabled(bool on) { enabled_ = on; }
    bool isClippingEnabled() const { return enabled_; }
    // The clip in world space as the last visit used it.
    const Rect& lastWorldClip() const { return worldClip_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    Rect clip_;
    bool hasClipRect_ = false;
    bool enabled_ = true;
    Rect worldClip_;
};

}  // namespace eng
