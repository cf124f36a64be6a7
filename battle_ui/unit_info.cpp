/*
 * Builds a creep's introduction window from its own layout file; init fails before loading
 * anything when that file does not exist.
 */
#include "battle_ui/unit_info.h"

#include "engine/file_service.h"

IntrusivePtr<UnitInfo> UnitInfo::create(const std::string& unitName) {
    return createAndInit<UnitInfo>(unitName);
}

bool UnitInfo::init(const std::string& unitName) {
    if (!LayerExt::init()) return false;
    std::string file = fileFor(unitName);
    if (!eng::FileService::instance().exists(file)) return false;
    unitName_ = unitName;
    setName("unitinfo");
    NodeExt::load(file);
    return true;
}
