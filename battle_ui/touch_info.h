#pragma once
// What a finger began on: kept from a touch's start to its end, so a tap is only a tap
// on the thing it started on.
#include "engine/node.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"

struct touchInfo {
    IntrusivePtr<eng::Node> nodeBegin;  // the unit or tower place under the finger at start
    IntrusivePtr<eng::Node> nodeEnd;
    eng::Vec2 startLocation;  // screen position at start
};
