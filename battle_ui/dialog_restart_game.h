#pragma once
// The yes/no window asking to close the application after the full-screen setting changed.
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class DialogRestartGame : public LayerExt {
public:
    static IntrusivePtr<DialogRestartGame> create() { return createAndInit<DialogRestartGame>(); }
    bool init() override;
    eng::Node* as_node_pointer() override { return this; }
};
