#pragma once
// The yes/no window asking to close the application after the full-screen setting changed
// ("ini/maings/dialogclosegame.xml"): "yes" ends the application, "no" closes the window.
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

inline constexpr const char* kDialogCloseGameFile = "ini/maings/dialogclosegame.xml";

class DialogRestartGame : public LayerExt {
public:
    static IntrusivePtr<DialogRestartGame> create() { return createAndInit<DialogRestartGame>(); }
    bool init() override;
    eng::Node* as_node_pointer() override { return this; }
    MenuCallback get_callback_by_description(const std::string& description) override;
};
