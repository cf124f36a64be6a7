#pragma once
// The agreement window: "ini/eula.xml" at first start while "useEula" is on. "yes" accepts
// (remembered in player data) and closes it; "no" ends the application.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class EulaLayer : public LayerExt {
public:
    static IntrusivePtr<EulaLayer> create() { return createAndInit<EulaLayer>(); }
    bool init() override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    static constexpr const char* kFile = "ini/eula.xml";
};
