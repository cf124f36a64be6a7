#pragma once
// The window that introduces a creep the first time it walks on the map:
// "ini/tutorial/units/" + the creep's name + ".xml", closed by its "close" button.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class UnitInfo : public LayerExt {
public:
    // Null when the creep has no window file.
    static IntrusivePtr<UnitInfo> create(const std::string& unitName);
    bool init(const std::string& unitName);
    using LayerExt::init;

    static std::string fileFor(const std::string& unitName) {
        return "ini/tutorial/units/" + unitName + ".xml";
    }
    const std::string& getUnitName() const { return unitName_; }

private:
    std::string unitName_;
};
