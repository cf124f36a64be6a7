/*
 * Checks a name in two steps, its characters first and the catalogs second, so a name with a path
 * separator never reaches a lookup.
 */
#include "units/unit_name.h"

#include <string>

#include "markup/log.h"
#include "units/ml_towers_info.h"
#include "units/ml_unit_info.h"

bool isPlainUnitName(std::string_view name) {
    // An empty name fails too, and so does "a..b", while "a.b" passes.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

bool acceptOutsideUnitName(std::string_view name) {
    std::string text(name);
    if (!isPlainUnitName(name)) {
        log_once("unit name from outside refused, it could leave the unit folder: [%s]", text);
        return false;
    }
    if (!mlTowersInfo::shared().isExist(text) && !mlUnitInfo::shared().isUnitExist(text)) {
        log_once("unit name from outside refused, no catalog knows it: [%s]", text);
        return false;
    }
    return true;
}
