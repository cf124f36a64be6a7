#pragma once
// The engine's sprite with NodeExt: a picture that carries named actions and events.
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class SpriteExt : public eng::Sprite, public NodeExt {
public:
    static IntrusivePtr<SpriteExt> create() { return createAndInit<SpriteExt>(); }
    bool init() override { return NodeExt::init(); }
};
