#pragma once
// The record of one scroll gesture on a map: where the finger and the node started, and
// which node is being moved.
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"

class ScrollTouchInfo : public eng::Ref {
public:
    static IntrusivePtr<ScrollTouchInfo> create() { return eng::make<ScrollTouchInfo>(); }

    // The wanted node position limited so the node keeps the visible area covered; on an
    // axis where the node is smaller than the area it is centred instead. Unchanged
    // without a node.
    eng::Vec2 fitPosition(eng::Vec2 position, eng::Size visibleSize) const;

    eng::Vec2 touchBegan;
    eng::Vec2 nodePosBegan;
    int touchId = -1;
    IntrusivePtr<eng::Node> node;
};
