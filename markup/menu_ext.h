#pragma once
// The engine's menu with NodeExt: a group of buttons that carries named actions and events.
#include "engine/menu.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class MenuExt : public eng::Menu, public NodeExt {
public:
    static IntrusivePtr<MenuExt> create() { return createAndInit<MenuExt>(); }
    bool init() override { return NodeExt::init(); }
};
