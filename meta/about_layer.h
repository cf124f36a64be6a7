#pragma once
// The about window: "ini/about.xml", entering with its event list "show".
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class AboutLayer : public LayerExt {
public:
    static IntrusivePtr<AboutLayer> create() { return createAndInit<AboutLayer>(); }
    bool init() override;

    static constexpr const char* kFile = "ini/about.xml";
};
